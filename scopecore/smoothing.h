// The smoothing pass applied to analog rows after a read-back: a spike limiter on each sample
// parity and an 8-point step toward the local mean at the fast rates, and a final 4-point pass at
// every rate whose fast or slow variant depends on the rate. The two drivers run the same stages
// at different sets of sample-clock indexes. Pure: it works on the bytes it is given.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scopecore {

// A set of sample-clock indexes 0..63, one bit each.
struct RateSet {
    uint64_t bits;
    constexpr bool Contains(int rateIdx) const {
        return rateIdx >= 0 && rateIdx < 64 && ((bits >> rateIdx) & 1u) != 0;
    }
};
// Indexes first..last.
constexpr uint64_t RateRange(int first, int last) {
    uint64_t bits = 0;
    for (int r = first; r <= last; ++r)
        bits |= uint64_t{1} << r;
    return bits;
}

struct SmoothingStages {
    RateSet spikeLimiter;   // indexes that run the spike limiter
    RateSet stepTowardMean; // indexes that run the 8-point step
    RateSet fastFinal;      // indexes whose final pass takes the fast-rate variant
};

// Smooths `length` bytes from offset `base` of a row of `size` bytes with strength `strength`.
// Nothing outside the row is read or written: where the passes would reach past its end they
// stop short.
void SmoothSamples(uint8_t* row, std::size_t size, std::size_t base, std::size_t length,
                   int rateIdx, int strength, const SmoothingStages& stages);

// Whether the final pass is the only stage at `rateIdx`: then it can run on bytes as they are
// produced rather than over the finished row.
constexpr bool OnlyFinalPass(const SmoothingStages& stages, int rateIdx) {
    return !stages.spikeLimiter.Contains(rateIdx) && !stages.stepTowardMean.Contains(rateIdx);
}

// The final pass over one stretch: out[i] from original[i .. i + 3], where original[i + 1] is
// the byte out[i] replaces and original[i] its predecessor as it was before the pass. `fast`
// picks the fast-rate variant.
void FinalSmoothing(uint8_t* out, const uint8_t* original, std::size_t count, bool fast);
// The same with `out` written past the caches where the processor allows: for a row written
// once and read again only after much else. The caller fences the stores (StreamFence) before
// another thread reads the row.
void FinalSmoothingStreamed(uint8_t* out, const uint8_t* original, std::size_t count, bool fast);

} // namespace scopecore
