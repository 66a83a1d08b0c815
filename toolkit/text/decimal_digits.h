// The decimal digits of a double as written with 15 significant digits, independent of the
// locale: the shared first step of the number picture and of Str.
#pragma once

#include <array>

namespace tk::detail {

inline constexpr int kSignificantDigits = 15;

struct DecimalDigits {
    bool negative = false;
    // Digits d0..d14 as characters; the value is d0.d1d2...d14 x 10^exponent.
    std::array<char, kSignificantDigits> digits{};
    int exponent = 0;
};

// `value` must be finite.
DecimalDigits ToDecimalDigits(double value);

} // namespace tk::detail
