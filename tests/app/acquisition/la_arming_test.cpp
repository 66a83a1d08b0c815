// Arming the logic analyzer: clock code and channel mode from the sample clock, the edge flag of
// the trigger program, the pod levels, and what the simulated boards receive.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/acquisition/la_arming.h"
#include "app/acquisition/trigger_levels.h"
#include "tests/app/acquisition/la_board_fixture.h"

namespace acq_test {
namespace {

using acquisition::LaClockFor;

struct ClockCase {
    const char* name;
    std::uint8_t rateIdx;
    std::uint8_t mode32ch;
    std::int32_t onechannel;
    std::uint8_t previousMode;
    std::uint8_t clockCode;
    std::uint8_t channelMode;
};

class LaClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(LaClock, CodeAndChannelModeFromTheSampleClock) {
    const ClockCase& c = GetParam();
    const acquisition::LaClock r = LaClockFor(c.rateIdx, c.mode32ch, c.onechannel, c.previousMode);
    EXPECT_EQ(r.clockCode, c.clockCode);
    EXPECT_EQ(r.channelMode, c.channelMode);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, LaClock,
    ::testing::Values(ClockCase{"Rate5", 5, 0, 0, 0, 0, 1}, ClockCase{"Rate8", 8, 0, 0, 0, 1, 1},
                      ClockCase{"Rate9SkipsCode2", 9, 0, 0, 0, 1, 1},
                      ClockCase{"Rate9OneChannel", 9, 0, 1, 0, 2, 2},
                      ClockCase{"ThirtyTwoAtRate8", 8, 1, 0, 1, 3, 0},
                      ClockCase{"ThirtyTwoAtRate12", 12, 1, 0, 1, 6, 0},
                      ClockCase{"ThirtyTwoAtRate20", 20, 1, 0, 1, 13, 0},
                      ClockCase{"OneChannelComesLast", 8, 1, 1, 0, 3, 2},
                      ClockCase{"OtherChoiceKeepsModeAtSlowRates", 5, 2, 0, 2, 0, 2},
                      ClockCase{"OtherChoiceFastRate", 10, 2, 0, 0, 3, 1},
                      ClockCase{"Rate41", 41, 0, 0, 0, 34, 1},
                      ClockCase{"PastTheTableIsClamped", 200, 0, 0, 0, 34, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaEdgeFlag, LastEventLevelWithAWordDecides) {
    state::ResetProgram();
    state::TriggerProgram& t = state::Program().trigProgram;
    EXPECT_EQ(acquisition::LaEdgeFlag(t, 1), 1); // no such level: the old flag stays
    EXPECT_EQ(acquisition::LaEdgeFlag(t, 0), 0);
    t.trigseq[0] = 1;
    t.LvEdge[0] = 1;
    t.trigseq[4] = 2; // a later Delay level
    t.LvMode[4] = 1;
    t.LvEdge[4] = 0;
    t.LvEdge[6] = 0; // a later Event level without a word
    EXPECT_EQ(acquisition::LaEdgeFlag(t, 1), 0);
    t.trigseq[9] = 3;
    t.LvEdge[9] = 0;
    EXPECT_EQ(acquisition::LaEdgeFlag(t, 0), 1);
    state::ResetProgram();
}

class LaArming : public LaBoardTest {};

TEST_F(LaArming, PreparesRecordsForTheLibrary) {
    p.timebase.RateIdx = 9;
    p.model.Mode32ch = 0;
    p.acquisition.onechannel = 1;
    p.acquisition.ClockSrc = 6;
    p.acquisition.RecLen = 16384;
    p.acquisition.Depth = 8;
    p.driver.LaCapFlags[state::kCapEdgeFlag] = 1;
    p.trigger.v_tshd[0] = 80;
    p.trigger.v_tshd[31] = 60;
    p.trigger.v_tshd[32] = 70;
    p.trigger.v_tshd[33] = 700; // past the DAC: clamped
    p.trigger.v_tshd[3] = -5;
    p.driver.pPodMode[1] = 0; // a pattern pod keeps its level
    p.driver.pPodMode[2] = 1;
    acquisition::PrepareLaCapture(p);
    const state::DriverParams& d = p.driver;
    EXPECT_EQ(d.LaStatus[laj818::kStaChannelMode], 2);
    EXPECT_EQ(std::vector<int>(d.LaCapFlags.begin(), d.LaCapFlags.end()),
              (std::vector<int>{2, 6, 1, 4, 4, 1, 1}));
    EXPECT_EQ(std::vector<int>(d.LaRecLen.begin(), d.LaRecLen.begin() + 5),
              (std::vector<int>{16384, 16384, 16384, 16384, 0}));
    EXPECT_EQ(d.PodLevel[0], 80);
    EXPECT_EQ(d.PodLevel[3], 0);
    EXPECT_EQ(d.PodLevel[31], 60);
    EXPECT_EQ(d.PodLevel[32], 100);
    EXPECT_EQ(d.PodLevel[33], 511);
    p.acquisition.Depth = 7;
    acquisition::PrepareLaCapture(p);
    EXPECT_EQ(p.driver.LaCapFlags[state::kCapDeepRecord], 0);
}

TEST_F(LaArming, BoardsReceiveLevelsTriggerProgramAndCounts) {
    Detect({{0, 3}});
    p.timebase.RateIdx = 5;
    p.model.Mode32ch = 1;
    p.acquisition.RecLen = 8192;
    p.trigger.v_tshd[0] = 98;
    p.trigger.v_tshd[1] = 60;
    p.trigger.v_tshd[2] = 40;
    state::TriggerProgram& t = p.trigProgram;
    std::fill(t.TrigBits.begin(), t.TrigBits.end(), 'X');
    // Level 0: word 0 with lane 0 "1" under a NOT flag, so the boards see lane 0 = 0; its edge
    // was changed after the last level preparation.
    t.TrigBits[0] = '1';
    t.WordNot[0] = 1;
    t.trigseq[0] = 1;
    t.LvEdge[0] = 0;
    t.LvCount[0] = 0;   // below the range: 1
    t.LvEdgeEff[0] = 0; // stale
    // Level 1: word 1, lane 1 "0", a count past the range: 4095.
    t.TrigBits[256 + 1] = '0';
    t.trigseq[1] = 2;
    t.LvEdge[1] = 1;
    t.LvCount[1] = 5000;
    t.LvEdgeEff[1] = 0; // stale as well
    acquisition::StartLaCapture(p);

    // Fourth DAC 100 (an analyzer pod), thresholds from the pod window.
    const std::vector<sim::LaDacWrite> dac{{0x01, {0x08, 0x98, 16, 0x32, 0x32}},
                                           {0x01, {0x08, 0x98, 18, 0x31, 0x31}},
                                           {0x01, {0x08, 0x98, 20, 0x1E, 0x1E}},
                                           {0x01, {0x08, 0x98, 22, 0x14, 0x14}}};
    EXPECT_EQ(board_->DacWrites(), dac);
    const sim::LaTriggerMemory& memory = board_->TriggerMemory(0);
    ASSERT_EQ(memory.value.size(), 2u);
    ASSERT_EQ(memory.care.size(), 2u);
    EXPECT_EQ(memory.value[0], (sim::LaWord{0, 0, 0, 0}));
    EXPECT_EQ(memory.care[0], (sim::LaWord{0, 0, 0, 0x01}));
    EXPECT_EQ(memory.value[1], (sim::LaWord{0, 0, 0, 0}));
    EXPECT_EQ(memory.care[1], (sim::LaWord{0, 0, 0, 0x02}));
    ASSERT_EQ(memory.steps.size(), 2u);
    // Byte A carries the effective edge (edge 0 under NOT: 1; edge 1 without NOT: 1), both
    // rebuilt from the levels' edges; bytes C and D minus the count.
    EXPECT_EQ(memory.steps[0][0] & 0x20, 0x20);
    EXPECT_EQ(memory.steps[0][3], 0xFF);
    EXPECT_EQ(memory.steps[0][2], 0xFF);
    EXPECT_EQ(memory.steps[1][0] & 0x20, 0x20);
    EXPECT_EQ(memory.steps[1][2], 0xF0);
    EXPECT_EQ(memory.steps[1][3], 0x01);
    // The record keeps what the user typed.
    EXPECT_EQ(t.LvCount[1], 5000);
    // 32 channels at rate index 5: clock code 0.
    EXPECT_EQ(board_->WritesTo(1).front(), 0xC0);
}

TEST_F(LaArming, NothingGoesOutWithoutACaptureBuffer) {
    Detect({{0, 3}});
    p.data = state::DataBuffer{};
    acquisition::StartLaCapture(p);
    EXPECT_TRUE(bridge_->Log().empty());
    // The records are prepared all the same.
    EXPECT_EQ(p.driver.LaCapFlags[state::kCapOptionB], 4);
}

} // namespace
} // namespace acq_test
