// Front end: offset DAC codes, range steps, the front-end words and DAC chains the board gets.
#include "dsodriver/front_end.h"

#include "dsodriver/serial_frames.h"
#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;
using dso_test::DsoOpsTest;

// Checks front-end code at two levels. Offset codes and range steps are computed without a board
// and read from the state record or the returned step. The other tests attach a simulated board,
// open a context on it with OwnContext, and compare the words and DAC values the board received.
// The order there is fixed: Attach first, then OwnContext, then the record fields the call depends
// on. SetUp gives all tests of this fixture neutral gain corrections.
class FrontEnd : public DsoOpsTest {
  protected:
    void SetUp() override {
        // The records start zeroed, and a zero correction is not the neutral one, so all eight
        // entries of both sets are filled.
        for (int p = 0; p < 8; ++p) {
            st_[state::kLowGainCorrection + p] = kNoCorrection;
            st_[state::kHighGainCorrection + p] = kNoCorrection;
        }
    }
};

TEST_F(FrontEnd, OffsetCodeAcrossThePositions) {
    struct Case {
        int32_t position;
        int32_t calibration;
        int32_t lowCorrection;
        uint8_t calibrating;
        int32_t code;
    };
    // Relative to 32911 at position 128, a position step moves the code by about 90.28 and a
    // calibration unit by about 45.1. Position 28 is 100 steps down, 9028 codes, giving 23883; a
    // correction of 1100 stretches that to about 9931, giving 22980. Calibration 600 at position
    // 255 would reach about 71400, hence the clamp. The lower limit is 1, not 0.
    const Case cases[] = {
        {128, 0, 1000, 0, 32911},
        {0, 0, 1000, 0, 21356},
        {28, 0, 1000, 0, 23883},
        {228, 0, 1000, 0, 41939},
        {255, 0, 1000, 0, 44376},
        {128, 10, 1000, 0, 33362},
        {128, -10, 1000, 0, 32460},
        {28, 0, 1100, 0, 22980},
        {28, 0, 1100, 1, 23883},
        // Clamped at both ends.
        {255, 600, 1000, 0, 65535},
        {0, -600, 1000, 0, 1},
    };
    DsoContext ctx(usb_, st_, sh_);
    for (const Case& c : cases) {
        for (int code = 0; code < 8; ++code) {
            // Code 5 is pair 2, member 1, so it reads offset calibration element 10 and low-gain
            // correction element 6. The two tables use different strides, 8 and 4.
            const int pair = code / 2, member = code % 2;
            st_[state::kOffsetCal + pair + 8 * member] = c.calibration;
            st_[state::kLowGainCorrection + pair + 4 * member] = c.lowCorrection;
            // While this flag is set the gain correction is left out: the 1100 case then gives the
            // same 23883 as 1000.
            sh_[shadow::kRecalDue] = c.calibrating;
            SetChannelOffset(ctx, c.position, code);
            EXPECT_EQ(st_[OffsetDacElement(code)], c.code) << c.position << " code " << code;
        }
    }
}

TEST_F(FrontEnd, OffsetCodesAboveFifteenStoreNothing) {
    DsoContext ctx(usb_, st_, sh_);
    SetChannelOffset(ctx, 128, 16);
    SetChannelOffset(ctx, 128, -1);
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(st_[OffsetDacElement(p)], 0);
    // Codes 8..15 use the second calibration set on the same DAC elements.
    st_[state::kOffsetCal + 4] = 10;
    // Code 8 lands on the DAC element of code 0 but reads calibration element 4, so the 10 stored
    // there gives 32911 + 451 = 33362.
    SetChannelOffset(ctx, 128, 8);
    EXPECT_EQ(st_[OffsetDacElement(0)], 33362);
}

TEST(RangeSteps, ProbeAndCodeSelectAStep) {
    struct Case {
        int probe, code, step;
    };
    // -1 means that no step fits. The step is not the code itself: probe 3 with code 21 gives step
    // 8.
    for (const Case& c : {Case{0, 5, 5}, Case{1, 5, -1}, Case{0, 0, 0}, Case{3, 21, 8},
                          Case{2, 7, 0}, Case{4, 0, -1}, Case{-1, 0, -1}, Case{0, 6, -1}})
        EXPECT_EQ(FindRangeStep(c.probe, c.code), c.step) << c.probe << "/" << c.code;
    const RangeStep& s5 = RangeStepAt(5);
    EXPECT_EQ(s5.gainConstant, 397);
    EXPECT_EQ(s5.gainSelect, 6);
    EXPECT_TRUE(s5.attenuated);
}

