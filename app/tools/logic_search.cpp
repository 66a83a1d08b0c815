/*
 * Turns search patterns typed as text into the words the search takes, and writes logic group
 * values into such texts. The leftmost character stands for the highest channel; 1 and 0 are
 * wanted levels and x is a channel that does not matter. GroupToSearchText fills the board texts
 * from hexadecimal or decimal values, and Text2Searchdata makes value and don't-care bits from two
 * boxes. Neither keeps state between calls.
 */
#include "app/tools/logic_search.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "toolkit/text/conversions.h"

namespace tools {

namespace {

constexpr int kJoinedChars = 2 * kPatternChars;
constexpr int kQuarterBits = 16;
constexpr int kDontCareWords = 4; // words 4..7 mirror words 0..3
constexpr int kLogicByteBits = 8;
constexpr std::int32_t kUpperBitsDontCare = 256;
constexpr std::uint8_t kEightChannelMode = 2;
constexpr int kBoards = 4;
constexpr double kInt64Limit = 9223372036854775808.0; // 2^63

bool IsDontCare(char c) {
    return c == 'x' || c == 'X';
}

// A whole text that reads as a decimal number: blanks around an optional sign, digits with an
// optional point and an optional exponent.
bool IsNumericText(const std::string& t) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) {
            ++i;
        }
    };
    const auto digits = [&] {
        const std::size_t from = i;
        // The cast is needed because isdigit is undefined for a negative char.
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) != 0) {
            ++i;
        }
        return i - from;
    };
    skipBlanks();
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // One digit on either side of the point is enough: .5 and 5. pass, while a lone point or an
    // empty text fails.
    if (mantissa == 0) {
        return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    skipBlanks();
    // Anything left over, such as the F in 1F, makes the text no number.
    return i == t.size();
}

} // namespace

SearchPattern Text2Searchdata(const std::string& box0, const std::string& box1, bool expansion,
                              std::uint8_t laChannelMode) {
    SearchPattern out{{box0, box1}, {}};
    if (expansion) {
        // Box 1 goes in front: with two full boxes, character 0 is the top channel of board 2 and
        // character 63 is channel 0 of board 1.
        std::string n = (box1 + box0).substr(0, kJoinedChars);
        n.resize(kJoinedChars, 'x');
        std::replace_if(
            n.begin(), n.end(), [](char c) { return c != '1' && c != '0'; }, 'x');
        if (laChannelMode == kEightChannelMode) {
            out.boxes[1] = std::string(kQuarterBits, 'x') + n.substr(kQuarterBits, kQuarterBits);
            out.boxes[0] = std::string(kQuarterBits, 'x') +
                           n.substr(kPatternChars + kQuarterBits, kQuarterBits);
        } else {
            out.boxes[1] = n.substr(0, kPatternChars);
            out.boxes[0] = n.substr(kPatternChars, kPatternChars);
        }
        for (int a = 0; a < kJoinedChars; ++a) {
            // Sixteen characters make one word, the first quarter going to word 3 and the last to
            // word 0, with the don't-care bits four words higher. A 1 at character 63 has q = 3
            // and adds 1 to word 0; an x at character 0 adds 32768 to word 7.
            const int q = a / kQuarterBits;
            const std::int32_t bit = std::int32_t{1} << (kQuarterBits - 1 - a % kQuarterBits);
            const char c = n[static_cast<std::size_t>(a)];
            if (c == '1') {
                out.words[static_cast<std::size_t>(3 - q)] += bit;
            } else if (IsDontCare(c)) {
                out.words[static_cast<std::size_t>(kDontCareWords + 3 - q)] += bit;
            }
        }
        return out;
    }
    // Character 0 is bit 7. A character other than 1 or x, like a missing one, leaves both bits
    // clear and so counts as 0.
    for (int a = 0; a < kLogicByteBits && a < static_cast<int>(box0.size()); ++a) {
        const std::int32_t bit = std::int32_t{1} << (kLogicByteBits - 1 - a);
        const char c = box0[static_cast<std::size_t>(a)];
        if (c == '1') {
            out.words[0] += bit;
        } else if (IsDontCare(c)) {
            out.words[1] += bit;
        }
    }
    // Marks every bit above the low eight as don't care. For 1x0, word 0 is 128 and word 1 is 64 -
    // 256 = -192, which is FFFFFF40 in hexadecimal.
    out.words[1] -= kUpperBitsDontCare;
    return out;
}

void GroupToSearchText(std::array<std::string, 4>& searchText,
                       const std::array<std::uint8_t, 4>& groups,
                       const std::array<std::string, 4>& values, std::uint8_t radix,
                       const state::LaGroupTable& table) {
    if (radix > 1) {
        return;
    }
    for (std::size_t row = 0; row < groups.size(); ++row) {
        const int g = groups[row];
        const std::string& t = values[row];
        if (g >= state::kLaGroups) {
            continue;
        }
        double v = 0;
        if (radix == 0) {
            v = tk::Val("&H" + t);
            // Zero is ambiguous, because a text that Val cannot read gives 0 as well, so a zero
            // counts only if the text is numeric. FF is not numeric but reads as 255 and passes.
            if (v == 0 && !IsNumericText(t)) {
                continue;
            }
        } else {
            if (!IsNumericText(t)) {
                continue;
            }
            v = tk::Val(t);
        }
        // A value past 64 bits ("1e30") has no bit pattern: the row is skipped like a non-number.
        const double rounded = std::nearbyint(v);
        // Written as a negated comparison so that a NaN is skipped too.
        if (!(std::fabs(rounded) < kInt64Limit)) {
            continue;
        }
        // Only the low 32 bits are kept, so -1 becomes all ones.
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(rounded));
        // GrpWidth holds the highest bit index, not a count: 7 writes eight bits and -1 writes
        // none.
        const int width = std::clamp(table.GrpWidth[static_cast<std::size_t>(g)], -1, 31);
        for (int b = 0; b <= width; ++b) {
            const int ch = table.GrpBit[static_cast<std::size_t>(g * 32 + b)];
            const int board = ch / kPatternChars;
            // The sign needs its own test, since -5 / 32 is 0 and would pass as board 0.
            if (ch < 0 || board >= kBoards) {
                continue;
            }
            std::string& text = searchText[static_cast<std::size_t>(board)];
            text.resize(std::max<std::size_t>(text.size(), kPatternChars), 'X');
            // Channel 37 is on board 1 at character 31 - 5 = 26. Characters of other channels stay
            // as they are, so several rows build up one text, and a later row wins where groups
            // overlap.
            text[static_cast<std::size_t>(kPatternChars - 1 - ch % kPatternChars)] =
                ((bits >> b) & 1U) != 0 ? '1' : '0';
        }
    }
}

} // namespace tools
