/*
 * Builds each readout in the same way: scale the input to millivolts or picoseconds, pick a ladder
 * band by magnitude, then format with the picture at the same index. Ladder and picture arrays are
 * therefore parallel, and a picture array needs at least as many entries as its ladder. Position
 * and threshold texts format an unsigned distance from a centre and get their sign from a prefix,
 * while the V-bar texts carry the sign in the number itself. The trigger-delay caption uses no
 * ladder.
 */
#include "app/model/readouts.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "toolkit/text/conversions.h"
#include "toolkit/text/number_picture.h"

namespace model {

namespace {

struct Band {
    double below;   // the band applies to magnitudes below this bound
    double divisor; // the value shown is the value divided by this
    std::string_view unit;
};

using Pictures = std::array<std::string_view, 4>;

// The second and third bands divide alike and are separate only so that each can have its own
// picture. In the last band the unit supplies three zeros: 2e9 mV is divided to 2000 and reads
// "2000000V".
constexpr std::array<Band, 4> kVoltLadder{{
    {999.9, 1, "mV"},
    {9.999e5, 1000, "V"},
    {9.999e8, 1000, "V"},
    {9.999e11, 1e6, "000V"},
}};

constexpr std::array<Band, 4> kTimeLadder{{
    {999.9, 1, "pS"},
    {9.999e5, 1e3, "nS"},
    {9.999e8, 1e6, "uS"},
    {9.999e11, 1e9, "mS"},
}};

// Time/div continues the time ladder with two bands of seconds.
constexpr std::array<Band, 6> kTimeDivLadder{{
    {999.9, 1, "pS"},
    {9.999e5, 1e3, "nS"},
    {9.999e8, 1e6, "uS"},
    {9.999e11, 1e9, "mS"},
    {9.999e14, 1e12, "S"},
    {9.999e17, 1e12, "S"},
}};
// One picture per band of kTimeDivLadder. The last two bands share a divisor, but the last drops
// the decimals: 2e15 ps reads "2000S".
constexpr std::array<std::string_view, 6> kTimeDivPictures{"###.##",   "#####.##", "#####.##",
                                                           "#####.##", "#####.##", "########"};

constexpr Pictures kPositionPictures{"###.##", "###.##", "#####", "######"};
constexpr Pictures kThresholdPictures{"###.##", "###.##", "#####.##", "#####.##"};
constexpr Pictures kVbarPictures{"###.##", "####.##", "#####", "######"};

constexpr std::string_view kAbovePrefix = "0";
constexpr std::string_view kBelowPrefix = "-0";

// Threshold scale: centre row and microvolts per step of the logic threshold DACs.
constexpr int kThresholdCentre = 118;
// Ten steps from the centre are 10 x 39357 / 1000 = 393.57 mV; on the expansion scale they are
// 117.42 mV.
constexpr double kThresholdUvPerStep = 39357;
constexpr int kExpansionThresholdCentre = 382;
constexpr double kExpansionThresholdUvPerStep = 11742;

constexpr double kTenthsPerSample = 10; // a row step is a tenth of the sample period

// Chooses the band by the magnitude of `value` and writes the signed value in that band.
std::optional<std::string> OnLadder(double value, std::span<const Band> ladder,
                                    std::span<const std::string_view> pictures) {
    // The sign must not affect the choice of band, so it is removed for the comparison only.
    // Bounds are exclusive: 999.9 mV already moves on to volts.
    const double magnitude = std::fabs(value);
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        if (magnitude < ladder[i].below) {
            return tk::FormatNumber(value / ladder[i].divisor, pictures[i]) +
                   std::string(ladder[i].unit);
        }
    }
    return std::nullopt;
}

// Passes a missing text through, so an out-of-range value never shows up as a bare prefix.
std::optional<std::string> Prefixed(bool below, std::optional<std::string> text) {
    if (!text) {
        return std::nullopt;
    }
    return std::string(below ? kBelowPrefix : kAbovePrefix) + *text;
}

} // namespace

std::optional<std::string> PosVoltText(int pos, double uvPerPixel) {
    // Row numbers grow downwards, so a row above 128 is below the zero line. Row 140 at 1000 uV
    // per pixel gives 12 mV and the prefix "-0".
    const double mv = std::abs(pos - kCentreRow) * uvPerPixel / 1000;
    return Prefixed(pos > kCentreRow, OnLadder(mv, kVoltLadder, kPositionPictures));
}

std::optional<std::string> PosTimeText(int pos, double periodPs) {
    // Twelve rows at a period of 1000 ps are 12 x 1000 / 10 = 1200 ps, shown in nS.
    const double ps = std::abs(pos - kCentreRow) * periodPs / kTenthsPerSample;
    return Prefixed(pos > kCentreRow, OnLadder(ps, kTimeLadder, kPositionPictures));
}

std::optional<std::string> ThresholdText(int threshold, int barValue, bool expansion) {
    const int centre = expansion ? kExpansionThresholdCentre : kThresholdCentre;
    const double step = expansion ? kExpansionThresholdUvPerStep : kThresholdUvPerStep;
    const double mv = std::abs(threshold - centre) * step / 1000;
    return Prefixed(barValue > centre, OnLadder(mv, kVoltLadder, kThresholdPictures));
}

std::optional<std::string> VbarVoltText(double rows, double uvPerPixel) {
    return OnLadder(uvPerPixel * rows / 1000, kVoltLadder, kVbarPictures);
}

std::optional<std::string> VbarTimeText(double rows, double periodPs) {
    return OnLadder(periodPs * rows / kTenthsPerSample, kTimeLadder, kVbarPictures);
}

std::optional<TimeDivTexts> TimeDivTextOf(double periodPs, double saPerDiv) {
    // A period of 1000 ps with 50 samples per division is 50000 ps, which falls in the nS band as
    // 50.
    const auto text = OnLadder(periodPs * saPerDiv, kTimeDivLadder, kTimeDivPictures);
    if (!text) {
        return std::nullopt;
    }
    return TimeDivTexts{*text, *text + "/div"};
}

std::string TriggerDelayCaption(double delayScale, double delayBase, double delayMax,
                                double delayPosition) {
    // With scale 10, base 100, maximum 50 and position 20 the sum is 5 + 100 + 30 = 135. A leading
    // blank is dropped so that the minus sign stands directly before the digits.
    std::string text = tk::Str(delayScale / 2 + delayBase + (delayMax - delayPosition));
    if (!text.empty() && text.front() == ' ') {
        text.erase(0, 1);
    }
    return "-" + text;
}

} // namespace model
