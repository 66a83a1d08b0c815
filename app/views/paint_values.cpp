/*
 * Works out values for painting a view without drawing anything: the width of the trace data, the
 * dot flag, and the columns and cell texts of the state list. StateColumnTabs and StateCellText
 * share GroupExists, so a column whose group does not exist takes no width and its cell has no
 * text. The state tables they read are flat arrays, indexed by row, then group, then byte or bit.
 */
#include "app/views/paint_values.h"

#include <algorithm>
#include <cmath>

#include "render/api/drawing.h"
#include "toolkit/text/conversions.h"

namespace views {

namespace {

constexpr int kMarginSamples = 100;
constexpr int kDeepMarginSamples = 400;
constexpr std::uint8_t kDeepestDepth = 9;
constexpr std::uint8_t kLinesFlag = 255;
constexpr int kWideBinBits = 8; // a BIN group wider than this takes its width in columns
constexpr int kWideBinExtra = 7;
constexpr int kColumnStep = 12;
constexpr std::uint8_t kFirstPrintable = 20;
constexpr int kBytesPerValue = 4;
constexpr int kUserEntryCount = state::kUserEntries;

bool GroupExists(int group) {
    return group >= 0 && group < state::kLaGroups;
}

// Checks no bounds: StateCellText tests row and group beforehand and keeps the byte within 0 to 3.
std::uint8_t ValueByte(const state::LaGroupTable& g, int r, int group, int byte) {
    const std::size_t at = static_cast<std::size_t>(r) * state::kLaGroups * kBytesPerValue +
                           static_cast<std::size_t>(group) * kBytesPerValue +
                           static_cast<std::size_t>(byte);
    return g.StateVal[at];
}

// Gives two characters for any byte, so a leading zero stays: 10 becomes "0A".
std::string TwoHexDigits(std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[b >> 4], kDigits[b & 0xF]};
}

} // namespace

int DataDrawWidth(double pxPerSample, std::int32_t recLen, std::int32_t screenStart,
                  std::uint8_t depth, int visW) {
    const int margin = depth == kDeepestDepth ? kDeepMarginSamples : kMarginSamples;
    // With 0.5 pixels per sample, 1000 samples and a start at 200 this is 400 - 50 - 2 = 348
    // columns, or 198 at depth 9. Subtracting as double avoids 32-bit overflow.
    const double columns =
        pxPerSample * (static_cast<double>(recLen) - screenStart) - pxPerSample * margin - 2;
    // The inner max keeps the upper bound at 1 or more, because std::clamp needs low <= high. A
    // start beyond the data gives 1, not a negative width.
    const double held = std::clamp(std::round(columns), 1.0, std::max(1.0, double(visW)));
    return static_cast<int>(held);
}

std::uint8_t DotFlagFor(std::uint8_t lineStyle, std::uint8_t current) {
    switch (lineStyle) {
    case 1:
        return 0;
    case 0:
    case 2:
        return kLinesFlag;
    default:
        return current;
    }
}

std::array<std::int32_t, kStateColumns + 1> StateColumnTabs(const state::LaGroupTable& g, int v) {
    std::array<std::int32_t, kStateColumns + 1> x{};
    x[0] = kFirstStateTab;
    const auto& on = g.StateOn[static_cast<std::size_t>(v)];
    const auto& group = g.StateGroup[static_cast<std::size_t>(v)];
    for (std::size_t k = 0; k < kStateColumns; ++k) {
        const int grp = group[k];
        // A nonzero StateOn entry hides the column. Its two tabs are then equal, and the next
        // column starts at the same place.
        if (on[k] != 0 || !GroupExists(grp)) {
            x[k + 1] = x[k];
            continue;
        }
        const auto gi = static_cast<std::size_t>(grp);
        // A BIN group of width 16 takes 16 + 7 = 23; width 8 is not above the limit and takes the
        // usual 12.
        const bool wideBin = g.GrpBase[gi] == outr5::kBaseBin && g.GrpWidth[gi] > kWideBinBits;
        x[k + 1] = x[k] + (wideBin ? g.GrpWidth[gi] + kWideBinExtra : kColumnStep);
    }
    return x;
}

std::string StateCellText(const state::LaGroupTable& g, int r, int group) {
    if (!GroupExists(group) || r < 0 || r >= outr5::kStateRows) {
        return {};
    }
    const auto gi = static_cast<std::size_t>(group);
    // The width acts as the index of the highest bit: 7 uses one byte and gives 8 BIN characters,
    // 8 brings in byte 1.
    const int width = g.GrpWidth[gi];
    // Bytes 1, 2 and 3 count above these widths.
    const std::array<bool, kBytesPerValue> used = {true, width > 7, width > 15, width > 23};
    std::string text;
    switch (g.GrpBase[gi]) {
    case outr5::kBaseHex:
        for (int b = 0; b < kBytesPerValue; ++b) {
            if (used[static_cast<std::size_t>(b)]) {
                text += TwoHexDigits(ValueByte(g, r, group, b));
            }
        }
        return text;
    case outr5::kBaseDec: {
        double value = 0;
        double weight = 1;
        // Byte 0 weighs least: bytes 0x34 and 0x12 at width 15 give 52 + 18 * 256 = 4660. A double
        // holds any 32-bit value exactly.
        for (int b = 0; b < kBytesPerValue; ++b, weight *= 256) {
            if (used[static_cast<std::size_t>(b)]) {
                value += weight * ValueByte(g, r, group, b);
            }
        }
        return tk::Str(value);
    }
    case outr5::kBaseAsc:
        for (int b = 0; b < kBytesPerValue; ++b) {
            const std::uint8_t c = ValueByte(g, r, group, b);
            if (used[static_cast<std::size_t>(b)] && c >= kFirstPrintable) {
                text += static_cast<char>(c);
            }
        }
        return text;
    case outr5::kBaseBin: {
        // The table holds 32 bit characters per group; a wider width reads no further.
        const int top = std::min(width, outr5::kGroupBits - 1);
        const std::size_t row = static_cast<std::size_t>(r) * state::kLaGroups * outr5::kGroupBits +
                                gi * outr5::kGroupBits;
        // Counts down so that the highest bit becomes the leftmost character.
        for (int b = top; b >= 0; --b) {
            text += static_cast<char>(g.StateBitText[row + static_cast<std::size_t>(b)]);
        }
        return text;
    }
    default: {
        // Any base not handled above is read as a user type counted from kBaseUser0; a lower code
        // gives a negative type and so an empty text.
        const int type = g.GrpBase[gi] - outr5::kBaseUser0;
        const std::int32_t entry =
            g.StateGrpMap[static_cast<std::size_t>(r) * state::kLaGroups + gi];
        if (type < 0 || type >= state::kUserTypes || entry < 0 || entry >= kUserEntryCount) {
            return {}; // kNoMnemonic and any entry outside the table show nothing
        }
        return g.UserMnem[static_cast<std::size_t>(type)][static_cast<std::size_t>(entry)];
    }
    }
}

} // namespace views
