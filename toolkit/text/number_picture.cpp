/*
 * Turns a value into text in stages: the picture is reduced to its digit places and two flags, the
 * value's decimal digits are rounded into one digit string without a point, and that string is
 * split and trimmed on each side of the point. Rounding comes before the split so that a carry can
 * run from the decimals into the integer part. The helpers share no state; they pass strings
 * along.
 */
#include "toolkit/text/number_picture.h"

#include <cmath>

#include "toolkit/text/decimal_digits.h"

namespace tk {

namespace {

struct Picture {
    std::string integerPlaces; // '#' and '0', left to right
    std::string fractionPlaces;
    bool hasPoint = false;
    bool grouped = false;
};

// Only the first "." has an effect, and it sends later places to the fraction. A comma after it,
// like any unknown character, is skipped.
Picture ParsePicture(std::string_view picture) {
    Picture p;
    for (char c : picture) {
        if (c == '.') {
            p.hasPoint = true;
        } else if (c == ',' && !p.hasPoint) {
            p.grouped = true;
        } else if (c == '#' || c == '0') {
            (p.hasPoint ? p.fractionPlaces : p.integerPlaces).push_back(c);
        }
    }
    return p;
}

// The magnitude rounded to `decimals` places, halves away from zero, as the digit string of
// magnitude x 10^decimals (at least decimals + 1 digits, leading zeros kept).
std::string RoundedDigits(const detail::DecimalDigits& d, int decimals) {
    // 196.785 to 2 decimals: exponent 2 gives kept = 5, so "19678" stays and the next digit, 5,
    // rounds it to "19679". With kept = 0 the first digit alone decides (0.05 to 1 decimal becomes
    // "1", then "01"); below 0 the value is too small to round up.
    const int kept = d.exponent + decimals + 1; // digits whose place is at least 10^-decimals
    std::string s;
    bool roundUp = false;
    if (kept >= detail::kSignificantDigits) {
        s.assign(d.digits.begin(), d.digits.end());
        s.append(static_cast<size_t>(kept - detail::kSignificantDigits), '0');
    } else if (kept >= 0) {
        s.assign(d.digits.begin(), d.digits.begin() + kept);
        roundUp = d.digits[static_cast<size_t>(kept)] >= '5';
    }
    if (roundUp) {
        int i = static_cast<int>(s.size()) - 1;
        for (; i >= 0 && s[static_cast<size_t>(i)] == '9'; --i) {
            s[static_cast<size_t>(i)] = '0';
        }
        if (i >= 0) {
            ++s[static_cast<size_t>(i)];
        } else {
            // All digits were nines or there were none: 9.99 to 1 decimal goes from "99" through
            // "00" to "100".
            s.insert(s.begin(), '1');
        }
    }
    // Guarantees at least one integer digit, so the caller's split position cannot fall below
    // zero.
    if (static_cast<int>(s.size()) < decimals + 1) {
        s.insert(0, static_cast<size_t>(decimals + 1) - s.size(), '0');
    }
    return s;
}

std::string FormatInteger(std::string digits, const Picture& pic, std::string_view groupSep) {
    const size_t firstNonZero = digits.find_first_not_of('0');
    digits.erase(0, firstNonZero == std::string::npos ? digits.size() : firstNonZero);
    // Places the number does not fill show a zero only where the picture has a "0".
    const size_t places = pic.integerPlaces.size();
    if (digits.size() < places) {
        // The unfilled places are the leftmost ones: 7 under "00000#" leaves five, all "0", and
        // gives "000007". Padding precedes grouping, so these zeros are grouped too.
        std::string padded;
        for (size_t i = 0; i < places - digits.size(); ++i) {
            if (pic.integerPlaces[i] == '0') {
                padded.push_back('0');
            }
        }
        digits.insert(0, padded);
    }
    if (!pic.grouped || digits.size() <= 3) {
        return digits;
    }
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where a multiple of three digits remains: 1234567 gets one before the 2
        // and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out.append(groupSep);
        }
        out.push_back(digits[i]);
    }
    return out;
}

std::string FormatFraction(std::string digits, const Picture& pic) {
    // Trailing zeros go, except those a "0" place keeps.
    const size_t lastZeroPlace = pic.fractionPlaces.find_last_of('0');
    // Everything up to the last "0" place is kept, a "#" to its left included: "#0" keeps two
    // decimals, "0#" one.
    const size_t keep = lastZeroPlace == std::string::npos ? 0 : lastZeroPlace + 1;
    while (digits.size() > keep && digits.back() == '0') {
        digits.pop_back();
    }
    return digits;
}

} // namespace

std::string FormatNumber(double value, std::string_view picture, std::string_view groupSeparator) {
    if (!std::isfinite(value)) {
        return {};
    }
    const Picture pic = ParsePicture(picture);
    const int decimals = static_cast<int>(pic.fractionPlaces.size());
    const detail::DecimalDigits d = detail::ToDecimalDigits(value);
    const std::string all = RoundedDigits(d, decimals);
    const size_t split = all.size() - static_cast<size_t>(decimals);

    std::string out;
    // The sign depends on the rounded digits: -0.001 under "###.##" rounds to "000" and gets none.
    if (d.negative && all.find_first_not_of('0') != std::string::npos) {
        out.push_back('-');
    }
    out += FormatInteger(all.substr(0, split), pic, groupSeparator);
    if (pic.hasPoint) {
        out.push_back('.');
        out += FormatFraction(all.substr(split), pic);
    }
    return out;
}

} // namespace tk
