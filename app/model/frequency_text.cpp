/*
 * Turns a period counted in samples into a frequency text. FreqText finds the clock's band,
 * computes the frequency and looks for the range that holds it; band and range together fix the
 * unit. FormatFreq and FormatFreqCal feed it the rate index and sample period of the program
 * state, the second with a ppm factor as well.
 */
#include "app/model/frequency_text.h"

#include <array>
#include <string_view>

#include "app/model/state/program_state.h"
#include "toolkit/text/number_picture.h"

namespace model {

namespace {

// A band begins just after the previous row's lastRateIdx, so the rows must stay in rising order
// for the first match to be the right one.
struct FreqBand {
    int lastRateIdx;
    std::array<std::string_view, 3> units; // upper, middle, lower range
};

// f = 1e6 / samples / SmpPeriod is in kHz, Hz or mHz by the clock's band.
constexpr std::array<FreqBand, 3> kFreqBands{{
    {18, {"MHz", "KHz", " Hz"}},
    {32, {"KHz", " Hz", "mHz"}},
    {100, {" Hz", "mHz", "uHz"}},
}};

// The position of a range in its table also picks the unit from the band, so both must run from
// high to low.
struct FreqRange {
    double low;
    double high; // both inclusive
    double multiplier;
    double divisor; // the number shown is f x multiplier / divisor
};

constexpr std::array<FreqRange, 3> kFreqRanges{{
    {1000, 999999.999, 1, 1000},
    {1, 999.999, 1, 1},
    {0.001, 0.999999, 1000, 1},
}};

// Literal factors: 1.00005 - 0.00001 x i computed in binary is inexact for most i.
constexpr std::array<double, 11> kPpmFactors{1.00005, 1.00004, 1.00003, 1.00002, 1.00001, 1,
                                             0.99999, 0.99998, 0.99997, 0.99996, 0.99995};

constexpr std::string_view kFreqPicture = "###.###";
constexpr std::string_view kCounterPicture = "###.#####";

} // namespace

std::optional<FreqReadout> FreqText(double samples, int rateIdx, double smpPeriod, double factor,
                                    std::string_view picture) {
    const FreqBand* band = nullptr;
    for (const FreqBand& b : kFreqBands) {
        if (rateIdx >= 0 && rateIdx <= b.lastRateIdx) {
            band = &b;
            break;
        }
    }
    if (band == nullptr) {
        return std::nullopt;
    }
    // At index 12 with smpPeriod 10, 50 samples give f = 2000, shown as 2 MHz; 5000 samples give f
    // = 20, shown as 20 KHz. Zero samples give no finite f, which then matches no range.
    const double f = factor * 1000000 / samples / smpPeriod;
    for (std::size_t i = 0; i < kFreqRanges.size(); ++i) {
        if (f >= kFreqRanges[i].low && f <= kFreqRanges[i].high) {
            const double shown = f * kFreqRanges[i].multiplier / kFreqRanges[i].divisor;
            return FreqReadout{tk::FormatNumber(shown, picture) + std::string(band->units[i]),
                               shown};
        }
    }
    return std::nullopt;
}

double PpmFactorOf(int ppmIdx) {
    if (ppmIdx < 0 || ppmIdx >= static_cast<int>(kPpmFactors.size())) {
        // A factor of 0 makes the frequency 0, which lies below every range, so FormatFreqCal
        // returns an empty text.
        return 0;
    }
    return kPpmFactors[static_cast<std::size_t>(ppmIdx)];
}

std::string FormatFreq(double& samples) {
    const state::TimebaseState& tb = state::Program().timebase;
    const auto readout = FreqText(samples, tb.RateIdx, tb.SmpPeriod, 1, kFreqPicture);
    if (!readout) {
        return {};
    }
    // From here the caller's variable holds a frequency and no longer a period, so it must be
    // loaded again before another call.
    samples = readout->shown;
    return readout->text;
}

std::string FormatFreqCal(double& samples) {
    const state::ProgramState& p = state::Program();
    const auto readout = FreqText(samples, p.timebase.RateIdx, p.timebase.SmpPeriod,
                                  PpmFactorOf(p.counter.PpmIdx), kCounterPicture);
    return readout ? readout->text : std::string{};
}

} // namespace model
