// The FFT window's texts, level readouts, zoom geometry and source rows, without windows.
#include <gtest/gtest.h>

#include <string>

#include "app/model/readout_format.h"
#include "app/tools/fft_readouts.h"

namespace {

struct FreqCase {
    double f;
    int rateIdx;
    int depth;
    const char* text;
};

TEST(FftReadouts, FrequencyTextFollowsTheRateLadderAndDepth) {
    // The text keeps its decimal point with no digits after it and drops a leading zero, so 0
    // prints as ".KHz". Depth matters too: at rate index 10, 0.5 reads 500 KHz at depth 7 but 1
    // MHz at depth 8.
    const FreqCase cases[] = {
        {0.5, 10, 7, "500.KHz"}, {0.5, 35, 7, "500.mHz"}, {2.25, 5, 6, "2.25MHz"},
        {0.5, 20, 7, "500. Hz"}, {1.5, 33, 7, "1.5 Hz"},  {0.5, 10, 8, "1.MHz"},
        {0.3, 10, 9, "600.KHz"}, {0, 10, 7, ".KHz"},
    };
    for (const FreqCase& c : cases) {
        double f = c.f;
        EXPECT_EQ(tools::FFtFreqStr(f, c.rateIdx, c.depth), c.text) << c.f << " at " << c.rateIdx;
    }
}

TEST(FftReadouts, DbTextAndItsScaling) {
    const std::pair<double, const char*> cases[] = {
        {999.999, "999.999dBmV"},
        {-999.999, "-999.999dBmV"},
        {1000, "1.dBV"},
        {-1500, "-1.5dBV"},
        {1e6, ""},
        {0, ".dBmV"},
    };
    for (const auto& [x, text] : cases) {
        // DbmStr scales its argument in place, so it needs a copy; the failure message still
        // prints the table's own x.
        double v = x;
        EXPECT_EQ(tools::DbmStr(v), text) << x;
    }
    double v = 2500;
    tools::DbmStr(v);
    EXPECT_DOUBLE_EQ(v, 2.5); // scaled in place
}

TEST(FftReadouts, VoltageText) {
    // Thousands move the value up a unit, from mV to V to KV, and a value beyond the ladder, such
    // as 2e9, gives an empty text.
    EXPECT_EQ(views::CalStr(999.999), "999.999mV");
    EXPECT_EQ(views::CalStr(1000), "1. V");
    EXPECT_EQ(views::CalStr(-1500), "-1.5 V");
    EXPECT_EQ(views::CalStr(2.5e6), "2.5KV");
    EXPECT_EQ(views::CalStr(2e9), "");
    EXPECT_EQ(views::CalStr(0.5), ".5mV");
}

TEST(FftReadouts, LevelCursorsByGainType) {
    state::FftState f;
    f.FftLevelPos = {28, 228};
    f.FftOffset = {50, 50};
    f.FftDbPerPixel = 0.8;
    // Magnitude: (228 - y) x scale millivolts; H1 - H2 = (y2 - y1) x scale.
    auto mag = tools::FftLevelTexts(f, tools::kGainMagnitude, 2);
    EXPECT_EQ(mag[0], "400.mV");
    EXPECT_EQ(mag[1], ".mV");
    EXPECT_EQ(mag[2], "400.mV");
    // Power: (offset - y + 28) x dB per row.
    auto pow = tools::FftLevelTexts(f, tools::kGainPower, 2);
    // H1: (50 - 28 + 28) x 0.8 = 40. H2: (50 - 228 + 28) x 0.8 = -120. The third text is their
    // difference, 160.
    EXPECT_EQ(pow[0], "40.dBmV");
    EXPECT_EQ(pow[1], "-120.dBmV");
    EXPECT_EQ(pow[2], "160.dBmV");
    // Logarithm: 60 dB every 150 rows from row 253.
    f.FftLevelPos = {253, 103};
    auto log = tools::FftLevelTexts(f, tools::kGainLogarithm, 200);
    EXPECT_EQ(log[0], "1.mV"); // 1000 x 200 / 200000
    EXPECT_EQ(log[1], "1. V"); // 60 dB higher
    EXPECT_EQ(log[2], "-999.mV");
}

TEST(FftReadouts, ZoomKeepsAShortRecordAtItsStart) {
    state::FftState f;
    f.FftZoomIdx = 2; // "/5": 2250 bins on the screen
    f.FftStart = 300;
    tools::ApplyFftZoomGeometry(f, 1024);
    // 2250 bins fit on the screen but the record has 1024, so there is nothing to scroll and the
    // start of 300 is dropped.
    EXPECT_EQ(f.FftStart, 0);
    EXPECT_DOUBLE_EQ(f.FftZoom, 5);
    EXPECT_EQ(f.FftMarkWidth, 549); // 450 / 1024 x 250 x 5, rounded

    f.FftZoomIdx = 0;
    f.FftStart = 70000;
    tools::ApplyFftZoomGeometry(f, 65536);
    // At "/1" the screen takes 450 bins, so a start past the end is pulled back to 65085.
    EXPECT_EQ(f.FftStart, 65536 - 450 - 1);

    f.FftStart = 10;
    tools::ApplyFftZoomGeometry(f, 0); // no record yet: nothing is divided by zero
    EXPECT_EQ(f.FftStart, 0);
}

struct SourceCase {
    int analogCount;
    int source;
    bool exists;
    int row;
    bool math;
    int channel;
};

TEST(FftReadouts, SourceRowsByChannelCount) {
    // Analog rows start at 5, so source 6 of eight is row 11. Its channel code restarts after four
    // channels and is 2 again. With two channels, sources 2 and 3 are the math rows 9 and 10.
    const SourceCase cases[] = {
        {2, 0, true, 5, false, 0},  {2, 1, true, 6, false, 1},  {2, 2, true, 9, true, 2},
        {2, 3, true, 10, true, 3},  {2, 4, false, 0, false, 0}, {4, 3, true, 8, false, 3},
        {4, 4, false, 0, false, 0}, {8, 6, true, 11, false, 2}, {8, 7, true, 12, false, 3},
        {8, 8, false, 0, false, 0},
    };
    for (const SourceCase& c : cases) {
        // The table holds int because a uint8_t would be streamed into the failure message as a
        // character, not a number.
        const auto s = tools::FftSourceFor(static_cast<std::uint8_t>(c.analogCount),
                                           static_cast<std::uint8_t>(c.source));
        ASSERT_EQ(s.has_value(), c.exists) << c.analogCount << "/" << c.source;
        if (s) {
            EXPECT_EQ(s->row, c.row);
            EXPECT_EQ(s->mathRow, c.math);
            EXPECT_EQ(s->channelCode, c.channel);
        }
    }
}

} // namespace
