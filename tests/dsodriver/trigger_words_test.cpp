// Trigger source bits, the trigger memory a small program downloads, and the delay counter.
#include "dsodriver/trigger_words.h"

#include <string>
#include <vector>

#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;
using dso_test::DsoOpsTest;

// A sequencer program of 512 levels, all "no word" unless set.
struct Program {
    std::vector<char> conditions = std::vector<char>(kSequencerLevels * kTriggerWordLength, 'X');
    std::vector<int32_t> source = std::vector<int32_t>(kSequencerLevels, kSourceNone);
    std::vector<int32_t> mode = std::vector<int32_t>(kSequencerLevels, 0);
    std::vector<int32_t> count = std::vector<int32_t>(kSequencerLevels, 1);
    std::vector<int32_t> unit = std::vector<int32_t>(kSequencerLevels, 0);
    std::vector<int32_t> elseFlag = std::vector<int32_t>(kSequencerLevels, 0);
    std::vector<int32_t> edge = std::vector<int32_t>(kSequencerLevels, 0);
    std::vector<int32_t> level = std::vector<int32_t>(kSequencerLevels, 0);

    void SetWord(std::size_t l, const std::string& text) {
        std::copy(text.begin(), text.end(), conditions.begin() + l * kTriggerWordLength);
    }
    SequencerLevels Levels() const {
        return {conditions.data(), source.data(),   mode.data(), count.data(),
                unit.data(),       elseFlag.data(), edge.data(), level.data()};
    }
};

TEST_F(DsoOpsTest, SmallProgramFillsTheTriggerMemory) {
    Attach(sim::BoardConfigForModel(35));
    DsoContext ctx = OwnContext();
    Program p;
    // Level 0: logic word 10XX0X1X, five events, edge inverted.
    p.source[0] = kSourceLogic;
    p.SetWord(0, "10XX0X1X");
    p.count[0] = 5;
    p.unit[0] = 2;
    p.edge[0] = 1;
    // Level 1: no word: skipped.
    // Level 2: analog channel 1 above 0x80 for longer than 4095 units, else back to level 0.
    p.source[2] = 1;
    p.level[2] = 0x180;
    p.mode[2] = 3;
    p.count[2] = 4095;
    p.unit[2] = 24;
    p.elseFlag[2] = 1;
    // Level 3: a delay with no word is downloaded.
    p.mode[3] = kLevelModeDelay;
    // Level 4: the logic source with an all-X word is skipped.
    p.source[4] = kSourceLogic;

    EXPECT_EQ(SetTriggerWords(ctx, 35, p.Levels(), 3), 1);
    ctx.Flush();
    const std::vector<std::array<uint8_t, 4>> expected{
        {0x41, 0xFB, 0xC4, 0x34}, {0x80, 0x01, 0x90, 0xC7}, {0x00, 0xFF, 0x8F, 0x94}};
    EXPECT_EQ(board_->TriggerMemory(), expected);
    // Trigger source 3 sets 0x60 in the first control shadow and 0x40 in the others.
    EXPECT_EQ(sh_[shadow::kControl] & 0xE0, 0x60);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(sh_[shadow::kControl + i] & 0xE0, 0x40);
    EXPECT_EQ(board_->Register(0xA8) & 0x04, 0); // download window closed
}

TEST(TriggerWord, SourceCodesPerModelAndMode) {
    Program p;
    p.source[0] = 0;
    p.level[0] = 0x30;
    p.source[1] = 2;
    p.SetWord(1, "1");
    // One-channel mode writes source 0 as 1.
    EXPECT_EQ(BuildTriggerWord(p.Levels(), 0, true, false).bytes[3] & 0x1C, 1 << 2);
    EXPECT_EQ(BuildTriggerWord(p.Levels(), 0, false, false).bytes[3] & 0x1C, 0);
    // Source 2 on a two-channel model is the logic word.
    const TriggerWord w = BuildTriggerWord(p.Levels(), 1, false, true);
    EXPECT_TRUE(w.downloaded);
    EXPECT_EQ(w.bytes[0], 0x01);
    EXPECT_EQ(w.bytes[3] & 0x1C, 0x10);
    // Count 1: 0 - 1 in twelve bits.
    EXPECT_EQ(BuildTriggerWord(p.Levels(), 0, false, false).bytes[1], 0xFF);
    EXPECT_EQ(BuildTriggerWord(p.Levels(), 0, false, false).bytes[2] & 0x0F, 0x0F);
}

TEST_F(DsoOpsTest, TriggerDelayBitStream) {
    Attach(sim::BoardConfigForModel(34));
    DsoContext ctx = OwnContext();
    struct Case {
        int model, rateIdx;
        int32_t position;
        int depth;
        uint8_t oneChannel;
        uint32_t bits;
    };
    const Case cases[] = {
        {34, 0, 1000, 6, 0, 0xFFF1C}, // 1000 / 40 = 25, (25 + 90) / 2 = 57, count 28
        {34, 12, 0, 6, 0, 0xFFF16},   // real time: (0 + 90) / 2 / 2 = 22
        {27, 12, 0, 6, 0, 0xFFE2D},   // no instrument: base -512, undivided 45
        {38, 12, 0, 7, 0, 0xFF016},   // depth 7 shifts the base by 4
        {44, 12, 100, 9, 0, 0x0002F}, // depth 9 on 44 shifts by 12: the base leaves 20 bits
        {38, 12, 200, 6, 1, 0xFFF34}, // one channel: 200 / 2 = 100, (100 + 110) / 2 / 2 = 52
        {38, 6, 200, 6, 1, 0xFFF28},  // family B one channel at 6: / 2 after halving
    };
    for (const Case& c : cases) {
        sh_[shadow::kInterleave] = c.oneChannel;
        const int before = board_->TriggerDelayClocks();
        LoadTriggerDelay(ctx, c.model, c.rateIdx, c.position, c.depth);
        ctx.Flush();
        EXPECT_EQ(board_->TriggerDelayClocks() - before, 20) << c.model << " " << c.position;
        EXPECT_EQ(board_->TriggerDelay(), c.bits) << c.model << " " << c.position;
    }
    sh_[shadow::kInterleave] = 0;
    LoadTriggerDelay(ctx, 38, 12, 0, 8);
    ctx.Flush();
    EXPECT_EQ(sh_[shadow::kClock] & 1, 1);
    EXPECT_EQ(sh_[shadow::kTrigControl + 2] & 0x10, 0x10);
    EXPECT_EQ(board_->Register(0xAC) & 1, 1);
    // The trigger stays armed after the load (bit 7 set, bit 1 clear).
    EXPECT_EQ(board_->Register(0xA9) & 0x82, 0x80);
}

} // namespace
