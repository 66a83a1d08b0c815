// Shared set-up of the older driver's tests: a fake clock, zeroed caller records of the full
// size (the shadow record holds six 1 MiB buffers) and, when asked, a simulated older board at
// device path 0.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/usb_device.h"
#include "render/api/legacy.h"
#include "render/legacy/context.h"
#include "scopecore/device_ids.h"
#include "tests/sim/fake_clock.h"
#include "tests/sim/legacy_board.h"

namespace legacy_test {

namespace state = outr5::legacy::state;
namespace shadow = outr5::legacy::shadow;

class LegacyTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::usb::DetachSimulatedDevices(); }

    void Attach(sim::LegacyBoardConfig config) {
        board_ = std::make_shared<sim::LegacyBoard>(config);
        bridge_ = sim::AttachLegacyBoard(board_);
    }
    // Detects through the export; returns the model byte it reports and keeps the result.
    uint8_t Detect() {
        uint8_t found = 0xEE;
        result_ = outr5::FindHardware(found, st_, Sh(), 1);
        return found;
    }
    outr5::LegacyDsoShadow& Sh() {
        return *reinterpret_cast<outr5::LegacyDsoShadow*>(shadowBytes_.data());
    }

    sim::FakeClock clock_{1000, 1};
    outr5::LegacyDsoState st_{};
    std::vector<uint8_t> shadowBytes_ = std::vector<uint8_t>(outr5::legacy::kShadowSize);
    std::shared_ptr<sim::LegacyBoard> board_;
    std::shared_ptr<sim::SimBridge> bridge_;
    uint8_t result_ = 0;
};

// Tests of the driver's operations, linked without outR5's exports: a transport of the test's
// own, opened on the attached board, and a context over it.
class LegacyOpsTest : public LegacyTest {
  protected:
    outr5::legacy::Context OwnContext() {
        EXPECT_TRUE(
            usb_.UsbOpenDevice(scopecore::kBoardIds[0].vendor, scopecore::kBoardIds[0].product, 1));
        usb_.UseUsbRegisters();
        Sh()[shadow::kTransport] = outr5::legacy::kTransportUsb;
        return outr5::legacy::Context(usb_, st_, Sh());
    }

    usbbridge::UsbTransport usb_;
};

} // namespace legacy_test
