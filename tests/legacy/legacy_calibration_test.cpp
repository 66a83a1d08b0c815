// The older driver's calibration: the check, the measurement sequence, the offset steps and the
// correction tables.
#include <algorithm>
#include <array>

#include "render/legacy/calibration.h"
#include "tests/legacy/legacy_fixture.h"

namespace {

using legacy_test::LegacyOpsTest;
using namespace outr5::legacy;
namespace state = outr5::legacy::state;
namespace shadow = outr5::legacy::shadow;
using Write = sim::LegacyBoard::Write;

// Runs the calibration steps directly on a test-owned context and compares the driver's state, its
// shadow bytes and the simulated board's register writes. Prepare comes first in each test, since
// it attaches the board and presets the sums; a test then changes only the elements it is about.
// The whole calibration, one offset step, one measurement, one stream table and the due check are
// each exercised separately.
class LegacyCal : public LegacyOpsTest {
  protected:
    void Prepare(int pairs) {
        Attach({0xE, pairs});
        // 0xFB00 is 64256 = 502 * 128, a mean of exactly 128 over 502 samples, so a preset stream
        // looks perfectly centred and asks for no correction.
        for (std::size_t e = state::kSums; e < state::kSums + state::kSumCount; ++e)
            st_[e] = 0xFB00;
        Sh()[shadow::kDetected] = 1;
    }
    std::array<uint8_t, 8> codes_{};
    std::array<uint8_t, 8> probes_{};
    std::array<uint8_t, 8> couplings_{};
    // Hands out pointers into the fixture's arrays, so a changed code must be set before the call
    // that should see it.
    ChannelSettings Settings() { return {codes_.data(), probes_.data(), couplings_.data()}; }
    const uint8_t thresholds_[4] = {40, 40, 40, 40};
};

TEST_F(LegacyCal, MeasurementArmsWaitsForCompletionAndRestores) {
    Prepare(1);
    Context ctx = OwnContext();
    Sh()[shadow::kControl] = 0x10;
    Sh()[shadow::kTrigControl] = 0x20;
    board_->SetTriggerAfterReads(1);
    board_->SetFillReads(2);
    MeasureCalibration(ctx, 34, 11);
    // Writes may still be waiting in the queue; without this flush the board's list could lack the
    // last ones, which are checked below.
    ctx.Usb().UsbFlushQueue();
    EXPECT_EQ(Sh()[shadow::kMeasureControlSaved], 0x10);
    EXPECT_EQ(Sh()[shadow::kMeasureTrigControlSaved], 0x20);
    const auto& w = board_->Writes();
    // Four entries keep the first two and the last two writes apart.
    ASSERT_GE(w.size(), 4u);
    // Strobe up, status select down, then the pair probe's toggles of control bit 6.
    EXPECT_EQ(w[0], (Write{0xA9, 0x21}));
    EXPECT_EQ(w[1], (Write{0xAA, 0x10}));
    EXPECT_EQ(board_->Arms(), 1);
    EXPECT_EQ(board_->State(), sim::LegacyBoard::Acquisition::Complete);
    // The two shadows come back last, as they were.
    EXPECT_EQ(w[w.size() - 2], (Write{0xAA, 0x10}));
    EXPECT_EQ(w[w.size() - 1], (Write{0xA9, 0x20}));
    // The 15-bit delay of -1023 samples went out (unsigned arithmetic, depth 6).
    EXPECT_GE(board_->ClockedBits().size(), 15u);
}

TEST_F(LegacyCal, MeasurementWithoutAnsweringPairSkipsTheWait) {
    Prepare(0);
    Context ctx = OwnContext();
    Sh()[shadow::kControl] = 0x10;
    Sh()[shadow::kTrigControl] = 0x20;
    MeasureCalibration(ctx, 34, 11);
    ctx.Usb().UsbFlushQueue();
    const auto& w = board_->Writes();
    ASSERT_GE(w.size(), 2u);
    // Control bit 0 set, trigger-control bit 7 cleared; the shadows are not restored.
    EXPECT_EQ(w[w.size() - 2].reg, 0xAA);
    EXPECT_EQ(w[w.size() - 2].value & 0x01, 0x01);
    EXPECT_EQ(w[w.size() - 1].reg, 0xA9);
    EXPECT_EQ(w[w.size() - 1].value & 0x80, 0x00);
    // The board was armed but nothing waited for it, so the acquisition is still open.
    EXPECT_EQ(board_->State(), sim::LegacyBoard::Acquisition::Waiting);
}

TEST_F(LegacyCal, PresetSumsConvergeAtOnceAndBuildNoTable) {
    Prepare(1);
    Context ctx = OwnContext();
    Sh()[shadow::kCalDue] = 1;
    // A marker in stream 0's table: building that table would overwrite it.
    Sh()[shadow::kCorrectionTables + 5] = 77;
    SelfCalibrate(ctx, 34, 12, Settings(), thresholds_);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(st_[OffsetCalElement(c)], 0) << c;
    EXPECT_EQ(Sh()[shadow::kCorrectionTables + 5], 77);
    EXPECT_EQ(Sh()[shadow::kCalDue], 0);
    EXPECT_EQ(st_[state::kSumsAtCentre], 0xFB00);
    EXPECT_EQ(st_[state::kSumsAtHigh + 23], 0xFB00);
}

TEST_F(LegacyCal, SumKeptOutOfThePresetMovesPositionSix) {
    Prepare(1);
    st_[state::kSumKeptAtDetection] = 0;
    Context ctx = OwnContext();
    const int32_t before = st_[OffsetCalElement(6)];
    OffsetStep(ctx, 34, 12, Settings(), thresholds_);
    // Position 6's second stream sums to 0: (64256 + 0) / 502 = 128, 128 below the centre.
    EXPECT_EQ(st_[OffsetCalElement(6)], before - 128);
    // Both streams of position 5 keep the preset, (64256 + 64256) / 502 = 256, which is the
    // centre, so it does not move.
    EXPECT_EQ(st_[OffsetCalElement(5)], 0);
}

TEST_F(LegacyCal, StreamTableClampsAndSmoothsItsFixedPoints) {
    Prepare(1);
    Context ctx = OwnContext();
    // Stream 2 (position 1, first stream): swing 214 rows at 502 samples, equal means.
    st_[state::kSums + 3] = 502 * 128 + 502 * 107;
    st_[state::kSumsAtHigh + 3] = 502 * 128 - 502 * 107;
    st_[state::kSumsAtCentre + 3] = 502 * 128;
    st_[state::kSums + 5] = st_[state::kSumsAtHigh + 5] = st_[state::kSumsAtCentre + 5] = 502 * 128;
    Sh()[shadow::kRangeCode + 1] = 10;
    BuildStreamTable(ctx, 2);
    const uint8_t* t = &Sh()[shadow::kCorrectionTables + 2 * 256];
    // n 221 over q 214: rows spread away from 128; the ends clamp to 3 and 253.
    EXPECT_EQ(t[128], 128);
    // Integer division gives 100 * 221 / 214 = 103, so row 228 maps to 231 and row 28 to 25. Row 0
    // would reach 128 - 132 = -4 and row 255 would reach 128 + 131 = 259, which is why the ends
    // clamp.
    EXPECT_EQ(t[228], 128 + 100 * 221 / 214);
    EXPECT_EQ(t[28], 128 - 100 * 221 / 214);
    EXPECT_EQ(t[0], 3);
    EXPECT_EQ(t[2], 3);
    EXPECT_EQ(t[255], 253);
    // Row 127 is averaged from its neighbours: (126 + 128) / 2 = 127.
    EXPECT_EQ(t[127], (t[126] + t[128]) / 2);
    // The quotient is stored as an integer, so a factor below 1 becomes 0.
    EXPECT_EQ(st_[state::kScaleFactors], 0); // 214 / 221
    // Byte 1000 clear: identity scale, shifted only by the means' difference (none here).
    Sh()[shadow::kDetected] = 0;
    BuildStreamTable(ctx, 2);
    EXPECT_EQ(t[100], 100);
    EXPECT_EQ(t[200], 200);
}

TEST_F(LegacyCal, CheckFollowsCodesIndexesModeAndTheDisableByte) {
    Prepare(1);
    Context ctx = OwnContext();
    CheckCalibration(ctx, 3, Settings());
    EXPECT_EQ(Sh()[shadow::kCalDue], 1);
    Sh()[shadow::kCalDue] = 0;
    struct Step {
        int32_t rate;
        uint8_t code0;
        uint8_t oneChannel;
        uint8_t due;
    };
    // The order matters, since each step is judged against the settings left by the one before.
    // Going from rate 3 to 5 asks for nothing, but 5 to 2 does, and repeating 2 does not; then a
    // new code and a switch to one-channel mode each make it due.
    for (const Step& s : {Step{3, 0, 0, 0}, Step{5, 0, 0, 0}, Step{2, 0, 0, 1}, Step{2, 0, 0, 0},
                          Step{2, 4, 0, 1}, Step{2, 4, 1, 1}}) {
        codes_[0] = s.code0;
        Sh()[shadow::kOneChannel] = s.oneChannel;
        Sh()[shadow::kCalDue] = 0;
        CheckCalibration(ctx, s.rate, Settings());
        EXPECT_EQ(Sh()[shadow::kCalDue], s.due) << s.rate << "/" << int(s.code0);
        // Records the mode by hand, as no calibration runs here; otherwise the mode difference
        // would carry over into later checks.
        Sh()[shadow::kCalOneChannel] = Sh()[shadow::kOneChannel];
    }
    clock_.Advance(600001);
    CheckCalibration(ctx, 2, Settings());
    EXPECT_EQ(Sh()[shadow::kCalDue], 1);
    // The due byte is still 1 and the new code would set it again, so the 0 below shows that
    // disabling clears a pending request as well as blocking new ones.
    Sh()[shadow::kCalDisabled] = 1;
    codes_[0] = 9;
    CheckCalibration(ctx, 2, Settings());
    EXPECT_EQ(Sh()[shadow::kCalDue], 0);
}

} // namespace
