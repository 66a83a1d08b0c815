// The smoothing pass of this driver's read-back: the shared stages at its rate indexes (spike
// limiter at 0..9, the 8-point step and the fast final variant at 0..10).
#pragma once

#include "scopecore/smoothing.h"

namespace dsow3 {

inline constexpr scopecore::SmoothingStages kSmoothingStages{
    {scopecore::RateRange(0, 9)}, {scopecore::RateRange(0, 10)}, {scopecore::RateRange(0, 10)}};

inline void SmoothSamples(uint8_t* row, std::size_t size, std::size_t base, std::size_t length,
                          int rateIdx, int strength) {
    scopecore::SmoothSamples(row, size, base, length, rateIdx, strength, kSmoothingStages);
}

} // namespace dsow3
