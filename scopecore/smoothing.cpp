#include "scopecore/smoothing.h"

#include "scopecore/final_smoothing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace scopecore {

namespace {

inline constexpr int kLowRail = 3;
inline constexpr int kHighRail = 253;

void LimitSpikes(uint8_t* row, std::size_t end, std::size_t base, int strength) {
    for (std::size_t s = base + 4; s <= base + 5; ++s) {
        // A stream with no sample to change reads nothing: near the row's end its first
        // neighbours would lie past it.
        if (s + 8 >= end)
            continue;
        int l2 = row[s - 4];
        int l1 = row[s - 2];
        for (std::size_t k = s + 4; k + 4 < end; k += 2) {
            const int x = row[k];
            const int m = l2 + l1 + row[k + 2] + row[k + 4];
            int y = (4 * x + m) >> 3;
            const int a = m >> 2;
            if (a <= x && x - a > strength)
                y = x >= kHighRail ? x - 1 : x - strength;
            if (a > x && a - x > strength)
                y = x <= kLowRail ? x + 1 : x + strength;
            row[k] = static_cast<uint8_t>(y);
            l2 = l1;
            l1 = x;
        }
    }
}

void StepTowardMean(uint8_t* row, std::size_t end, std::size_t base) {
    for (std::size_t k = base + 4; k + 3 < end; ++k) {
        const int s = row[k - 4] + row[k - 3] + row[k - 2] + row[k - 1] + row[k] + row[k + 1] +
                      row[k + 2] + row[k + 3];
        const int m = (s >> 3) + ((s & 4) ? 1 : 0);
        if (row[k] < m)
            ++row[k];
        else if (row[k] > m)
            --row[k];
    }
}

// Each output depends on original bytes only (the previous one as it was before this pass), so
// the pass runs over blocks copied aside.
inline constexpr std::size_t kFinalBlock = 4096;

void FinalPass(uint8_t* row, std::size_t end, std::size_t base, bool fast) {
    if (base + 3 >= end)
        return;
    uint8_t original[kFinalBlock + 3];
    uint8_t carry = row[base];
    for (std::size_t first = base + 1; first + 2 < end; first += kFinalBlock) {
        const std::size_t count = std::min(kFinalBlock, end - 2 - first);
        original[0] = carry;
        std::memcpy(original + 1, row + first, count + 2);
        FinalSmoothing(row + first, original, count, fast);
        carry = original[count];
    }
}

} // namespace

void FinalSmoothing(uint8_t* out, const uint8_t* original, std::size_t count, bool fast) {
    static const FinalLanes lanes = BestFinalLanes(false);
    lanes(out, original, original + 1, original + 2, original + 3, count, fast);
}

void FinalSmoothingStreamed(uint8_t* out, const uint8_t* original, std::size_t count, bool fast) {
    static const FinalLanes lanes = BestFinalLanes(true);
    lanes(out, original, original + 1, original + 2, original + 3, count, fast);
}

void SmoothSamples(uint8_t* row, std::size_t size, std::size_t base, std::size_t length,
                   int rateIdx, int strength, const SmoothingStages& stages) {
    if (row == nullptr || base >= size)
        return;
    // The passes reach up to four bytes beyond the record; they stop at the row's end.
    const std::size_t end = std::min(size, base + length + 4);
    if (stages.spikeLimiter.Contains(rateIdx))
        LimitSpikes(row, std::min(end, base + length + 4), base, strength);
    if (stages.stepTowardMean.Contains(rateIdx))
        StepTowardMean(row, std::min(end, base + length + 3), base);
    FinalPass(row, std::min(end, base + length + 3), base, stages.fastFinal.Contains(rateIdx));
}

} // namespace scopecore
