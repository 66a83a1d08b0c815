// Readout texts: positions, thresholds, V-bars, time/div captions and frequencies across the
// bands of their unit ladders.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/model/channel_scale.h"
#include "app/model/frequency_text.h"
#include "app/model/readouts.h"
#include "app/model/state/program_state.h"

namespace {

std::string Or(const std::optional<std::string>& text, const char* none = "<none>") {
    return text ? *text : none;
}

// The voltage is (128 - pos) x uv in microvolts, so positions below 128 read positive: pos 100 at
// 400 gives 28 x 400 = 11200 uV, shown as "011.2mV". The extra 0 before the digits, after any
// minus sign, is part of the expected text.
TEST(Readouts, PositionVoltage) {
    struct Case {
        int pos;
        double uv;
        const char* want;
    };
    const Case cases[] = {
        {100, 400, "011.2mV"},
        {156, 400, "-011.2mV"},
        {128, 400, "0.mV"},
        {3, 40000, "05.V"},
        {253, 40000, "-05.V"},
        {128 + 30, 40000000, "-01200V"},
        {253, 8000, "-01.V"},            // 125 x 8 mV = 1000 mV
        {0, 7812.5, "01.V"},             // 1000 mV
        {3, 16000000, "02000V"},         // 2,000,000 mV: 0 decimals below 9.999e8
        {3, 16000000000.0, "02000000V"}, // 2e9 mV: "000V" band, 2e9 / 1e6
        {0, 8e12, "<none>"},             // 1.024e12 mV is beyond the ladder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Or(model::PosVoltText(c.pos, c.uv)), c.want) << c.pos << " " << c.uv;
    }
    // Exactly 999.9 mV is in the volt band: 0.9999 rounds to "1.".
    EXPECT_EQ(Or(model::PosVoltText(128 + 99, 10100)), "-01.V"); // 99 x 10.1 = 999.9
}

// Positions count from 128 as for voltages, but the product is divided by ten: pos 118 at 1000 ps
// gives 10 x 1000 / 10 = 1000 ps, hence "01.nS". In the millisecond band the decimals go: pos 0 at
// 1e9 is 12.8 ms and reads "013mS".
TEST(Readouts, PositionTime) {
    struct Case {
        int pos;
        double ps;
        const char* want;
    };
    const Case cases[] = {
        {128, 1000, "0.pS"}, {118, 1000, "01.nS"}, {138, 1000, "-01.nS"},
        {118, 1e6, "01uS"},  {118, 1e9, "01mS"},   {0, 1e9, "013mS"},
        {127, 50, "05.pS"},  {0, 1e12, "<none>"}, // 1.28e13 ps is beyond the ladder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Or(model::PosTimeText(c.pos, c.ps)), c.want) << c.pos << " " << c.ps;
    }
}

// Steps are counted from 118 at 39.357 mV each, or with the expansion from 382 at 11.742 mV each,
// and a bar above that zero point reads negative. In the last case the two inputs differ: |300 -
// 382| x 11.742 = 962.844 mV, with the minus coming from bar 391.
TEST(Readouts, Threshold) {
    struct Case {
        int value;
        int bar;
        bool expansion;
        const char* want;
    };
    const Case cases[] = {
        {118, 118, false, "0.mV"},
        {160, 160, false, "-01.65V"}, // 42 x 39.357 = 1652.994 mV
        {76, 76, false, "01.65V"},
        {123, 123, false, "-0196.79mV"}, // 196.785 mV: a decimal half, rounded up
        {113, 113, false, "0196.79mV"},
        {133, 133, false, "-0590.36mV"}, // 590.355 mV
        {382, 382, true, "0.mV"},
        {391, 391, true, "-0105.68mV"}, // 9 x 11.742
        {300, 391, true, "-0962.84mV"}, // sign from the bar, value from the threshold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Or(model::ThresholdText(c.value, c.bar, c.expansion)), c.want) << c.value;
    }
}

// These functions take a signed pixel difference rather than a position, so nothing is subtracted
// from 128: 232 x 400 uV = 92.8 mV. Times are again divided by ten, as in -25 x 1000 / 10 = -2500
// ps. Zero has no digit before the point here, unlike the "0.mV" of a position.
TEST(Readouts, VbarDifference) {
    EXPECT_EQ(Or(model::VbarVoltText(0, 400)), ".mV");
    EXPECT_EQ(Or(model::VbarVoltText(232, 400)), "92.8mV");
    EXPECT_EQ(Or(model::VbarVoltText(-232, 400)), "-92.8mV");
    EXPECT_EQ(Or(model::VbarVoltText(250, 40000)), "10.V");
    EXPECT_EQ(Or(model::VbarVoltText(-3, 4000000)), "-12.V");
    EXPECT_EQ(Or(model::VbarTimeText(0, 1000)), ".pS");
    EXPECT_EQ(Or(model::VbarTimeText(-25, 1000)), "-2.5nS");
    EXPECT_EQ(Or(model::VbarTimeText(250, 1e9)), "25mS");
    EXPECT_EQ(Or(model::VbarTimeText(250, 1e13)), "<none>");
}

// The caption is the sample period times the samples per division, moved to a fitting unit: 2e4 ps
// x 50 = 1e6 ps, which is "1.uS".
TEST(Readouts, TimeDivAcrossClocksAndZoom) {
    struct Case {
        double periodPs;
        double saPerDiv;
        const char* label; // nullptr: none
    };
    const Case cases[] = {
        {50, 1, "50.pS"},        // index 0, step 0
        {1000, 1, "1.nS"},       // index 6, step 0
        {250, 2.5, "625.pS"},    // index 4, step 1
        {2e4, 50, "1.uS"},       // index 13, step 5
        {1e6, 50000, "50.mS"},   // index 18, step 14
        {1e12, 50, "50.S"},      // index 41, step 5
        {1e12, 50000, "50000S"}, // index 41 at step 14, the whole-seconds band
        {0, 50, ".pS"},          // no time base yet
        {1e13, 1e5, nullptr},    // 1e18 ps: nothing is set
    };
    for (const Case& c : cases) {
        const auto texts = model::TimeDivTextOf(c.periodPs, c.saPerDiv);
        if (c.label == nullptr) {
            EXPECT_FALSE(texts.has_value());
            continue;
        }
        // The assertion stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(texts.has_value()) << c.periodPs;
        EXPECT_EQ(texts->label, c.label);
        EXPECT_EQ(texts->perDiv, std::string(c.label) + "/div");
    }
}

TEST(FrequencyText, UnitsPerClockBand) {
    struct Case {
        double samples;
        int rateIdx;
        double smpPeriod;
        const char* want;
        // The number FormatFreq writes back through its argument, in the unit of the text: 33.33
        // for "33.333KHz", not 33333.
        double shown;
    };
    // RateIdx picks the unit of SmpPeriod: in these rows 12 to 18 mean nanoseconds, 23
    // microseconds, 33 and 41 milliseconds. So 3 samples of 10 us last 30 us, which is 33.333 kHz,
    // and 2000 samples of 1000 ms last 2000 s, which is 500 uHz.
    const Case cases[] = {
        {100, 12, 10, "1.MHz", 1},
        {3, 23, 10, "33.333KHz", 33.333333333333336},
        {1, 33, 2, "500. Hz", 500},
        {100000, 13, 20, "500. Hz", 500},
        {2000000, 41, 1000, "", 0},   // 0.0005 mHz
        {1.0000005, 18, 1000, "", 0}, // 999.9995 kHz: between the middle and the upper unit
        {2000, 41, 1000, "500.uHz", 500},
        {1, 101, 1, "", 0},
        {1, 30, 0, "", 0},   // no time base: no finite frequency
        {-5, 12, 10, "", 0}, // a negative period gives no text
    };
    for (const Case& c : cases) {
        state::ResetProgram();
        state::Program().timebase.RateIdx = static_cast<std::uint8_t>(c.rateIdx);
        state::Program().timebase.SmpPeriod = c.smpPeriod;
        double n = c.samples;
        EXPECT_EQ(model::FormatFreq(n), c.want) << c.samples << " @" << c.rateIdx;
        // An empty text means the argument must keep the sample count it came in with; the test on
        // *c.want looks for the terminating zero of an empty string.
        EXPECT_DOUBLE_EQ(n, *c.want ? c.shown : c.samples) << c.samples;
    }
}

TEST(FrequencyText, CounterCorrection) {
    struct Case {
        int ppm;
        const char* want;
    };
    // The uncorrected value is 100 x 10 ns = 1 us, or 1 MHz. Index 5 is the neutral middle and a
    // step is 10 ppm, falling as the index rises: 0 adds 50 ppm, 2 adds 30 and 10 takes 50 away.
    // Indexes outside 0 to 10 give no text.
    const Case cases[] = {{0, "1.00005MHz"}, {5, "1.MHz"}, {10, "999.95KHz"},
                          {2, "1.00003MHz"}, {11, ""},     {-1, ""}};
    for (const Case& c : cases) {
        state::ResetProgram();
        state::Program().timebase.RateIdx = 12;
        state::Program().timebase.SmpPeriod = 10;
        state::Program().counter.PpmIdx = static_cast<std::int16_t>(c.ppm);
        double n = 100;
        EXPECT_EQ(model::FormatFreqCal(n), c.want) << c.ppm;
        EXPECT_EQ(n, 100); // left unchanged
    }
}

class ChannelScale : public ::testing::Test {
  protected:
    void SetUp() override { state::ResetProgram(); }
    // Bound when the fixture is constructed, before SetUp runs, so the tests depend on
    // ResetProgram clearing the state in place and keeping the same object.
    state::ChannelSettings& ch = state::Program().channels;
};

TEST_F(ChannelScale, UvPerPixelAgreesWithChanScaleOverTheLadder) {
    for (int code = 0; code <= 21; ++code) {
        ch.S_val[2] = static_cast<std::uint8_t>(code);
        int c = 2;
        std::int16_t c16 = 2;
        model::CalUvPerPixel(c);
        model::SetChannelScale(c16);
        // UvPerPixel is in microvolts and ChanScale in millivolts, hence the 1000. For code 0 both
        // sides are 10: 400 x 25 / 1000 and 0.4 x 25.
        EXPECT_DOUBLE_EQ(ch.UvPerPixel * 25 / 1000, ch.ChanScale[2] * 25) << code;
    }
    // The entry still holds the result for code 21, the last pass of the loop.
    EXPECT_DOUBLE_EQ(ch.ChanScale[2], 160000);
    ch.S_val[2] = 0;
    std::int16_t c16 = 2;
    model::SetChannelScale(c16);
    EXPECT_DOUBLE_EQ(ch.ChanScale[2], 0.4);
}

TEST_F(ChannelScale, UvPerPixelEdgeCases) {
    ch.S_val[0] = 7;
    int c = -3;
    model::CalUvPerPixel(c);
    // The channel is passed by reference, and a negative one is set to 0 for the caller too; the
    // scale then comes from S_val[0].
    EXPECT_EQ(c, 0);
    EXPECT_DOUBLE_EQ(ch.UvPerPixel, 40000);

    ch.S_val[37] = 21;
    c = 37;
    model::CalUvPerPixel(c);
    // Code 21 means something else on channel 37 than on channel 2, where it stands for 160000 mV
    // a pixel. The value also differs from the 40000 before it, so the unchanged checks that
    // follow have a fresh value to hold.
    EXPECT_DOUBLE_EQ(ch.UvPerPixel, 50000);

    ch.S_val[3] = 22; // off the ladder: unchanged
    c = 3;
    model::CalUvPerPixel(c);
    EXPECT_DOUBLE_EQ(ch.UvPerPixel, 50000);

    c = 51; // beyond the tables: unchanged, no read
    model::CalUvPerPixel(c);
    EXPECT_DOUBLE_EQ(ch.UvPerPixel, 50000);

    ch.S_val[4] = 30;
    // A nonzero start value makes the clearing visible: for a code off the ladder SetChannelScale
    // stores 0, where CalUvPerPixel keeps the old scale.
    ch.ChanScale[4] = 9;
    std::int16_t c16 = 4;
    model::SetChannelScale(c16);
    EXPECT_EQ(ch.ChanScale[4], 0);
    c16 = 200;
    model::SetChannelScale(c16); // nothing to change, nothing read
}

TEST_F(ChannelScale, PairCaptions) {
    ch.PairAttn = {1, 0};
    ch.PairDiv = {2, 7};
    model::ShowPairVdiv();
    EXPECT_EQ(ch.PairVdiv[0], "500mV/div");
    // The space belongs to the caption chosen by attenuation 0 with division 7; attenuation 1 with
    // division 4 reads "2V/div" though both have code 8.
    EXPECT_EQ(ch.PairVdiv[1], "2 V/div");
    EXPECT_EQ(ch.VdivCode, 6);
    EXPECT_EQ(ch.VdivCode2, 8);

    // A bad second channel copies the first channel's caption and code.
    ch.PairAttn = {1, 4};
    ch.PairDiv = {4, 0};
    model::ShowPairVdiv();
    EXPECT_EQ(ch.PairVdiv[0], "2V/div");
    // The caption without the space shows the copy took place, since the code of the second
    // channel was 8 before this call as well.
    EXPECT_EQ(ch.PairVdiv[1], "2V/div");
    EXPECT_EQ(ch.VdivCode, 8);
    EXPECT_EQ(ch.VdivCode2, 8);
}

// The caption is -(first / 2) - second - (third - fourth): 1024, 60, 5000 and 4000 give -512 - 60
// - 1000 = -1572. The odd 1025 must keep its half, and the last case needs eight digits, more than
// single precision reliably carries.
TEST(TriggerDelayCaption, IsWrittenInDoublePrecision) {
    EXPECT_EQ(model::TriggerDelayCaption(1024, 60, 5000, 4000), "-1572");
    EXPECT_EQ(model::TriggerDelayCaption(512, 28, 1000, 900), "-384");
    EXPECT_EQ(model::TriggerDelayCaption(1025, 0, 10, 10), "-512.5");
    EXPECT_EQ(model::TriggerDelayCaption(0, 0, 33554432, 512), "-33553920");
}

} // namespace
