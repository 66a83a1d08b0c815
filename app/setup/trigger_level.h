#pragma once
// The analog trigger level and its scroll position: a level is a screen row of the source
// channel's trace; position 250 puts it on the channel's own position row.

#include <string>
#include <string_view>

namespace setup {

inline constexpr int kLevelPositionZero = 250;
inline constexpr int kLevelColumnLogic = 4; // the logic source's column: it has no level

// Levels the Parameters window stores (3..253) and the trigger window keeps (2..254).
inline constexpr int kStoredLevelMin = 3;
inline constexpr int kStoredLevelMax = 253;
inline constexpr int kWordLevelMin = 2;
inline constexpr int kWordLevelMax = 254;

// Sign texts in front of the readout's number: above (or on) the zero line and below it.
inline constexpr std::string_view kSignAbove = "0";
inline constexpr std::string_view kSignAbovePlus = "+0";
inline constexpr std::string_view kSignBelow = "-0";

// The WordLevel column of the source list index `trigsource`: the index itself, plus 2 above 1
// on the two-channel list (its "Logic1" item, 2, is column 4).
int LevelColumn(int trigsource, bool twoChannelList);

// The channel whose position a column's level is measured from: the column itself, or the
// same input of the second board while it triggers.
int LevelChannel(int column, int trigboardsource);

inline int LevelOfPosition(int channelPosition, int position) {
    return channelPosition + position - kLevelPositionZero;
}
inline int PositionOfLevel(int channelPosition, int level) {
    return level - channelPosition + kLevelPositionZero;
}

// The level readout of a position: the sign text ("-0" below the zero line, `above`
// otherwise), the distance in millivolts or volts without leading zeros, and the unit, run
// together: "0.mV", "-012.5mV", "+01.5V".
std::string LevelReadout(int position, double uvPerPixel, std::string_view above);

} // namespace setup
