// Trigger-level preparation over small trigger programs: which levels count, the trigger channel
// and slope code by model, two-level hardware, the NOT flags, and values outside the tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/acquisition/trigger_levels.h"

namespace {

using acquisition::PrepareTriggerLevels;

class TriggerLevels : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        p.model.AnalogCount = 4;
        p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 512;
        std::fill(t.TrigBits.begin(), t.TrigBits.end(), 'X');
        // Old results, which every call rebuilds.
        std::fill(t.LvBits.begin(), t.LvBits.end(), '?');
        std::fill(t.LvEdgeEff.begin(), t.LvEdgeEff.end(), 7);
    }
    void TearDown() override { state::ResetProgram(); }

    // Level i names word w of source s with level value v and edge e.
    void Level(int i, int w, int s, int v, int e, int mode = 0) {
        t.trigseq[i] = w + 1;
        t.WordSrc[w] = s;
        t.WordLevel[s][w] = v;
        t.LvEdge[i] = e;
        t.LvMode[i] = mode;
    }
    std::string BitsRow(int i) const {
        return std::string(t.LvBits.begin() + i * 256, t.LvBits.begin() + i * 256 + 4);
    }

    state::ProgramState& p = state::Program();
    state::TriggerProgram& t = p.trigProgram;
};

TEST_F(TriggerLevels, NoUsedLevelStillRebuildsEveryRow) {
    Level(0, 0, 2, 90, 1, 1); // a Delay level with a word is not used
    p.trigger.TrigCh = 3;
    p.trigger.TrigLogic = 3;
    t.CurLevel = 9;
    t.LvVolt[0] = 55;
    PrepareTriggerLevels();
    EXPECT_EQ(p.trigger.TrigCh, 0);
    EXPECT_EQ(p.trigger.TrigLogic, 0);
    EXPECT_EQ(t.CurLevel, 0);
    EXPECT_EQ(t.LvVolt[0], 55);
    EXPECT_EQ(p.channels.TrigSlop[2], 0);
    EXPECT_TRUE(std::all_of(t.LvBits.begin(), t.LvBits.end(), [](auto c) { return c == 'X'; }));
    EXPECT_EQ(t.LvEdgeEff[0], 1); // the Delay level's own edge
    EXPECT_TRUE(std::all_of(t.LvEdgeEff.begin() + 1, t.LvEdgeEff.begin() + 512,
                            [](auto e) { return e == 0; }));
}

TEST_F(TriggerLevels, LastUsedLevelDecidesChannelAndLevel) {
    Level(0, 0, 1, 100, 0);
    Level(3, 5, 2, 120, 1);
    Level(7, 9, 3, 140, 0);
    Level(8, 10, 0, 60, 1, 1); // Delay after the last used level changes nothing
    PrepareTriggerLevels();
    EXPECT_EQ(t.CurLevel, 7);
    EXPECT_EQ(p.trigger.TrigCh, 3);
    EXPECT_EQ(t.LvVolt[0], 100);
    EXPECT_EQ(t.LvVolt[3], 120);
    EXPECT_EQ(t.LvVolt[7], 140);
    EXPECT_EQ(t.LvVolt[8], 0);
    EXPECT_EQ(p.channels.TrigSlop[1], 0);
    EXPECT_EQ(p.channels.TrigSlop[2], 1);
    EXPECT_EQ(p.channels.TrigSlop[0], 0);

    // Hardware with two trigger levels stops at level 1.
    p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 2;
    PrepareTriggerLevels();
    EXPECT_EQ(t.CurLevel, 1);
    EXPECT_EQ(p.trigger.TrigCh, 3);
}

TEST_F(TriggerLevels, SameSourceKeepsTheLaterEdge) {
    Level(0, 0, 2, 100, 1);
    Level(1, 1, 2, 100, 0);
    PrepareTriggerLevels();
    EXPECT_EQ(p.channels.TrigSlop[2], 0);
}

struct SourceCase {
    const char* name;
    std::uint8_t analogCount;
    int source;
    int edge;
    std::uint8_t trigLogic;
};

class TriggerSource : public TriggerLevels, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(TriggerSource, ChannelCodeOfTheSlopeByModel) {
    const SourceCase& c = GetParam();
    p.model.AnalogCount = c.analogCount;
    Level(4, 20, c.source, 77, c.edge);
    PrepareTriggerLevels();
    EXPECT_EQ(p.trigger.TrigCh, c.source);
    EXPECT_EQ(p.trigger.TrigLogic, c.trigLogic);
    // The slope is kept at the source's own code, un-inverted.
    EXPECT_EQ(p.channels.TrigSlop[c.source], c.edge);
    EXPECT_EQ(t.LvVolt[4], 77);
}

INSTANTIATE_TEST_SUITE_P(SourcesSlopesModels, TriggerSource,
                         ::testing::Values(SourceCase{"FourChannelsAnalog3", 4, 3, 1, 3},
                                           SourceCase{"FourChannelsLogic", 4, 4, 0, 36},
                                           SourceCase{"TwoChannelsAnalog1", 2, 1, 1, 1},
                                           SourceCase{"TwoChannelsSource2", 2, 2, 0, 36},
                                           SourceCase{"TwoChannelsSource3", 2, 3, 1, 36},
                                           SourceCase{"EightChannelsSecondBoard3", 8, 3, 0, 3},
                                           SourceCase{"EightChannelsSecondBoard4", 8, 4, 1, 36}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerLevels, NotFlagInvertsBitsAndEdgeOfItsOwnRow) {
    std::copy_n("1X0x", 4, t.TrigBits.begin() + 2 * 256);
    std::copy_n("1X0x", 4, t.TrigBits.begin() + 3 * 256);
    t.WordNot[2] = 1;
    Level(2, 3, 0, 100, 1);
    Level(3, 2, 0, 100, 1);
    PrepareTriggerLevels();
    EXPECT_EQ(BitsRow(2), "0X1x");
    EXPECT_EQ(BitsRow(3), "1X0x");
    EXPECT_EQ(t.LvEdgeEff[2], 0);
    EXPECT_EQ(t.LvEdgeEff[3], 1);
    EXPECT_EQ(p.channels.TrigSlop[0], 1);
}

TEST_F(TriggerLevels, ValuesOutsideTheTablesNeverReachTheLibraries) {
    // A word number past the table and a source past the level columns count as no word.
    t.trigseq[0] = 600;
    t.trigseq[1] = -4;
    Level(2, 6, 0, 0, 0);
    t.WordSrc[6] = 40;
    // A level value past the DAC's range is clamped; an edge other than 0 counts as 1.
    Level(5, 7, 1, 300, 9);
    Level(6, 8, 2, -20, 0);
    PrepareTriggerLevels();
    EXPECT_EQ(t.CurLevel, 6);
    EXPECT_EQ(t.LvVolt[5], 255);
    EXPECT_EQ(t.LvVolt[6], 0);
    EXPECT_EQ(t.LvEdgeEff[5], 1);
    EXPECT_EQ(p.channels.TrigSlop[1], 1);
    t.WordNot[5] = 1;
    PrepareTriggerLevels();
    EXPECT_EQ(t.LvEdgeEff[5], 0);
}

} // namespace
