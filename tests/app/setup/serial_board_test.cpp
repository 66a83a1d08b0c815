// A compiled serial trigger on its way to the hardware: the levels the compiler writes, prepared
// for a capture and handed to the oscilloscope library, arrive in the simulated board's trigger
// memory with their conditions, counts, units and else flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/acquisition/trigger_levels.h"
#include "app/model/state/program_state.h"
#include "app/setup/serial_compiler.h"
#include "app/setup/serial_level_time.h"
#include "dsodriver/api/dsow3.h"
#include "platform/usb_device.h"
#include "tests/dsodriver/capture_call.h"
#include "tests/sim/dso_board.h"
#include "tests/sim/fake_clock.h"

namespace {

constexpr std::uint8_t kModel = 35; // four analog channels, 512 trigger levels
constexpr int32_t kPlatformNt = 2;
constexpr int kSourceNone = 5; // what the library sends for a Delay level

// One trigger-memory entry read back into the fields of its level.
struct Entry {
    int count, unit, source;
    bool delayOrLonger, pulse, elseFlag;
};

Entry Decode(const std::array<std::uint8_t, 4>& b) {
    const int negCount = ((b[2] & 0x0F) << 8) | b[1];
    return {(4096 - negCount) % 4096, (((b[3] & 3) << 3) | (b[2] >> 5)) - 4,
            (b[3] >> 2) & 7,          (b[3] & 0x80) != 0,
            (b[2] & 0x10) != 0,       (b[3] & 0x40) != 0};
}

class SerialProgramOnBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        board_ = std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(kModel));
        bridge_ = sim::AttachDsoBoard(board_);
        std::uint8_t found[1] = {0};
        ASSERT_EQ(dsow3::FindHardware1(found, st_, sh_, kPlatformNt), 0);
        ASSERT_EQ(found[0], kModel);
    }
    void TearDown() override {
        platform::usb::DetachSimulatedDevices();
        state::ResetProgram();
    }

    state::ProgramState& p = state::Program();
    sim::FakeClock clock_{1000, 1};
    dsow3::DsoState st_{};
    dsow3::DsoShadow sh_{};
    std::shared_ptr<sim::DsoBoard> board_;
    std::shared_ptr<sim::SimBridge> bridge_;
};

TEST_F(SerialProgramOnBoard, UartFrameReachesTheTriggerMemory) {
    state::TriggerProgram& t = p.trigProgram;
    t.trigword.fill("XXXXXXXX");
    setup::SerialCompileInputs in;
    in.mode = static_cast<std::uint8_t>(setup::SerialMode::Uart);
    in.texts[0] = "C4";
    in.bits.fill(7);
    in.period = 104; // 9600 baud
    in.unit = setup::kPeriodUs;
    in.channel = 1; // A1
    const setup::SerialCompileResult result = setup::CompileSerialTrigger(in);
    ASSERT_FALSE(result.refused);
    setup::ApplySerialProgram(result, t);

    acquisition::PrepareTriggerLevels({t, p.trigger, p.channels, 4, 512});
    dso_test::CaptureCall call(4096, kModel);
    for (std::size_t l = 0; l < dsow3::kSequencerLevels; ++l) {
        call.trigseq[l] = t.trigseq[l];
        call.lvMode[l] = t.LvMode[l];
        call.lvCount[l] = t.LvCount[l];
        call.lvUnit[l] = t.LvUnit[l];
        call.lvElse[l] = t.LvElse[l];
        call.lvEdgeEff[l] = t.LvEdgeEff[l];
        call.wordSrc[l] = t.WordSrc[l];
        call.lvVolt[l] = t.LvVolt[l];
    }
    call.Capture1(st_, sh_);

    // Levels 0 .. 18 of the frame, in order; no other level has a word or a delay.
    const auto& memory = board_->TriggerMemory();
    ASSERT_EQ(memory.size(), 19U);
    for (std::size_t l = 0; l < memory.size(); ++l) {
        const Entry e = Decode(memory[l]);
        EXPECT_EQ(e.count, t.LvCount[l]) << "level " << l;
        EXPECT_EQ(e.unit, t.LvUnit[l]) << "level " << l;
        EXPECT_EQ(e.elseFlag, t.LvElse[l] == setup::kElseLevel0) << "level " << l;
        const int mode = t.LvMode[l];
        EXPECT_EQ(e.delayOrLonger, mode == setup::kLevelDelay || mode == setup::kLevelLongerPulse)
            << "level " << l;
        EXPECT_EQ(e.pulse, mode == setup::kLevelLongerPulse) << "level " << l;
        EXPECT_EQ(e.source, mode == setup::kLevelDelay ? kSourceNone : 0) << "level " << l;
    }
    // The idle line: longer than 832 units of 1 us on A1; the delay to the first bit 156 us.
    EXPECT_EQ(Decode(memory[0]).count, 832);
    EXPECT_EQ(Decode(memory[0]).unit, setup::kUnit1us);
    EXPECT_EQ(Decode(memory[2]).count, 156);
}

} // namespace
