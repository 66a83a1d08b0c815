/*
 * Checks and reads typed numbers without changing or copying the text. The whole-text test trims
 * blanks and then tries two grammars, hexadecimal and decimal; the decimal one moves a single
 * position forward and accepts only if it ends at the end of the text. The two readings stand
 * apart from that test: one stops at the first character that does not fit, the other wraps a
 * number into 32 bits.
 */
#include "toolkit/text/numeric_text.h"

#include <cctype>
#include <cmath>
#include <cstddef>

namespace tk {

namespace {

constexpr std::size_t kMaxHexDigits = 8;
constexpr unsigned kHexDigitBits = 4;
constexpr double kTwoToThe32 = 4294967296.0;

bool IsDigit(char c) {
    // The cast matters: a negative char passed to the C character functions is undefined
    // behaviour.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Moves `at` past a run of decimal digits; the number of digits passed.
std::size_t SkipDigits(std::string_view s, std::size_t& at) {
    const std::size_t start = at;
    while (at < s.size() && IsDigit(s[at])) {
        ++at;
    }
    return at - start;
}

bool IsHexNumber(std::string_view s) {
    if (s.size() < 3 || s[0] != '&' || (s[1] != 'H' && s[1] != 'h')) {
        return false;
    }
    const std::string_view digits = s.substr(2);
    if (digits.size() > kMaxHexDigits) {
        return false;
    }
    for (char c : digits) {
        if (!IsHexDigit(c)) {
            return false;
        }
    }
    return true;
}

bool IsDecimalNumber(std::string_view s) {
    std::size_t at = 0;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        ++at;
    }
    std::size_t digits = SkipDigits(s, at);
    if (at < s.size() && s[at] == '.') {
        ++at;
        digits += SkipDigits(s, at);
    }
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "+"
    // fail.
    if (digits == 0) {
        return false;
    }
    if (at < s.size() && (s[at] == 'E' || s[at] == 'e' || s[at] == 'D' || s[at] == 'd')) {
        ++at;
        if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
            ++at;
        }
        // An exponent letter needs digits after it: "1E" and "1E+" are refused.
        if (SkipDigits(s, at) == 0) {
            return false;
        }
    }
    return at == s.size();
}

// Expects a character that has passed IsHexDigit; "c" gives 12.
std::uint32_t HexDigitValue(char c) {
    if (IsDigit(c)) {
        return static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
}

} // namespace

bool IsNumeric(std::string_view text) {
    const std::string_view s = Trimmed(text);
    return IsHexNumber(s) || IsDecimalNumber(s);
}

std::uint32_t LeadingHexValue(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text) {
        if (!IsHexDigit(c)) {
            break;
        }
        // The shift pushes the oldest digit out of the top, so "123456789" ends as 0x23456789.
        value = (value << kHexDigitBits) | HexDigitValue(c);
    }
    return value;
}

std::uint32_t Pattern32(double whole) {
    if (!std::isfinite(whole)) {
        return 0;
    }
    double low = std::fmod(whole, kTwoToThe32);
    // fmod keeps the sign of its first argument, and a negative double must not be cast to an
    // unsigned type: -1 becomes 4294967295, all bits set.
    if (low < 0) {
        low += kTwoToThe32;
    }
    return static_cast<std::uint32_t>(low);
}

} // namespace tk
