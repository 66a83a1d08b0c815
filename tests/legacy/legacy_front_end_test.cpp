// Front end, offsets, DACs and trigger words of the older driver, decoded by the simulated board.
#include <array>

#include "render/legacy/front_end.h"
#include "render/legacy/trigger.h"
#include "tests/legacy/legacy_fixture.h"

namespace {

using legacy_test::LegacyOpsTest;
using namespace outr5::legacy;
namespace state = outr5::legacy::state;
namespace shadow = outr5::legacy::shadow;

TEST(LegacyLadder, StepsFollowProbeAndCode) {
    struct Case {
        int probe, code;
        bool found;
        uint8_t gainSelect;
        bool attenuated;
        uint8_t rangeCode;
        int32_t divisor, base;
    };
    // Probe 1 with code 5 reaches the same range code 50 and base 583 that probe 0 reaches with
    // code 2 in the offset test below. The last three cases have no step for their probe, so their
    // remaining columns are mere fillers.
    for (const Case& c :
         {Case{1, 5, true, 4, false, 50, 153, 583}, Case{0, 0, true, 3, false, 10, 306, 291},
          Case{0, 1, true, 1, false, 20, 306, 291}, Case{3, 16, true, 0, true, 0, 306, 1166},
          Case{0, 8, false, 0, false, 0, 0, 0}, Case{1, 2, false, 0, false, 0, 0, 0},
          Case{4, 12, false, 0, false, 0, 0, 0}}) {
        const LadderStep* step = FindLadderStep(c.probe, c.code);
        ASSERT_EQ(step != nullptr, c.found) << c.probe << "/" << c.code;
        // A case without a step ends here; its pointer is null and must not be read.
        if (!step)
            continue;
        EXPECT_EQ(step->gainSelect, c.gainSelect);
        EXPECT_EQ(step->attenuated, c.attenuated);
        EXPECT_EQ(step->rangeCode, c.rangeCode);
        EXPECT_EQ(step->divisor, c.divisor);
        EXPECT_EQ(step->base, c.base);
    }
}

class LegacyOps : public LegacyOpsTest {
  protected:
    void SetUp() override {
        // These tests do not run detection, which would fill the channel map. Left zeroed, the map
        // would send all eight channels to channel 0.
        Attach({0xE, 1});
        for (std::size_t k = 0; k < 8; ++k)
            Sh()[shadow::kChannelMap + k] = static_cast<uint8_t>(k);
    }
    std::array<uint8_t, 8> codes_{};
    std::array<uint8_t, 8> probes_{};
    std::array<uint8_t, 8> couplings_{};
    // The settings point into the fixture's arrays, so a test edits codes_ or couplings_ and calls
    // again. The arrays must outlive the call that uses them.
    ChannelSettings Settings() { return {codes_.data(), probes_.data(), couplings_.data()}; }
};

TEST_F(LegacyOps, ChannelOffsetAtTheCentreGivesTheStepBase) {
    Context ctx = OwnContext();
    struct Case {
        uint8_t code;
        int32_t base;
        uint8_t range;
    };
    // Position 0 with a zero calibration adds nothing, so the element holds the bare base of the
    // step.
    for (const Case& c : {Case{0, 291, 10}, Case{2, 583, 50}, Case{4, 1166, 0}}) {
        codes_[0] = c.code;
        SetChannelOffset(ctx, Settings(), 0, 0);
        EXPECT_EQ(st_[113], c.base) << int(c.code);
        EXPECT_EQ(Sh()[shadow::kRangeCode], c.range);
    }
    // Position 10 at ladder step 0, x = 20 x 102 / 306 = 6, below the base; a calibration of -40
    // turns v negative: x = 20 x 102 / 306, added to the base.
    codes_[0] = 0;
    // 2040 / 306 truncates to 6, so the two positions give 285 and 297, mirrored about the base
    // 291.
    SetChannelOffset(ctx, Settings(), 10, 0);
    EXPECT_EQ(st_[113], 291 - 6);
    st_[state::kOffsetCal] = -40;
    SetChannelOffset(ctx, Settings(), 10, 0);
    EXPECT_EQ(st_[113], 291 + 6);
    // Code 5 lands in element 119; a code with no ladder step leaves the element as it was.
    codes_[5] = 0;
    // Elements do not follow channel order: channel 0 uses 113, channel 1 uses 117 and channel 5
    // uses 119.
    SetChannelOffset(ctx, Settings(), 0, 5);
    EXPECT_EQ(st_[119], 291);
    // 1234 marks the element, so that a write for the unknown code 9 would show.
    st_[117] = 1234;
    codes_[1] = 9;
    SetChannelOffset(ctx, Settings(), 0, 1);
    EXPECT_EQ(st_[117], 1234);
}

TEST_F(LegacyOps, FrontEndLoadShiftsOnlyChangedPairs) {
    Context ctx = OwnContext();
    codes_ = {0, 6, 0, 0, 0, 0, 0, 0}; // channel 1: step 6, attenuated, gain select 2
    couplings_[0] = 1;                 // DC
    SetChannelGain(ctx, Settings());
    // Pair 0: relay DC + direct (first), attenuated (second); gain 3 | 2 << 4 | normal.
    EXPECT_EQ(board_->FrontEndWord(0), 0xC42Bu);
    EXPECT_EQ(Sh()[shadow::kRelayLoaded], 0xC4);
    EXPECT_EQ(Sh()[shadow::kGainLoaded], 0x2B);
    // Loading identical settings again must not clock a single bit, so the count stays where it
    // was.
    const int bits = board_->FrontEndBits();
    SetChannelGain(ctx, Settings());
    EXPECT_EQ(board_->FrontEndBits(), bits);
}

TEST_F(LegacyOps, OffsetDacWordsClampAtTwelveBits) {
    Context ctx = OwnContext();
    st_[113] = 300;
    st_[117] = 5000;
    const uint8_t thresholds[4] = {40, 250, 0, 0};
    LoadOffsetDacs(ctx, 34, thresholds);
    // The words are queued until this flush, so the board's view can be read only afterwards.
    ctx.Usb().UsbFlushQueue();
    // 40 gives 163800 / 80 = 2047 and 250 gives 12796. The record keeps the unclamped 12796, while
    // the word sent to the DAC stops at 4095, as does the offset code 5000.
    EXPECT_EQ(st_[state::kThresholdCode], 40 * 4095 / 80);
    EXPECT_EQ(st_[state::kThresholdCode + 1], 250 * 4095 / 80);
    // Model 34 has one board: its threshold and the offset codes of elements 113 and 117.
    EXPECT_EQ(board_->DacWords(0), (std::vector<uint16_t>{2047, 300, 4095}));
    EXPECT_TRUE(board_->DacWords(1).empty());
    // Model 29 has a second board, which takes the second threshold, clamped to 4095, and its own
    // offset elements, still zero here.
    LoadOffsetDacs(ctx, 29, thresholds);
    ctx.Usb().UsbFlushQueue();
    EXPECT_EQ(board_->DacWords(1), (std::vector<uint16_t>{4095, 0, 0}));
}

uint32_t Collect(const std::vector<std::array<uint8_t, 4>>& bits, std::size_t from,
                 std::size_t count, int bank) {
    // Bits arrive highest first, so 1, 0, 1 on a bank gives 5. Indexing is unchecked, which is why
    // callers assert the number of clocked bits beforehand.
    uint32_t word = 0;
    for (std::size_t i = from; i < from + count; ++i)
        word = word << 1 | bits[i][static_cast<std::size_t>(bank)];
    return word;
}

TEST_F(LegacyOps, TriggerDelayWords) {
    struct Case {
        int32_t model, rateIdx, depth, count;
        bool oneChannel;
        uint32_t word;
    };
    // The expected words are the low 15 bits of the result: 17 | -256 is 0xFF11 in 16 bits and
    // leaves 0x7F11, and 13 | -2048 is 0xF80D and leaves 0x780D.
    for (const Case& c :
         {// 800 / 80 + 60 = 70, / 4 = 17, OR -256.
          Case{27, 0, 6, 800, false, 0x7F11},
          // 1000 + 60 = 1060, / 16 = 66, / 2 = 33, depth 9: base 0.
          Case{34, 12, 9, 1000, false, 0x0021},
          // 2 x 1000 / 200 + 60 = 70, / 4 / 2 = 8, -256 at depth 6 on G2.
          Case{42, 0, 6, 1000, false, 0x7F08},
          // one-channel: 4000 / 2 / 100 + 90 = 110, / 8 = 13; depth 7 on G2: -256 x 8.
          Case{42, 0, 7, 1000, true, 0x780D}}) {
        Context ctx = OwnContext();
        Sh()[shadow::kOneChannel] = c.oneChannel ? 1 : 0;
        board_->ClearClockedBits();
        LoadTriggerDelay(ctx, c.model, c.rateIdx, c.count, c.depth);
        ctx.Usb().UsbFlushQueue();
        ASSERT_EQ(board_->ClockedBits().size(), 15u);
        EXPECT_EQ(Collect(board_->ClockedBits(), 0, 15, 0), c.word) << c.model;
        // Each case opens the transport anew through OwnContext, so it is closed before the next
        // one.
        usb_.UsbClose();
    }
}

TEST_F(LegacyOps, LogicTriggerLoadsMaskedPatternWords) {
    Context ctx = OwnContext();
    board_->ClearClockedBits();
    const std::array<uint8_t, 8> t{0xFF, 0x0F, 0x00, 0xFF, 0x12, 0x00, 0, 0};
    SetupTrigger(ctx, kLogicSourceFirst, t, 0, 12);
    ctx.Usb().UsbFlushQueue();
    // Each board word: two clock pulses, then 17 bits (bit 16 clear).
    const auto& bits = board_->ClockedBits();
    // Five words of 19 clocks make 95 entries. Word w starts at 19 x w, and the added 2 skips its
    // leading clock pulses.
    ASSERT_EQ(bits.size(), 5u * 19u);
    EXPECT_EQ(Collect(bits, 19 + 2, 17, 0), 0xF0F0u);
    EXPECT_EQ(Collect(bits, 2 * 19 + 2, 17, 1), 0x0000u);
    EXPECT_EQ(Collect(bits, 3 * 19 + 2, 17, 2), 0x12FFu);
    // Of the masked bits, bit 7 must be set and bits 2 and 3 clear.
    EXPECT_EQ(Sh()[shadow::kTrigControl] & 0x8C, 0x80);
}

TEST_F(LegacyOps, AnalogTriggerWordDropsBitZeroAtFastIndexes) {
    for (int32_t rate : {0, 12}) {
        Context ctx = OwnContext();
        board_->ClearClockedBits();
        const std::array<uint8_t, 8> t{0x81, 0, 0, 0, 0, 0, 0, 0};
        SetupTrigger(ctx, 3, t, 1, rate);
        ctx.Usb().UsbFlushQueue();
        const auto& bits = board_->ClockedBits();
        ASSERT_EQ(bits.size(), 2u * 19u);
        // Index 0 clears bit 0 in both bytes of the word, so 0x81 and 0xFF become 0x80 and 0xFE;
        // index 12 leaves them whole.
        EXPECT_EQ(Collect(bits, 19 + 2, 17, 1), rate == 0 ? 0x80FEu : 0x81FFu);
        // Source 3 is on board 1: rising slope sets bit 2 and clears bit 3 of its shadow.
        EXPECT_EQ(Sh()[shadow::kTrigControl + 1] & 0x0C, 0x04);
        // Bit 6 must be set and bit 7 clear in the control shadow of the same board.
        EXPECT_EQ(Sh()[shadow::kControl + 1] & 0xC0, 0x40);
        usb_.UsbClose();
    }
}

TEST(LegacyPeriod, IndexTwoRunsAtTenNanoseconds) {
    EXPECT_EQ(SamplePeriodNs(0, 2), 10);
    EXPECT_EQ(SamplePeriodNs(0, 0), 4);
    EXPECT_EQ(SamplePeriodNs(1, 12), 10);
    EXPECT_EQ(SamplePeriodNs(0, 20), 10);
    EXPECT_EQ(SamplePeriodNs(0, 41), 1e9);
    // This combination yields 0 instead of a period, so a caller that divides by the result has to
    // expect it.
    EXPECT_EQ(SamplePeriodNs(2, 12), 0);
}

} // namespace
