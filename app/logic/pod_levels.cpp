/*
 * Turns a level scroll position into a voltage text from its distance to the board kind's zero
 * point, switching from millivolts to volts as the value grows.
 */
#include "app/logic/pod_levels.h"

#include <cmath>
#include <cstdlib>

#include "toolkit/text/number_picture.h"

namespace logic {

namespace {

struct LevelScale {
    std::int32_t zero; // scroll position of 0 V
    std::int32_t gain; // microvolts per position
};
constexpr LevelScale kPatternScale{275, 17636};
constexpr LevelScale kAnalyzerScale{382, 11742};
constexpr double kMicroPerMilli = 1000;
constexpr double kVoltStep = 999.9;
constexpr const char* kPicture = "###.##";

} // namespace

std::string PodThresholdText(std::int32_t value, bool patternBoard) {
    const LevelScale scale = patternBoard ? kPatternScale : kAnalyzerScale;
    const std::string prefix = value > scale.zero ? "-0" : "0";
    // Analyzer position 98 is 284 steps from 382: 284 * 11742 / 1000 floors to 3334, shown as
    // "03.33V".
    const double m =
        std::floor(std::abs(value - scale.zero) * static_cast<double>(scale.gain) / kMicroPerMilli);
    if (m < kVoltStep) {
        return prefix + tk::FormatNumber(m, kPicture) + "mV";
    }
    return prefix + tk::FormatNumber(m / kMicroPerMilli, kPicture) + "V";
}

} // namespace logic
