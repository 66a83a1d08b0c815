#include "app/views/readout_format.h"

#include <array>

#include "toolkit/text/number_picture.h"

namespace views {

namespace {

struct UnitStep {
    double limit;   // inclusive bound of |value| for this unit
    double divisor; // value / divisor is printed
    const char* unit;
};

constexpr std::array<UnitStep, 3> kVoltSteps{{
    {999.999, 1, "mV"},
    {999999.999, 1000, " V"},
    {999999999.999, 1000000, "KV"},
}};

constexpr const char* kPicture = "###.###";

} // namespace

std::string CalStr(double millivolts) {
    for (const UnitStep& step : kVoltSteps) {
        if (millivolts >= -step.limit && millivolts <= step.limit) {
            return tk::FormatNumber(millivolts / step.divisor, kPicture) + step.unit;
        }
    }
    return {};
}

} // namespace views
