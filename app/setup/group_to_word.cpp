#include "app/setup/group_to_word.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "app/setup/trigger_program.h"
#include "toolkit/text/conversions.h"

namespace setup {

namespace {

constexpr int kBitsPerGroupRow = 32;
constexpr double kLargestValue = 4294967295.0;

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A decimal number and nothing else, blanks around it allowed: sign, digits with at most one
// point, an optional exponent.
bool IsNumber(std::string_view s) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < s.size() && s[i] == ' ') {
            ++i;
        }
    };
    skipBlanks();
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            digits = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) {
        return false;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        if (i == s.size() || !IsDigit(s[i])) {
            return false;
        }
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
        }
    }
    skipBlanks();
    return i == s.size();
}

// The leading hexadecimal digits of a text as a number; nothing when they do not fit 32 bits.
std::optional<std::uint32_t> LeadingHex(std::string_view s) {
    std::uint64_t value = 0;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            break;
        }
        const int digit =
            IsDigit(c) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > static_cast<std::uint64_t>(kLargestValue)) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::optional<std::uint32_t> GroupValue(std::string_view text, std::uint8_t radix) {
    if (radix == kGroupRadixHex) {
        const std::optional<std::uint32_t> value = LeadingHex(text);
        if (!IsNumber(text) && value == 0u) {
            return std::nullopt;
        }
        return value;
    }
    if (!IsNumber(text)) {
        return std::nullopt;
    }
    const double value = tk::RoundHalfEven(tk::Val(text));
    if (!(value >= 0 && value <= kLargestValue)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

void GroupToWord(state::TriggerProgram& t, const state::LaGroupTable& groups, int w) {
    if (w < 0 || w >= state::kTrigWords) {
        return;
    }
    const std::size_t word = static_cast<std::size_t>(w);
    const std::uint8_t radix = t.GroupEditRadix[word];
    for (int r = 0; r < kGroupRows; ++r) {
        const std::size_t cell = static_cast<std::size_t>(r * state::kGroupEditWords) + word;
        const int g = t.GroupEditSel[cell];
        if (g >= state::kLaGroups) {
            continue;
        }
        const std::optional<std::uint32_t> value = GroupValue(t.GroupEditText[cell], radix);
        const int width =
            std::clamp(groups.GrpWidth[static_cast<std::size_t>(g)] + 1, 0, kBitsPerGroupRow);
        if (!value || (width < kBitsPerGroupRow && (*value >> width) != 0)) {
            continue;
        }
        for (int b = 0; b < width; ++b) {
            const int channel = groups.GrpBit[static_cast<std::size_t>(g * kBitsPerGroupRow + b)];
            if (channel < 0 || channel >= state::kTrigLanes * kLaneChars) {
                continue;
            }
            std::string& lane = t.trigword[word * state::kTrigLanes +
                                           static_cast<std::size_t>(channel / kLaneChars)];
            if (lane.size() < kLaneChars) {
                lane.resize(kLaneChars, 'X');
            }
            lane[static_cast<std::size_t>(kLaneChars - 1 - channel % kLaneChars)] =
                ((*value >> b) & 1u) != 0 ? '1' : '0';
        }
    }
}

} // namespace setup
