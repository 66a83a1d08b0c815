// What the Parameters window computes without its controls, as tables.

#include <gtest/gtest.h>

#include "app/model/state/channel_settings.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/channel_rules.h"
#include "app/setup/timebase_rules.h"

namespace {

// Checks the rules behind the Parameters window by calling them directly, with no window or
// controls. Most tests walk a table of inputs and expected results, and they share no state, so
// their order does not matter. The scale-code rule works in place, turning the probe and
// volts-per-division positions in a settings record into codes and captions. The other rules take
// plain numbers or flags and return their answer.
TEST(ScaleCodes, ProbeAndVoltsDivGiveTheLadderPlaceAndCaption) {
    struct Case {
        int probe, div;
        int code;
        const char* caption;
    };
    // The rows fit 4 * probe + div, with 1 added from div 6 on: probe 1 and div 3 give 7, while
    // probe 2 and div 6 give 8 + 6 + 1 = 15.
    const Case cases[] = {
        {0, 0, 0, "10mV/div"},  {0, 8, 9, "4 V/div"},    {1, 3, 7, "1 V/div"},
        {1, 4, 8, "2V/div"},    {1, 2, 6, "500mV/div"},  {2, 6, 15, "100V/div"},
        {3, 5, 17, "400V/div"}, {3, 6, 19, "1000V/div"}, {3, 8, 21, "4000V/div"},
        {0, 3, 3, "100mV/div"},
    };
    for (const Case& c : cases) {
        state::ChannelSettings ch{};
        for (int k = 0; k < state::kAnalogChannels; ++k) {
            ch.P_attn[k] = static_cast<std::uint8_t>(c.probe);
            ch.Div[k] = static_cast<std::uint8_t>(c.div);
        }
        setup::RefreshScaleCodes(ch);
        for (int k = 0; k < state::kAnalogChannels; ++k) {
            EXPECT_EQ(ch.S_val[k], c.code) << c.probe << "," << c.div << " channel " << k;
            EXPECT_EQ(ch.VdivText[k], c.caption) << c.probe << "," << c.div;
        }
    }
}

// Code 18 is a gap in the ladder: with probe 3 the code steps from 17 at div 5 straight to 19 at
// div 6. The loops cover the full range of both lists.
TEST(ScaleCodes, NoCombinationGivesCode18) {
    for (int probe = 0; probe <= 3; ++probe) {
        for (int div = 0; div <= 8; ++div) {
            state::ChannelSettings ch{};
            ch.P_attn[0] = static_cast<std::uint8_t>(probe);
            ch.Div[0] = static_cast<std::uint8_t>(div);
            setup::RefreshScaleCodes(ch);
            EXPECT_NE(ch.S_val[0], 18) << probe << "," << div;
        }
    }
}

// A channel with an index off its lists (from a settings file) keeps its own code and caption,
// and does not take those of the channel looked up before it.
TEST(ScaleCodes, AnIndexOffTheListKeepsTheChannelsOwnValues) {
    state::ChannelSettings ch{};
    ch.P_attn[2] = 1;
    ch.Div[2] = 3; // 1 V/div, code 7
    // Probe 4 is one past the last valid position, as div 9 is for channel 5 below, so either
    // index alone is enough to make the lookup leave a channel untouched.
    ch.P_attn[3] = 4;
    ch.Div[3] = 0;
    ch.S_val[3] = 12;
    ch.VdivText[3] = "kept";
    ch.P_attn[5] = 0;
    ch.Div[5] = 9;
    ch.S_val[5] = 13;
    setup::RefreshScaleCodes(ch);
    EXPECT_EQ(ch.S_val[2], 7);
    EXPECT_EQ(ch.S_val[3], 12);
    EXPECT_EQ(ch.VdivText[3], "kept");
    EXPECT_EQ(ch.S_val[5], 13);
    EXPECT_EQ(ch.S_val[8], 0); // beyond the analog channels nothing is written
}

// The channel is twice the pair plus the side, so pair 3, side 1 gives 7. Side 2 of pair 1 has to
// be refused, because the same sum would give 4, which belongs to pair 2.
TEST(PairChannels, PairsNameTheirTwoChannelsAndNothingElse) {
    EXPECT_EQ(setup::PairChannel(0, 0), 0);
    EXPECT_EQ(setup::PairChannel(0, 1), 1);
    EXPECT_EQ(setup::PairChannel(2, 0), 4);
    EXPECT_EQ(setup::PairChannel(3, 1), 7);
    EXPECT_EQ(setup::PairChannel(4, 0), std::nullopt);
    EXPECT_EQ(setup::PairChannel(-1, 1), std::nullopt);
    EXPECT_EQ(setup::PairChannel(1, 2), std::nullopt);
}

TEST(RateIndex, NoSelectionCountsAsElevenAndTheBarCuts) {
    struct Case {
        int listIndex, barMax, stored;
    };
    // The missing selection becomes 11 before the cut, so a bar that ends at 8 stores 8. A bar
    // maximum of -1 stores 0, so the result does not go negative.
    const Case cases[] = {{4, 31, 4},   {-1, 31, 11}, {-1, 8, 8},
                          {20, 12, 12}, {0, 0, 0},    {5, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(setup::StoredRateIndex(c.listIndex, c.barMax), c.stored)
            << c.listIndex << " " << c.barMax;
    }
}

TEST(FftPoints, ShortRecordsCapThePoints) {
    struct Case {
        int depth, points, capped;
    };
    // Depth 0 caps at 2 and depth 1 at 5, while depths 2 and 3 let 8 through. The cap only lowers:
    // 1 point at depth 0 stays 1.
    const Case cases[] = {{0, 8, 2}, {1, 8, 5}, {2, 8, 8}, {3, 8, 8}, {0, 2, 2},
                          {0, 1, 1}, {1, 5, 5}, {1, 6, 5}, {0, 3, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(setup::CappedFftPoints(c.depth, c.points), c.capped)
            << c.depth << "," << c.points;
    }
}

// Odd items drop by one and even items stay. No selection, -1, passes through unchanged.
TEST(OneChannelSource, SecondChannelsOfPairsGiveTheirFirst) {
    const int expected[] = {0, 0, 2, 2, 4, -1};
    const int items[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(setup::OneChannelSource(items[i]), expected[i]) << items[i];
    }
}

TEST(PairedTraceBoxes, ShownByChannelCount) {
    struct Case {
        int analog;
        bool box1, box3, box5, box7;
    };
    // A box appears once the channel count exceeds its number: with 4 channels boxes 1 and 3 show,
    // and 5 and 7 do not.
    const Case cases[] = {
        {2, true, false, false, false}, {4, true, true, false, false}, {8, true, true, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(setup::PairedTraceBoxShown(1, c.analog), c.box1) << c.analog;
        EXPECT_EQ(setup::PairedTraceBoxShown(3, c.analog), c.box3) << c.analog;
        EXPECT_EQ(setup::PairedTraceBoxShown(5, c.analog), c.box5) << c.analog;
        EXPECT_EQ(setup::PairedTraceBoxShown(7, c.analog), c.box7) << c.analog;
    }
    EXPECT_FALSE(setup::PairedTraceBoxShown(2, 8)); // not a paired box
}

// The range step: a threshold range for the logic source, widened by the second bank and by
// the expansion; the strip's bar keeps 0..500 for an analog source even with the expansion.
TEST(LevelBarRanges, ByTheSourceTheBankAndTheExpansion) {
    struct Case {
        bool logic, secondBank, expansion;
        int stripMin, stripMax, threshold0, threshold1;
    };
    // Without the expansion the logic source reaches 160, or 166 with the second bank. With it the
    // limit is 391 whatever the bank, and both thresholds get that range even for an analog
    // source. The second bank alone changes nothing for an analog source.
    const Case cases[] = {
        {false, false, false, 0, 500, 0, 0},   {true, false, false, 1, 160, 160, 0},
        {true, true, false, 1, 166, 166, 0},   {false, true, false, 0, 500, 0, 0},
        {true, false, true, 1, 391, 391, 391}, {false, false, true, 0, 500, 391, 391},
        {true, true, true, 1, 391, 391, 391},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.logic << c.secondBank << c.expansion);
        const setup::LevelBarRanges r =
            setup::LevelBarRangesFor(c.logic, c.secondBank, c.expansion);
        EXPECT_EQ(r.levelMax, 500);
        EXPECT_EQ(r.stripMin, c.stripMin);
        EXPECT_EQ(r.stripMax, c.stripMax);
        EXPECT_EQ(r.thresholdMax[0], c.threshold0);
        EXPECT_EQ(r.thresholdMax[1], c.threshold1);
    }
}

} // namespace
