// Shared set-up of the driver tests: a fake clock, zeroed caller records and, when asked, a
// simulated board at device path 0 behind the simulated bridge.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "dsodriver/api/dsow3.h"
#include "dsodriver/device_ids.h"
#include "dsodriver/dso_context.h"
#include "platform/usb_device.h"
#include "tests/sim/dso_board.h"
#include "tests/sim/fake_clock.h"

namespace dso_test {

inline constexpr int32_t kPlatformNt = 2;

class DsoTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::usb::DetachSimulatedDevices(); }

    // Attaches a board configured as `config`.
    void Attach(sim::DsoBoardConfig config) {
        board_ = std::make_shared<sim::DsoBoard>(config);
        bridge_ = sim::AttachDsoBoard(board_);
    }
    // Detects through the library's export; returns the model code it reports.
    uint8_t Detect(int32_t platform = kPlatformNt) {
        uint8_t found[1] = {0xEE};
        EXPECT_EQ(dsow3::FindHardware1(found, st_, sh_, platform), 0);
        return found[0];
    }
    // A transport of the test's own, opened on the attached board, and a context over it.
    dsow3::DsoContext OwnContext() {
        EXPECT_TRUE(usb_.UsbOpenDevice(dsow3::kBoardIds[0].vendor, dsow3::kBoardIds[0].product,
                                       usbbridge::kDriverStillImage));
        usb_.UseUsbRegisters();
        return dsow3::DsoContext(usb_, st_, sh_);
    }

    sim::FakeClock clock_{1000, 1};
    dsow3::DsoState st_{};
    dsow3::DsoShadow sh_{};
    usbbridge::UsbTransport usb_;
    std::shared_ptr<sim::DsoBoard> board_;
    std::shared_ptr<sim::SimBridge> bridge_;
};

} // namespace dso_test
