// The program's records with a simulated logic-analyzer board set found by the library's own
// detection, and a capture buffer for a small model with two views.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "app/acquisition/capture_buffers.h"
#include "app/model/state/program_state.h"
#include "ladriver/api/laj818.h"
#include "ladriver/usb_id_table.h"
#include "platform/usb_device.h"
#include "tests/sim/fake_clock.h"
#include "tests/sim/la_board.h"
#include "tests/sim/sim_bridge.h"

namespace acq_test {

class LaBoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        board_ = std::make_shared<sim::LaBoard>();
        p.model.ModelCode = 38;
        p.views.WinLast = 1;
        ASSERT_TRUE(acquisition::CreateCaptureBuffers(p));
    }
    void TearDown() override {
        platform::usb::DetachSimulatedDevices();
        state::ResetProgram();
    }

    // Boards of the given kinds in the given slots, found by detection; then a clean log.
    void Detect(std::initializer_list<std::pair<int, std::uint8_t>> boards) {
        for (auto [slot, kind] : boards) {
            board_->SetSlot(slot, {kind, 0, true});
        }
        bridge_ =
            sim::AttachBridge(0, laj818::kDetectionIds[0].vendor, laj818::kDetectionIds[0].product);
        bridge_->SetBoard(board_);
        state::DriverParams& d = p.driver;
        laj818::FindBoard1(0, d.LaPresent.data(), d.LaSlotKind.data(), d.LaSlotInfo.data(),
                           &d.LaProbeByte, d.LaSettings, d.LaStatus, 0, d.LaAux.data(), 0, 2);
        d.pPodMode.fill(1);
        bridge_->ClearLog();
    }

    state::ProgramState& p = state::Program();
    std::shared_ptr<sim::LaBoard> board_;
    std::shared_ptr<sim::SimBridge> bridge_;
    sim::FakeClock clock_{0, 1};
};

} // namespace acq_test
