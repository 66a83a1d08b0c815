// A trigger program built in the trigger window reaches the simulated oscilloscope board's
// trigger memory as the driver writes it: counts and levels inside what the hardware takes.

#include <algorithm>
#include <memory>

#include "app/acquisition/trigger_levels.h"
#include "dsodriver/api/dsow3.h"
#include "platform/usb_device.h"
#include "tests/app/setup/trigger_fixture.h"
#include "tests/dsodriver/capture_call.h"
#include "tests/sim/dso_board.h"
#include "tests/sim/fake_clock.h"

namespace {

constexpr int kModel = 35;

// A trigger-memory word's fields as the board reads them.
int LevelCount(const std::array<std::uint8_t, 4>& word, bool logic) {
    if (logic) {
        return (64 - (word[1] & 0x3F)) & 0x3F; // six bits of count beside the channel mask
    }
    const int negative = word[1] | ((word[2] & 0x0F) << 8);
    return (4096 - negative) & 0xFFF;
}

class TriggerBoard : public TriggerTest {
  protected:
    void SetUp() override {
        TriggerTest::SetUp();
        board_ = std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(kModel));
        bridge_ = sim::AttachDsoBoard(board_);
        std::uint8_t found[1] = {0};
        ASSERT_EQ(dsow3::FindHardware1(found, st_, sh_, 2), 0);
        ASSERT_EQ(found[0], kModel);
    }
    void TearDown() override {
        platform::usb::DetachSimulatedDevices();
        TriggerTest::TearDown();
    }

    // The capture start's hand-over: the prepared per-level tables into a capture call.
    std::vector<std::array<std::uint8_t, 4>> Capture() {
        acquisition::PrepareTriggerLevels();
        const state::TriggerProgram& t = p.trigProgram;
        dso_test::CaptureCall call(4096, kModel);
        const auto n = static_cast<std::ptrdiff_t>(dsow3::kSequencerLevels);
        std::copy_n(t.LvBits.begin(), call.trigBits.size(), call.trigBits.begin());
        std::copy_n(t.trigseq.begin(), n, call.trigseq.begin());
        std::copy_n(t.LvMode.begin(), n, call.lvMode.begin());
        std::copy_n(t.LvCount.begin(), n, call.lvCount.begin());
        std::copy_n(t.LvUnit.begin(), n, call.lvUnit.begin());
        std::copy_n(t.LvElse.begin(), n, call.lvElse.begin());
        std::copy_n(t.LvEdgeEff.begin(), n, call.lvEdgeEff.begin());
        std::copy_n(t.WordSrc.begin(), n, call.wordSrc.begin());
        std::copy_n(t.LvVolt.begin(), n, call.lvVolt.begin());
        call.trigLogic = p.trigger.TrigLogic;
        SkipCalibration(call);
        call.Capture1(st_, sh_);
        return board_->TriggerMemory();
    }

    // Calibration marked done for the call's scales and rate, so the capture goes straight to
    // the set-up.
    void SkipCalibration(const dso_test::CaptureCall& call) {
        namespace sh = dsow3::shadow;
        namespace st = dsow3::state;
        sh_[sh::kCalReferenceStored] = sh::kCalReferenceMark;
        for (std::size_t k = 0; k < 8; ++k) {
            sh_[sh::kCalScaleCodes + k] = call.sVal[k];
        }
        sh_[sh::kCalRateIdx] = static_cast<std::uint8_t>(call.rateIdx);
        sh_[sh::kInterleaveLast] = sh_[sh::kInterleave];
        st_[st::kLastCalCheckTick] = static_cast<std::int32_t>(clock_.Now());
        for (std::size_t s = 0; s < 16; ++s) {
            for (std::size_t v = 0; v < 256; ++v) {
                sh_[sh::kCorrectionTables + 256 * s + v] = static_cast<std::uint8_t>(v);
            }
        }
        for (std::size_t k = 0; k < 8; ++k) {
            st_[st::kLowGainCorrection + k] = 1000;
            st_[st::kHighGainCorrection + k] = 1000;
        }
    }

