/*
 * Maps a trigger source to its level column and channel, and turns a scroll position into readout
 * text. The text depends on the distance from position 250, the scale and a ladder of voltage
 * bands.
 */
#include "app/setup/trigger_level.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "toolkit/text/number_picture.h"

namespace setup {

namespace {

constexpr int kSecondBoardChannels = 4; // B1A1..B1A4 are channel codes 4..7

// The first band whose `below` exceeds the unrounded millivolts is used, so the ladder must stay
// in ascending order.
struct Band {
    double below; // millivolts
    double divisor;
    std::string_view picture;
    std::string_view unit;
};

// The largest scale gives about 4.2e7 mV, inside the last band.
constexpr std::array<Band, 3> kLevelLadder{{
    {999.9, 1, "###.##", "mV"},
    {9.999e5, 1000, "###.##", "V"},
    {9.999e8, 1000, "#####.##", "V"},
}};

} // namespace

int LevelColumn(int trigsource, bool twoChannelList) {
    return twoChannelList && trigsource > 1 ? trigsource + 2 : trigsource;
}

int LevelChannel(int column, int trigboardsource) {
    return trigboardsource != 0 ? column + kSecondBoardChannels : column;
}

// Position 260 at 1250 uV per pixel is 10 * 1250 / 1000 = 12.5 mV, below the zero line: "-0" +
// "12.5" + "mV".
std::string LevelReadout(int position, double uvPerPixel, std::string_view above) {
    const double mv = std::abs(position - kLevelPositionZero) * uvPerPixel / 1000;
    const Band* band = &kLevelLadder.back();
    for (const Band& b : kLevelLadder) {
        if (mv < b.below) {
            band = &b;
            break;
        }
    }
    const std::string_view sign = position > kLevelPositionZero ? kSignBelow : above;
    return std::string(sign) + tk::FormatNumber(mv / band->divisor, band->picture) +
           std::string(band->unit);
}

} // namespace setup
