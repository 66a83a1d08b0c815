#include "toolkit/text/decimal_digits.h"

#include <charconv>
#include <cstddef>

namespace tk::detail {

DecimalDigits ToDecimalDigits(double value) {
    DecimalDigits out;
    out.negative = value < 0;
    // Scientific form with 14 digits after the point, e.g. "1.96785000000000e+02"; to_chars
    // never uses the locale's decimal separator.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, out.negative ? -value : value,
                                   std::chars_format::scientific, kSignificantDigits - 1);
    const char* p = buf;
    int n = 0;
    for (; p != res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && n < kSignificantDigits) {
            out.digits[static_cast<std::size_t>(n++)] = *p;
        }
    }
    if (p != res.ptr) {
        ++p; // past 'e'
        const bool negativeExponent = *p == '-';
        if (*p == '+' || *p == '-') {
            ++p;
        }
        std::from_chars(p, res.ptr, out.exponent);
        if (negativeExponent) {
            out.exponent = -out.exponent;
        }
    }
    return out;
}

} // namespace tk::detail
