// The views' readout texts over values, units and signs.
#include <gtest/gtest.h>

#include "app/model/state/program_state.h"
#include "app/views/readout_format.h"

namespace {

TEST(ReadoutFormat, VoltageAndMillivoltTexts) {
    const std::pair<double, const char*> volts[] = {
        {999.999, "999.999mV"}, {1000, "1. V"}, {-1500, "-1.5 V"}, {2.5e6, "2.5KV"}, {2e9, ""},
        {0.5, ".5mV"},          {0, ".mV"},     {-0.0001, ".mV"},
    };
    for (const auto& [v, text] : volts) {
        EXPECT_EQ(views::CalStr(v), text) << v;
    }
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
    auto& tb = state::Program().timebase;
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
    EXPECT_EQ(views::CalFreq(1000000 / 999.9995 / 100), ""); // between two ranges
    tb.RateIdx = 101;
    EXPECT_EQ(views::CalFreq(10), "");
}

} // namespace