TEST_F(FrontEnd, ChannelSettingsBecomeFrontEndWordsOnTheBoard) {
    Attach(sim::BoardConfigForModel(35));
    DsoContext ctx = OwnContext();
    sh_[shadow::kChannelCount] = 4;
    for (int k = 0; k < 8; ++k)
        sh_[shadow::kChannelMap + k] = static_cast<uint8_t>(k);
    // A marker value: channel 3 finds no step, so its reference code must still be 55 afterwards.
    st_[state::kReferenceCode + 3] = 55;
    const uint8_t sVal[8] = {5, 0, 9, 5, 0, 0, 0, 0};
    const uint8_t pAttn[8] = {0, 0, 1, 1, 0, 0, 0, 0};
    const uint8_t cpVal[8] = {1, 2, 0, 1, 0, 0, 0, 0};
    SetChannelGain(ctx, {sVal, pAttn, cpVal});
    ctx.Flush();
    EXPECT_EQ(board_->FrontEndWord(0), 0xA87E);
    EXPECT_EQ(board_->FrontEndWord(1), 0x220E);
    EXPECT_FALSE(board_->FrontEndWord(2).has_value()); // the second bank is not loaded
    EXPECT_EQ(st_[state::kReferenceCode + 0], 397);
    EXPECT_EQ(st_[state::kReferenceCode + 1], 201);
    EXPECT_EQ(st_[state::kReferenceCode + 2], 397);
    EXPECT_EQ(st_[state::kReferenceCode + 3], 55); // x10 at code 5 is in no step
    // The loaded bytes are the halves of the words above: relay 0xA8 is the high byte of 0xA87E,
    // gain 0x0E the low byte of 0x220E.
    EXPECT_EQ(sh_[shadow::kRelayLoaded], 0xA8);
    EXPECT_EQ(sh_[shadow::kGainLoaded + 1], 0x0E);

    // Unchanged bytes: only the bank selects go out.
    board_->ClearWrites();
    LoadFrontEnd(ctx);
    ctx.Flush();
    using W = sim::DsoBoard::Write;
    EXPECT_EQ(board_->Writes(), (std::vector<W>{{0x1A, 1}, {0x1A, 1}, {0x1A, 3}}));

    // One-channel mode sets gain bit 7 in place of bit 3; a pending calibration reloads all.
    sh_[shadow::kInterleave] = 1;
    sh_[shadow::kRecalDue] = 1;
    SetChannelGain(ctx, {sVal, pAttn, cpVal});
    ctx.Flush();
    // The gain byte goes from 0x7E to 0xF6, bit 3 cleared and bit 7 set, while the relay byte
    // stays 0xA8.
    EXPECT_EQ(board_->FrontEndWord(0), 0xA8F6);
}

TEST_F(FrontEnd, EightChannelBoardsLoadBothBanks) {
    Attach(sim::BoardConfigForModel(50));
    DsoContext ctx = OwnContext();
    for (int p = 0; p < 8; ++p) {
        // Different values per element make a swapped channel or bank show up.
        st_[OffsetDacElement(p)] = 30000 + p;
        st_[GainTrimElement(p)] = 18592 + p;
    }
    sh_[shadow::kChannelCount] = 8;
    LoadOffsetDacs(ctx);
    EXPECT_EQ(board_->DacChainLoads(0), 1);
    EXPECT_EQ(board_->DacChainLoads(1), 1);
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(board_->OffsetDac(p), 30000 + p) << p;
        EXPECT_EQ(board_->GainTrim(p), 18592 + p) << p;
    }
    // With four channels only the first chain loads again, so its count rises to 2 and the other
    // stays at 1.
    sh_[shadow::kChannelCount] = 4;
    LoadOffsetDacs(ctx);
    EXPECT_EQ(board_->DacChainLoads(0), 2);
    EXPECT_EQ(board_->DacChainLoads(1), 1);
    EXPECT_EQ(board_->Register(0x1A), 3);
}

TEST_F(FrontEnd, LevelDacOutputs) {
    Attach(sim::BoardConfigForModel(46));
    DsoContext ctx = OwnContext();
    LoadLevelDac(ctx, 0, 397, 2048);
    EXPECT_EQ(board_->LevelDacA(), 397);
    EXPECT_EQ(board_->LevelDacB(), 2048);
    // Beyond 12 bits the codes are clamped: the lowest threshold (code 4096) stays at the top.
    LoadLevelDac(ctx, 0, 0x1ABC, 4096);
    // 0x1ABC is 6844. Keeping just the low 12 bits would give 2748, and 4096 would become 0, the
    // opposite end of the range.
    EXPECT_EQ(board_->LevelDacA(), 4095);
    EXPECT_EQ(board_->LevelDacB(), 4095);
    LoadLevelDac(ctx, 0, -5, -4096);
    EXPECT_EQ(board_->LevelDacA(), 0);
    EXPECT_EQ(board_->LevelDacB(), 0);
}

} // namespace
