#include "scopecore/smoothing.h"

#include "platform/hot_loop.h"
#include "scopecore/final_smoothing.h"
#include "scopecore/step_toward_mean.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace scopecore {

namespace {

inline constexpr int kLowRail = 3;
inline constexpr int kHighRail = 253;

// Each output of the spike limiter depends on original bytes only: the sample and its
// neighbours two and four places either side (the two behind as they were before the pass).
// 16-bit lanes, so the loop vectorizes; `o` starts four places before out[0].
DSO_HOT_LOOP void LimitSpikesBlock(uint8_t* __restrict out, const uint8_t* __restrict o,
                                   std::size_t count, int16_t strength) {
    for (std::size_t i = 0; i < count; ++i) {
        const int16_t x = o[i + 4];
        const int16_t m = static_cast<int16_t>(o[i] + o[i + 2] + o[i + 6] + o[i + 8]);
        const int16_t a = static_cast<int16_t>(m >> 2);
        const int16_t blend = static_cast<int16_t>((4 * x + m) >> 3);
        const int16_t down = static_cast<int16_t>(x >= kHighRail ? x - 1 : x - strength);
        const int16_t up = static_cast<int16_t>(x <= kLowRail ? x + 1 : x + strength);
        const int16_t y =
            a <= x ? (x - a > strength ? down : blend) : (a - x > strength ? up : blend);
        out[i] = static_cast<uint8_t>(y);
    }
}

// The same in byte lanes, twice as many to a vector, for strengths 0..255: the mean of four is
// a rounding-down average of the two pairs' rounding-down averages, one up where both pairs
// and the two averages' sum are odd; the blend (4x + m) >> 3 is the rounding-down average of x
// and that mean, as the quarter m & 3 left out never lifts it past a half.
DSO_HOT_LOOP void LimitSpikesBytes(uint8_t* __restrict out, const uint8_t* __restrict o,
                                   std::size_t count, uint8_t strength) {
    const auto floorMean = [](uint8_t p, uint8_t q) {
        return static_cast<uint8_t>((p & q) + ((p ^ q) >> 1));
    };
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t x = o[i + 4];
        const uint8_t p2 = o[i], p1 = o[i + 2], n1 = o[i + 6], n2 = o[i + 8];
        const uint8_t u = floorMean(p2, p1), v = floorMean(n1, n2);
        const auto carry = static_cast<uint8_t>((p2 ^ p1) & (n1 ^ n2) & (u ^ v) & 1);
        const auto a = static_cast<uint8_t>(floorMean(u, v) + carry);
        const uint8_t blend = floorMean(x, a);
        const auto above = static_cast<uint8_t>(x > a ? x - a : 0);
        const auto below = static_cast<uint8_t>(a > x ? a - x : 0);
        const auto down = static_cast<uint8_t>(x >= kHighRail ? x - 1 : x - strength);
        const auto up = static_cast<uint8_t>(x <= kLowRail ? x + 1 : x + strength);
        out[i] = above > strength ? down : (below > strength ? up : blend);
    }
}

inline constexpr std::size_t kSpikeBlock = 4096;
inline constexpr std::size_t kSpikeReach = 4; // places either side an output reads

// Samples from base + 8 on, each parity from the neighbours of its own parity, up to four places
// before the end; nothing when the row ends too soon for a whole neighbourhood. Each parity
// starts with the samples four and two places before its stream's start (base + 4 or + 5) as
// the two behind its first sample, and carries on from its own samples.
void LimitSpikes(uint8_t* row, std::size_t end, std::size_t base, int strength) {
    const std::size_t first = base + 2 * kSpikeReach;
    if (end < first + kSpikeReach + 1)
        return;
    const std::size_t last = end - kSpikeReach; // one past the last output
    uint8_t original[kSpikeBlock + 2 * kSpikeReach];
    std::memcpy(original, row + base, kSpikeReach);
    std::memcpy(original + kSpikeReach, row + first, kSpikeReach);
    for (std::size_t k = first; k < last; k += kSpikeBlock) {
        const std::size_t count = std::min(kSpikeBlock, last - k);
        // The block's bytes as they were, behind it those the last block carried.
        std::memcpy(original + 2 * kSpikeReach, row + k + kSpikeReach, count);
        if (strength >= 0 && strength <= UINT8_MAX)
            LimitSpikesBytes(row + k, original, count, static_cast<uint8_t>(strength));
        else
            LimitSpikesBlock(row + k, original, count, static_cast<int16_t>(strength));
        std::memmove(original, original + count, 2 * kSpikeReach);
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
