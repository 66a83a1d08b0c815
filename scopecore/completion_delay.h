// The delay after arming before a capture can be complete, kept within what the tick counter can
// compare.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace scopecore {

inline constexpr double kNsPerMs = 1000000.0;

// A completion delay stays below half the tick counter's range, so that the signed comparison of
// ticks keeps working however slow the rate and however deep the trigger position.
inline constexpr int32_t kLongestDelayMs = std::numeric_limits<int32_t>::max() / 2;

// Whole milliseconds of `ms`, clamped to 0..kLongestDelayMs (a negative or non-finite delay is 0).
inline int32_t BoundedDelayMs(double ms) {
    if (!(ms > 0))
        return 0;
    return static_cast<int32_t>(std::min(ms, static_cast<double>(kLongestDelayMs)));
}

} // namespace scopecore
