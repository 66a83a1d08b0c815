#include "scopecore/step_toward_mean.h"

#include <algorithm>
#include <cstring>

#include "platform/hot_loop.h"

namespace scopecore {

namespace {

// One byte and one 16-bit word per stretch, in the compilers' generic vectors.
using LaneBytes = uint8_t __attribute__((vector_size(16)));
using LaneWords = int16_t __attribute__((vector_size(32)));

inline constexpr std::size_t kLanes = 16;      // stretches side by side
inline constexpr std::size_t kLaneSteps = 256; // samples each stretch gives per wave
inline constexpr std::size_t kWave = kLanes * kLaneSteps;
inline constexpr std::size_t kHistory = 4; // outputs behind a sample that its sum takes
inline constexpr std::size_t kWarmUp = 16; // samples a stretch runs from its guess before its own
inline constexpr std::size_t kTile = 16;   // the transposes' square, samples and stretches
inline constexpr std::size_t kSteps = kWarmUp + kLaneSteps;
static_assert(kLanes == kTile && kLaneSteps % kTile == 0 && kWarmUp % kTile == 0);
static_assert(kWarmUp >= 2 * kHistory && kWarmUp % kHistory == 0);

// The step for sum `s` of the eight around sample x: +1 when the rounded mean (s + 4) / 8 lies
// above x, -1 when below.
inline int Step(int s, int x) {
    return static_cast<int>(s >= 8 * x + 4) - static_cast<int>(s < 8 * x - 4);
}

// Outputs first..last-1, the four bytes before `first` final already; reads up to last + 2.
void StepRange(uint8_t* row, std::size_t first, std::size_t last) {
    if (first >= last)
        return;
    int s = 0;
    for (std::size_t j = first - kHistory; j < first + kHistory; ++j)
        s += row[j];
    for (std::size_t k = first;; ++k) {
        const int x = row[k];
        const int d = Step(s, x);
        row[k] = static_cast<uint8_t>(x + d);
        if (k + 1 == last)
            break;
        s += d - row[k - kHistory] + row[k + kHistory];
    }
}

// Sixteen rows of sixteen bytes, one every `fromStride` bytes, written transposed to rows one
// every `toStride` bytes: four rounds of byte interleaving, each pairing row i with row i + 8.
// Unrolled whole, so that the rows stay in registers (a loop keeps them in memory: half speed).
inline void Transpose(const uint8_t* from, std::size_t fromStride, uint8_t* to,
                      std::size_t toStride) {
    LaneBytes r[kTile];
#pragma GCC unroll 16
    for (std::size_t j = 0; j < kTile; ++j)
        std::memcpy(&r[j], from + j * fromStride, kTile);
#pragma GCC unroll 4
    for (int round = 0; round < 4; ++round) {
        LaneBytes o[kTile];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < kTile / 2; ++i) {
            o[2 * i] = __builtin_shufflevector(r[i], r[i + 8], 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5,
                                               21, 6, 22, 7, 23);
            o[2 * i + 1] = __builtin_shufflevector(r[i], r[i + 8], 8, 24, 9, 25, 10, 26, 11, 27, 12,
                                                   28, 13, 29, 14, 30, 15, 31);
        }
        std::memcpy(r, o, sizeof r);
    }
#pragma GCC unroll 16
    for (std::size_t i = 0; i < kTile; ++i)
        std::memcpy(to + i * toStride, &r[i], kTile);
}

// Words of the sixteen stretches' bytes at one step.
inline void Widen(const uint8_t* bytes, LaneWords& words) {
    LaneBytes b;
    std::memcpy(&b, bytes, kTile);
    words = __builtin_convertvector(b, LaneWords);
}

// Outputs w0 .. w0 + kWave - 1, stretch j from w0 + j * kLaneSteps; the four bytes before w0 are
// final, everything from w0 on is as it was. Reads up to w0 + kWave + kTile - 1.
DSO_HOT_LOOP void Wave(uint8_t* row, std::size_t w0) {
    // Step-major: byte j of step i at i * kLanes + j. Step 0 lies kWarmUp before the stretch.
    uint8_t in[(kSteps + kTile) * kLanes];
    uint8_t out[kSteps * kLanes];
    for (std::size_t t = 0; t < kSteps + kTile; t += kTile)
        Transpose(row + w0 - kWarmUp + t, kLaneSteps, in + t * kLanes, kLanes);

    // The guess: the four bytes before step 4 as they are, none of them stepped.
    LaneWords history[kHistory], ahead;
    LaneWords s{};
    for (std::size_t m = 0; m < kHistory; ++m) {
        Widen(in + m * kLanes, history[m]);
        Widen(in + (m + kHistory) * kLanes, ahead);
        s += history[m] + ahead;
    }
    // Four steps at a time, so that each history word keeps its register.
    for (std::size_t i = kHistory; i < kSteps; i += kHistory) {
        if (i == kWarmUp) {
            // Stretch 0 goes on from the true history: the bytes before w0.
            int sum = 0;
            for (std::size_t m = 0; m < kHistory; ++m) {
                history[m][0] = row[w0 - kHistory + m];
                sum += row[w0 - kHistory + m] + row[w0 + m];
            }
            s[0] = static_cast<int16_t>(sum);
        }
#pragma GCC unroll 4
        for (std::size_t m = 0; m < kHistory; ++m) {
            LaneWords x;
            Widen(in + (i + m) * kLanes, x);
            const LaneWords eight = x << 3;
            const LaneWords d = (s < eight - 4) - (s >= eight + 4); // true is -1
            const LaneWords stepped = x + d;
            const LaneBytes b = __builtin_convertvector(stepped, LaneBytes);
            std::memcpy(out + (i + m) * kLanes, &b, kTile);
            Widen(in + (i + m + kHistory) * kLanes, ahead);
            s += d - history[m] + ahead;
            history[m] = stepped;
        }
    }

    // Stretch j is right when the four outputs before it match the end of stretch j - 1 (then
    // its sums are the true ones); else it is redone from that end until four outputs in a row
    // agree with the guess, from where on the two agree.
    for (std::size_t j = 1; j < kLanes; ++j) {
        const std::size_t p = w0 + j * kLaneSteps;
        uint8_t before[kHistory];
        bool same = true;
        for (std::size_t m = 0; m < kHistory; ++m) {
            before[m] = out[(kSteps - kHistory + m) * kLanes + j - 1];
            same = same && before[m] == out[(kWarmUp - kHistory + m) * kLanes + j];
        }
        if (same)
            continue;
        int t = 0;
        for (std::size_t m = 0; m < kHistory; ++m)
            t += before[m] + row[p + m];
        std::size_t agreeing = 0;
        for (std::size_t i = 0; i < kLaneSteps && agreeing < kHistory; ++i) {
            const int x = row[p + i];
            const int d = Step(t, x);
            uint8_t& o = out[(kWarmUp + i) * kLanes + j];
            const auto stepped = static_cast<uint8_t>(x + d);
            agreeing = stepped == o ? agreeing + 1 : 0;
            o = stepped;
            const int behind =
                i < kHistory ? before[i] : out[(kWarmUp + i - kHistory) * kLanes + j];
            t += d - behind + row[p + i + kHistory];
        }
    }
    for (std::size_t t = 0; t < kLaneSteps; t += kTile)
        Transpose(out + (kWarmUp + t) * kLanes, kLanes, row + w0 + t, kLaneSteps);
}

} // namespace

void StepTowardMeanSerial(uint8_t* row, std::size_t end, std::size_t base) {
    if (end >= base + 2 * kHistory)
        StepRange(row, base + kHistory, end - 3);
}

void StepTowardMean(uint8_t* row, std::size_t end, std::size_t base) {
    if (end < base + 2 * kHistory)
        return;
    const std::size_t first = base + kHistory;
    const std::size_t last = end - 3; // one past the last output
    // The first stretch's warm-up reads back to kWarmUp before it: those samples go plainly.
    std::size_t k = std::min(first + kWarmUp, last);
    StepRange(row, first, k);
    for (; k + kWave + kTile <= end; k += kWave)
        Wave(row, k);
    StepRange(row, k, last);
}

} // namespace scopecore