    sim::FakeClock clock_{1000, 1};
    dsow3::DsoState st_{};
    dsow3::DsoShadow sh_{};
    std::shared_ptr<sim::DsoBoard> board_;
    std::shared_ptr<sim::SimBridge> bridge_;
};

// Level i waits for word i here, so the tables read the same whether a driver takes a level's
// source, characters and level by level or by word.
TEST_F(TriggerBoard, CountsAndLevelsAtTheirLimitsReachTheBoardAsValidWords) {
    struct Case {
        const char* logicCount;
        const char* analogCount;
        int levelPosition;
        int logicExpected, analogExpected, levelExpected;
    };
    const Case cases[] = {
        {"5000", "5000", 500, 63, 4095, 254},
        {"64", "4096", 0, 63, 4095, 2},
        {"0", "-5", 250, 1, 1, 128},
        {"63", "4095", 251, 63, 4095, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logicCount);
        Main().mnutrigger.Action()->trigger();
        setup::trig& w = Trig();
        // Word 0: logic, channel 7 high and channel 0 low.
        w.Combo1.SetListIndex(0);
        w.Combo3.SetListIndex(4);
        w.Text2[0].SetText("1XXXXXX0");
        // Word 1: A2 at a level position.
        w.Combo1.SetListIndex(1);
        w.Combo3.SetListIndex(1);
        w.VScroll5.SetValue(c.levelPosition);
        // Levels 0 and 1 wait for them, level 2 delays 20 units of "100ns".
        w.Combo2[0].SetListIndex(1);
        w.Text3[0].SetText(c.logicCount);
        w.Combo2[1].SetListIndex(2);
        w.Text3[1].SetText(c.analogCount);
        w.Combo5[2].SetListIndex(setup::kLvModeDelay);
        w.Combo6[2].SetListIndex(3);
        w.Text3[2].SetText("20");
        w.Command1.Click();

        const auto memory = Capture();
        ASSERT_GE(memory.size(), 3u);  // levels 0..2 first, in level order
        EXPECT_EQ(memory[0][0], 0x80); // channel 7 high
        EXPECT_EQ(LevelCount(memory[0], true), c.logicExpected);
        EXPECT_EQ(memory[1][0], c.levelExpected);
        EXPECT_EQ(LevelCount(memory[1], false), c.analogExpected);
        EXPECT_EQ(LevelCount(memory[2], false), 20);
        Fresh();
    }
}

// Counts that reach the record without the trigger window's Update (a settings file, the serial
// compiler) are held at what the hardware takes when the capture starts.
TEST_F(TriggerBoard, CountsLeftOutsideTheLimitsAreHeldAtTheCaptureStart) {
    struct Case {
        int logicCount, analogCount, delayCount;
        int logicExpected, analogExpected, delayExpected;
    };
    const Case cases[] = {
        {83, 9999, 0, 63, 4095, 1},
        {0, -7, 5000, 1, 1, 4095},
        {63, 4095, 1, 63, 4095, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logicCount);
        state::TriggerProgram& t = p.trigProgram;
        t.WordSrc[0] = 4; // the logic source
        t.trigword[0] = "1XXXXXX0";
        setup::BuildTriggerBitTable();
        t.WordSrc[1] = 1;
        t.trigseq[0] = 1;
        t.LvCount[0] = c.logicCount;
        t.trigseq[1] = 2;
        t.LvCount[1] = c.analogCount;
        t.LvMode[2] = setup::kLvModeDelay;
        t.LvCount[2] = c.delayCount;

        const auto memory = Capture();
        ASSERT_GE(memory.size(), 3u);
        EXPECT_EQ(LevelCount(memory[0], true), c.logicExpected);
        EXPECT_EQ(LevelCount(memory[1], false), c.analogExpected);
        EXPECT_EQ(LevelCount(memory[2], false), c.delayExpected);
        EXPECT_EQ(t.LvCount[0], c.logicExpected) << "the record holds what the board got";
        Fresh();
    }
}

} // namespace
