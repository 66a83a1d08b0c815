/*
 * Turns the values typed in the group editor's rows into the "0" and "1" characters of one trigger
 * word. GroupToWord walks the word's rows, has GroupValue parse each text in the word's radix, and
 * sends the value's bits through the group's channel table into the lanes. GroupValue leans on
 * IsNumber to tell a typed zero from text that holds no number. Rows are written in order, so
 * where two groups share a channel the later row wins.
 */
#include "app/setup/group_to_word.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/setup/trigger_program.h"
#include "toolkit/text/conversions.h"
#include "toolkit/text/numeric_text.h"

namespace setup {

namespace {

constexpr int kBitsPerGroupRow = 32;

bool IsDigit(char c) {
    // The cast matters: std::isdigit is undefined for a negative char, which a byte outside ASCII
    // can be.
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
    // Leftover text rejects the whole: "1.2.3" stops at its second point and "12abc" at the a.
    return i == s.size();
}

} // namespace

std::optional<std::uint32_t> GroupValue(std::string_view text, std::uint8_t radix) {
    if (radix == kGroupRadixHex) {
        const std::uint32_t value = tk::LeadingHexValue(text);
        // A zero is ambiguous here: "0" is a number and gives 0, "xyz" is none and skips the row,
        // while "1F" passes by its non-zero value.
        if (!IsNumber(text) && value == 0u) {
            return std::nullopt;
        }
        return value;
    }
    if (!IsNumber(text)) {
        return std::nullopt;
    }
    return tk::Pattern32(tk::RoundHalfEven(tk::Val(text)));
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
        if (!value) {
            continue;
        }
        // Bits 0 .. GrpWidth of the value: bits above the group's width are not written.
        const int width =
            std::clamp(groups.GrpWidth[static_cast<std::size_t>(g)] + 1, 0, kBitsPerGroupRow);
        for (int b = 0; b < width; ++b) {
            const int channel = groups.GrpBit[static_cast<std::size_t>(g * kBitsPerGroupRow + b)];
            // A bit mapped outside the lanes is dropped alone; the row's other bits are still
            // written.
            if (channel < 0 || channel >= state::kTrigLanes * kLaneChars) {
                continue;
            }
            std::string& lane = t.trigword[word * state::kTrigLanes +
                                           static_cast<std::size_t>(channel / kLaneChars)];
            if (lane.size() < kLaneChars) {
                lane.resize(kLaneChars, 'X');
            }
            // A lane's text runs from its highest channel down to its lowest: channel 10 is in
            // lane 1 at index 7 - 2 = 5.
            lane[static_cast<std::size_t>(kLaneChars - 1 - channel % kLaneChars)] =
                ((*value >> b) & 1u) != 0 ? '1' : '0';
        }
    }
}

} // namespace setup
