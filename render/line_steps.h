// The straight line between two neighbouring samples at the interpolating zoom steps, with
// multiplications in place of divisions.
#pragma once

#include <cstdint>

namespace outr5 {

// The largest factor for which LineSteps is exact (the interpolating steps go up to 50).
inline constexpr int kStepLineMaxFactor = 256;

// The lines of one zoom factor f (1 <= f <= kStepLineMaxFactor); a rise or fall |d| <= 255.
class LineSteps {
  public:
    explicit LineSteps(int f)
        : f_(static_cast<uint64_t>(f)), reciprocal_(((uint64_t{1} << kShift) + f_ - 1) / f_) {}

    // out[j] := a + (d x j) / f, the quotient truncated toward zero, for j = 0..run - 1
    // (run <= f). |d| j / f is taken as (j Q) >> 16 with Q = |d| 2^16 / f rounded up. That
    // overshoots the exact quotient by less than j / 2^16 <= (f - 1) / 2^16, while its fraction
    // is at most (f - 1) / f: the sum stays below the next integer as long as f (f - 1) < 2^16,
    // so the floor is exact. Q itself is a product with the rounded-up reciprocal 2^40 / f,
    // exact for every numerator below 2^24. The entries are independent of one another.
    void Draw(uint8_t* out, int run, int a, int d) const {
        const int sign = d < 0 ? -1 : 1;
        const uint64_t magnitude = static_cast<uint64_t>(d < 0 ? -d : d);
        const uint32_t q =
            static_cast<uint32_t>((((magnitude << 16) + f_ - 1) * reciprocal_) >> kShift);
        for (int j = 0; j < run; ++j) {
            const int quotient = static_cast<int>((static_cast<uint32_t>(j) * q) >> 16);
            out[j] = static_cast<uint8_t>(a + sign * quotient);
        }
    }

  private:
    static constexpr int kShift = 40;
    uint64_t f_;
    uint64_t reciprocal_;
};

} // namespace outr5
