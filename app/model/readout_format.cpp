/*
 * Turns numbers into readout text by walking short tables of limits and taking the first entry
 * that fits, so the entries must stay in ascending order. The voltage texts depend on their
 * argument alone. The time text also reads the shared time base: RateIdx picks the set of units,
 * SmpPeriod scales the count.
 */
#include "app/model/readout_format.h"

#include <array>
#include <optional>

#include "app/model/frequency_text.h"
#include "app/model/state/program_state.h"
#include "toolkit/text/number_picture.h"

namespace views {

namespace {

constexpr const char* kPicture = "###.###";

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

// The unit field holds a number picture here and the divisor stays 1, so larger values only get a
// wider picture: 12345.6 misses the first limit and takes "######.###".
constexpr std::array<UnitStep, 3> kMillivoltSteps{{
    {999.999, 1, "###.###"},
    {999999.999, 1, "######.###"},
    {999999999.999, 1, "#########.###"},
}};

constexpr std::array<double, 4> kTimeLimits{999.999, 999999.999, 999999999.999, 999999999999.999};
constexpr std::array<double, 4> kTimeDivisors{1, 1000, 1000000, 1000000000};

struct TimeBand {
    int firstRateIdx;
    int lastRateIdx;
    std::array<const char*, 4> units;
};
// Each unit list starts at the unit SmpPeriod has in that band, which keeps units[i] in step with
// kTimeDivisors[i]. With RateIdx 21, SmpPeriod 2 and count 1000, t is 2000 us, the second limit
// fits and 2 is printed with "ms".
constexpr std::array<TimeBand, 3> kTimeBands{{
    {8, 18, {"ns", "us", "ms", " s"}},
    {19, 32, {"us", "ms", " s", "Ks"}},
    {33, 41, {"ms", " s", "Ks", "Ms"}},
}};

template <std::size_t N>
std::optional<std::size_t> StepOf(const std::array<UnitStep, N>& steps, double v) {
    for (std::size_t i = 0; i < N; ++i) {
        if (v >= -steps[i].limit && v <= steps[i].limit) {
            return i;
        }
    }
    // Also reached for NaN, which fails both comparisons.
    return std::nullopt;
}

} // namespace

std::string CalStr(double millivolts) {
    const auto i = StepOf(kVoltSteps, millivolts);
    return i ? tk::FormatNumber(millivolts / kVoltSteps[*i].divisor, kPicture) + kVoltSteps[*i].unit
             : std::string{};
}

std::string CalStrMV(double millivolts) {
    const auto i = StepOf(kMillivoltSteps, millivolts);
    if (!i) {
        return {};
    }
    std::string text = tk::FormatNumber(millivolts, kMillivoltSteps[*i].unit);
    if (!text.empty() && text.front() == '.') {
        text.insert(text.begin(), '0');
    }
    return text;
}

std::string CalTime(double count) {
    const auto& tb = state::Program().timebase;
    for (const TimeBand& band : kTimeBands) {
        if (tb.RateIdx < band.firstRateIdx || tb.RateIdx > band.lastRateIdx) {
            continue;
        }
        const double t = count * tb.SmpPeriod;
        for (std::size_t i = 0; i < kTimeLimits.size(); ++i) {
            if (t >= -kTimeLimits[i] && t <= kTimeLimits[i]) {
                return tk::FormatNumber(t / kTimeDivisors[i], kPicture) + band.units[i];
            }
        }
        return {};
    }
    return {};
}

std::string CalFreq(double count) {
    return model::FormatFreq(count);
}

} // namespace views
