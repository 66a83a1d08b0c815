/*
 * Combines two sample rows into one math row, sample by sample, with a missing source counting as
 * zero.
 */
#include "app/tools/math_channels.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

double SourceValue(const MathSource& s, std::size_t n) {
    return s.row == nullptr ? 0 : s.voltsPerDiv * (s.position - s.row[n]);
}

} // namespace

void ComputeMathRow(std::uint8_t* out, const MathSource& s1, const MathSource& s2, bool subtract,
                    std::int32_t itemData, std::int32_t offset, std::size_t count) {
    if (out == nullptr) {
        return;
    }
    const double gain = itemData / 1000.0;
    const double sign = subtract ? -1 : 1;
    for (std::size_t n = 0; n < count; ++n) {
        // A larger sum gives a smaller row number: offset 100, gain 1 and a sum of 25 give 75.
        const double y = offset - gain * (SourceValue(s1, n) + sign * SourceValue(s2, n));
        // Clamped before the cast, which is undefined for values a byte cannot hold.
        out[n] = static_cast<std::uint8_t>(std::nearbyint(std::clamp(y, 0.0, 255.0)));
    }
}

} // namespace tools
