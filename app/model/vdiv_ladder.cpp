/*
 * Looks up volts/div data in two constant tables: one gives millivolts per division by scale code,
 * the other gives caption and scale code by probe and volts/div index. A code taken from
 * VdivChoiceOf can be passed on to MvPerDivOf or LadderFactorOf. Each lookup checks its indexes
 * first, so a value out of range gives nullopt instead of a read past the table.
 */
#include "app/model/vdiv_ladder.h"

#include <array>

namespace model {

namespace {

// Indexed by scale code. The codes in kVdivTable refer to these positions, so inserting a step
// here would part the later captions from their values.
constexpr std::array<double, kLastScaleCode + 1> kMvPerDiv{
    10,    20,    50,    100,   200,    400,    500,    1000,   2000,    4000,    5000,
    10000, 20000, 40000, 50000, 100000, 200000, 400000, 500000, 1000000, 2000000, 4000000};

constexpr double kTenMillivolts = 10;

using ProbeRow = std::array<VdivChoice, kLastDivIndex + 1>;

// Exact captions: a blank stands before "V" in some cells and not in others.
constexpr std::array<ProbeRow, kLastProbe + 1> kVdivTable{{
    {{{"10mV/div", 0},
      {"20mV/div", 1},
      {"50mV/div", 2},
      {"100mV/div", 3},
      {"200mV/div", 4},
      {"400mV/div", 5},
      {"1 V/div", 7},
      {"2 V/div", 8},
      {"4 V/div", 9}}},
    {{{"100mV/div", 3},
      {"200mV/div", 4},
      {"500mV/div", 6},
      {"1 V/div", 7},
      {"2V/div", 8},
      {"4V/div", 9},
      {"10V/div", 11},
      {"20V/div", 12},
      {"40V/div", 13}}},
    {{{"1 V/div", 7},
      {"2V/div", 8},
      {"5V/div", 10},
      {"10V/div", 11},
      {"20V/div", 12},
      {"40V/div", 13},
      {"100V/div", 15},
      {"200V/div", 16},
      {"400V/div", 17}}},
    {{{"10V/div", 11},
      {"20V/div", 12},
      {"50V/div", 14},
      {"100V/div", 15},
      {"200V/div", 16},
      {"400V/div", 17},
      {"1000V/div", 19},
      {"2000V/div", 20},
      {"4000V/div", 21}}},
}};

} // namespace

std::optional<double> MvPerDivOf(int scaleCode) {
    if (scaleCode < 0 || scaleCode > kLastScaleCode) {
        return std::nullopt;
    }
    return kMvPerDiv[static_cast<std::size_t>(scaleCode)];
}

std::optional<double> LadderFactorOf(int scaleCode) {
    const auto mv = MvPerDivOf(scaleCode);
    if (!mv) {
        return std::nullopt;
    }
    // Code 7 stands for 1000 mV, so its factor is 100.
    return *mv / kTenMillivolts;
}

std::optional<VdivChoice> VdivChoiceOf(int probe, int div) {
    if (probe < 0 || probe > kLastProbe || div < 0 || div > kLastDivIndex) {
        return std::nullopt;
    }
    // Probe 1 with index 4 gives "2V/div" and code 8, which MvPerDivOf turns into 2000 mV.
    return kVdivTable[static_cast<std::size_t>(probe)][static_cast<std::size_t>(div)];
}

} // namespace model
