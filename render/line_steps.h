// The straight line between two neighbouring samples at the interpolating zoom steps, with a
// multiplication per entry in place of a division.
#pragma once

#include <cstdint>

namespace outr5 {

// The largest factor StepLine is exact for (the interpolating steps go up to 50).
inline constexpr int kStepLineMaxFactor = 256;

// out[j] := a + (d x j) / f, the quotient truncated toward zero, for j = 0..run - 1
// (1 <= f <= kStepLineMaxFactor, run <= f, |d| <= 255).
// |d| j / f is taken as (j Q) >> 16 with Q = |d| 2^16 / f rounded up. That overshoots the exact
// quotient by less than j / 2^16 <= (f - 1) / 2^16, while its fraction is at most (f - 1) / f:
// the sum stays below the next integer as long as f (f - 1) < 2^16, so the floor is exact. The
// entries are independent of one another, with no carry chained from one to the next.
inline void StepLine(uint8_t* out, int run, int a, int d, int f) {
    const int sign = d < 0 ? -1 : 1;
    const uint32_t magnitude = static_cast<uint32_t>(d < 0 ? -d : d);
    const uint32_t f32 = static_cast<uint32_t>(f);
    const uint32_t q = ((magnitude << 16) + f32 - 1) / f32;
    for (int j = 0; j < run; ++j) {
        const int quotient = static_cast<int>((static_cast<uint32_t>(j) * q) >> 16);
        out[j] = static_cast<uint8_t>(a + sign * quotient);
    }
}

} // namespace outr5
