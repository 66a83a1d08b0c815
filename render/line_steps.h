// The straight line between two neighbouring samples at the interpolating zoom steps, stepped
// entry by entry instead of divided per entry.
#pragma once

#include <cstdint>

namespace outr5 {

// out[j] := a + (d x j) / f, the quotient truncated toward zero, for j = 0..run - 1 (f >= 1).
// The quotient and remainder of |d| x j / f grow by those of |d| / f at each entry, carrying
// one into the quotient when the remainder reaches f: the same values without a division.
inline void StepLine(uint8_t* out, int run, int a, int d, int f) {
    const int sign = d < 0 ? -1 : 1;
    const int magnitude = d < 0 ? -d : d;
    const int quotientStep = magnitude / f;
    const int remainderStep = magnitude % f;
    int quotient = 0;
    int remainder = 0;
    for (int j = 0; j < run; ++j) {
        out[j] = static_cast<uint8_t>(a + sign * quotient);
        quotient += quotientStep;
        remainder += remainderStep;
        if (remainder >= f) {
            remainder -= f;
            ++quotient;
        }
    }
}

} // namespace outr5
