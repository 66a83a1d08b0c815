/*
 * Converts numbers to and from text, and rounds doubles to whole numbers. Reading first drops
 * blanks, then takes either a hexadecimal or a decimal path and uses the longest leading part that
 * forms a number, giving 0 when there is none. Writing takes decimal digits and an exponent from a
 * helper and lays them out in plain or "E" form. The integer conversions share one template that
 * rounds half to even and holds results at the type's limits.
 */
#include "toolkit/text/conversions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "toolkit/text/decimal_digits.h"

namespace tk {

namespace {

// Exponent bounds of the plain form of Str: 1e15 and above, and below 1e-4, use "E".
constexpr int kPlainMaxExponent = 14;
constexpr int kPlainMinExponent = -4;

bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Removes the characters Val skips, leaving the text it reads.
std::string Compact(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (!IsSkipped(c)) {
            s.push_back(c);
        }
    }
    return s;
}

// The number of digits decides the width, leading zeros included: "FFFF" is read as 16 bits and
// gives -1, while "0FFFF" has five digits and gives 65535. "FFFFFFFF" gives -1 again as 32 bits.
double HexValue(std::string_view digits) {
    size_t n = 0;
    while (n < digits.size() && std::isxdigit(static_cast<unsigned char>(digits[n]))) {
        ++n;
    }
    if (n == 0) {
        return 0;
    }
    constexpr size_t kLongDigits = 8;
    constexpr size_t kIntegerDigits = 4;
    // Beyond eight digits only the last eight count, so the value always fits in 32 bits.
    const std::string_view run =
        digits.substr(n > kLongDigits ? n - kLongDigits : 0, n > kLongDigits ? kLongDigits : n);
    uint32_t v = 0;
    std::from_chars(run.data(), run.data() + run.size(), v, 16);
    if (run.size() <= kIntegerDigits) {
        return static_cast<int16_t>(static_cast<uint16_t>(v));
    }
    return static_cast<int32_t>(v);
}

// Finds the extent of the number by hand, then passes a cleaned copy to from_chars, which is
// stricter about signs and doesn't know "D" exponents.
double DecimalValue(std::string_view s) {
    size_t i = 0;
    const auto digitsAt = [&s](size_t k) {
        size_t j = k;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ++j;
        }
        return j;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    const size_t intEnd = digitsAt(i);
    size_t end = intEnd;
    if (end < s.size() && s[end] == '.') {
        end = digitsAt(end + 1);
    }
    if (end == i || (end == i + 1 && s[i] == '.')) {
        return 0; // no digits at all
    }
    std::string number(s.substr(0, end));
    // The exponent is added only if digits follow it: "1.5D3" becomes "1.5e3" and gives 1500,
    // while "2E" or "2E+" gives 2.
    if (end < s.size() && std::strchr("EeDd", s[end]) != nullptr) {
        size_t e = end + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) {
            ++e;
        }
        const size_t expEnd = digitsAt(e);
        if (expEnd > e) {
            number += 'e';
            number += s.substr(end + 1, expEnd - end - 1);
        }
    }
    // from_chars accepts a leading minus but no plus.
    if (number[0] == '+') {
        number.erase(0, 1);
    }
    double v = 0;
    std::from_chars(number.data(), number.data() + number.size(), v);
    return v;
}

} // namespace

// A number that is not negative gets a leading space in the sign's place. Infinity and NaN give an
// empty string.
std::string Str(double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    const detail::DecimalDigits d = detail::ToDecimalDigits(value);
    std::string digits(d.digits.begin(), d.digits.end());
    // Trailing zeros carry no value here, since the exponent alone places the point; one digit is
    // kept so that zero stays "0".
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out(1, d.negative ? '-' : ' ');
    if (digits == "0") {
        return out + "0";
    }
    const int e = d.exponent;
    // The exponent has at least two digits: 1e15 gives " 1E+15" and 0.00001 gives " 1E-05".
    if (e > kPlainMaxExponent || e < kPlainMinExponent) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        const int mag = e < 0 ? -e : e;
        out += e < 0 ? "E-" : "E+";
        if (mag < 10) {
            out += '0';
        }
        out += std::to_string(mag);
        return out;
    }
    // No zero is written before the point. 0.05 has digit 5 and exponent -2, so one zero is
    // inserted, giving " .05".
    if (e < 0) {
        out += '.';
        out.append(static_cast<size_t>(-e - 1), '0');
        return out + digits;
    }
    const size_t intLen = static_cast<size_t>(e) + 1;
    // Restores the zeros stripped above: 1500 has digits "15" and exponent 3, so two zeros fill up
    // the four places. 12.5 has exponent 1 and is split after two digits instead.
    if (digits.size() <= intLen) {
        return out + digits + std::string(intLen - digits.size(), '0');
    }
    return out + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

double Val(std::string_view text) {
    // Blanks are dropped everywhere, not just at the ends, so "1 2 3" reads as 123.
    const std::string s = Compact(text);
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        return HexValue(std::string_view(s).substr(2));
    }
    return DecimalValue(s);
}

// Negative values are written as their 32-bit two's complement, so -1 gives "FFFFFFFF". There is
// no prefix and no padding.
std::string Hex(int32_t value) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(value), 16);
    std::string out(buf, res.ptr);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which the program never changes from the
    // default round-to-nearest-even.
    return std::nearbyint(value);
}

namespace {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN gives 0.
template <class Int> Int ToWhole(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double r = RoundHalfEven(value);
    // The limits are tested before the cast, because casting a double outside the type's range is
    // undefined. For int16_t, 40000 gives 32767.
    if (r <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (r >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(r);
}

} // namespace

int16_t CInt(double value) {
    return ToWhole<int16_t>(value);
}
int32_t CLng(double value) {
    return ToWhole<int32_t>(value);
}

} // namespace tk
