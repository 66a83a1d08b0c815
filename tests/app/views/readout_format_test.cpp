// The views' readout texts over values, units and signs.
#include <gtest/gtest.h>

#include "app/model/readout_format.h"
#include "app/model/state/program_state.h"

namespace {

// CalStr takes millivolts and picks mV, V or KV by size, so 2.5e6 reads "2.5KV" and 2e9, past the
// largest range, gives an empty text. Up to three decimals are kept, trailing zeros go but the
// point stays, and a zero before the point is dropped.
TEST(ReadoutFormat, VoltageAndMillivoltTexts) {
    const std::pair<double, const char*> volts[] = {
        {999.999, "999.999mV"}, {1000, "1. V"}, {-1500, "-1.5 V"}, {2.5e6, "2.5KV"}, {2e9, ""},
        {0.5, ".5mV"},          {0, ".mV"},     {-0.0001, ".mV"},
    };
    for (const auto& [v, text] : volts) {
        EXPECT_EQ(views::CalStr(v), text) << v;
    }
    // CalStrMV keeps one unit and writes none. A positive fraction has its leading zero while a
    // negative one loses it: "0.25" but "-.25".
    const std::pair<double, const char*> millivolts[] = {
        {0.25, "0.25"}, {-0.25, "-.25"},     {5000.1234, "5000.123"},
        {0, "0."},      {12.3456, "12.346"}, {1e12, ""},
    };
    for (const auto& [v, text] : millivolts) {
        EXPECT_EQ(views::CalStrMV(v), text) << v;
    }
}

struct TimeCase {
    double count;
    double smpPeriod;
    int rateIdx;
    const char* text;
};

TEST(ReadoutFormat, TimeAndFrequencyTexts) {
    // CalTime and CalFreq receive only the count; the sample period and rate index come from this
    // program-wide record, so both must be set before each call.
    auto& tb = state::Program().timebase;
    // The rate index gives the unit of the period: 100 samples of 10 at index 12 are 1000 ns,
    // "1.us", while 2 of 500 at index 35 are 1000 ms, "1. s". Index 5 has no time text.
    const TimeCase times[] = {
        {100, 10, 12, "1.us"}, {100, 10, 5, ""},  {0, 10, 12, ".ns"},   {2, 500, 35, "1. s"},
        {-3, 1, 20, "-3.us"},  {1e12, 1, 40, ""}, {5e9, 1, 40, "5.Ms"},
    };
    for (const TimeCase& c : times) {
        tb.SmpPeriod = c.smpPeriod;
        tb.RateIdx = c.rateIdx;
        EXPECT_EQ(views::CalTime(c.count), c.text) << c.count << " at " << c.rateIdx;
    }
    tb.SmpPeriod = 100;
    tb.RateIdx = 10;
    EXPECT_EQ(views::CalFreq(10), "1.MHz");
    // The period comes to 1000.0005 ns, or 999.9995 KHz. That is below 1 MHz, yet it rounds to
    // 1000.000 KHz, so neither range takes it.
    EXPECT_EQ(views::CalFreq(1000000 / 999.9995 / 100), ""); // between two ranges
    tb.RateIdx = 101;
    EXPECT_EQ(views::CalFreq(10), "");
}

TEST(ReadoutFormat, HalvesRoundAwayFromZeroAndZeroHasNoSign) {
    // Rounding to three decimals comes before the choice of unit and sign: 999.9995 becomes 1000
    // and so "1. V", and -0.0004 becomes a zero without a minus.
    const std::pair<double, const char*> volts[] = {
        {0.0005, ".001mV"}, {-0.0005, "-.001mV"}, {-0.0, ".mV"},
        {-0.0004, ".mV"},   {999.9995, "1. V"},   {-2.0005, "-2.001mV"},
    };
    for (const auto& [v, text] : volts) {
        EXPECT_EQ(views::CalStr(v), text) << v;
    }
    const std::pair<double, const char*> millivolts[] = {
        {-0.0, "0."},        {-0.0004, "0."},           {0.0005, "0.001"},
        {-2.0005, "-2.001"}, {999999.9995, "1000000."}, {-999999999.999, "-999999999.999"},
        {1000000000.0, ""},
    };
    for (const auto& [v, text] : millivolts) {
        EXPECT_EQ(views::CalStrMV(v), text) << v;
    }
    auto& tb = state::Program().timebase;
    tb.SmpPeriod = 1;
    tb.RateIdx = 12;
    EXPECT_EQ(views::CalTime(-0.0), ".ns");
    EXPECT_EQ(views::CalTime(0.0005), ".001ns");
    EXPECT_EQ(views::CalTime(-999.9995), "-1.us");
}

TEST(ReadoutFormat, FrequencyTextsOverTheThreeBands) {
    auto& tb = state::Program().timebase;
    // The period counts in ns up to index 18, in us from 19 and in ms by 40, ending at 100. Ten
    // samples of 1000 at index 18 and ten of 1 at 19 therefore both read 100 KHz. Unlike CalTime,
    // index 0 still gives a text; a negative count or a result outside the band's ranges gives
    // none.
    const TimeCase cases[] = {
        {10, 100, 0, "1.MHz"},   {10, 1, 19, "100.KHz"},  {10, 1000, 18, "100.KHz"},
        {1000, 1, 40, "1. Hz"},  {2e6, 1, 40, "500.uHz"}, {3, 1, 25, "333.333KHz"},
        {-10, 100, 10, ""},      {1e10, 1, 10, ""},       {0.5, 1, 10, ""},
        {10, 100, 100, "1. Hz"}, {10, 100, 101, ""},
    };
    for (const TimeCase& c : cases) {
        tb.SmpPeriod = c.smpPeriod;
        tb.RateIdx = c.rateIdx;
        EXPECT_EQ(views::CalFreq(c.count), c.text) << c.count << " at " << c.rateIdx;
    }
}

} // namespace
