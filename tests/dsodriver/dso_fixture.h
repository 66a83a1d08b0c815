// Shared set-up of the driver tests: a fake clock, zeroed caller records and, when asked, a
// simulated board at device path 0 behind the simulated bridge.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "dsodriver/api/dsow3.h"
#include "dsodriver/device_ids.h"
#include "dsodriver/dso_context.h"
#include "platform/usb_device.h"
#include "tests/sim/dso_board.h"
#include "tests/sim/fake_clock.h"

namespace dso_test {

inline constexpr int32_t kPlatformNt = 2;

// Tests through the library's exports.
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
    // Detects a board of `model` through the export.
    void DetectModel(uint8_t model) {
        Attach(sim::BoardConfigForModel(model));
        ASSERT_EQ(Detect(), model);
    }
    // Marks the calibration as done for `sVal` at `rateIdx`, with identity correction tables and
    // no gain corrections, so that a capture reads the memory as it is.
    void SkipCalibration(const std::array<uint8_t, 8>& sVal, int32_t rateIdx) {
        sh_[dsow3::shadow::kCalReferenceStored] = dsow3::shadow::kCalReferenceMark;
        for (std::size_t k = 0; k < 8; ++k)
            sh_[dsow3::shadow::kCalScaleCodes + k] = sVal[k];
        sh_[dsow3::shadow::kCalRateIdx] = static_cast<uint8_t>(rateIdx);
        sh_[dsow3::shadow::kInterleaveLast] = sh_[dsow3::shadow::kInterleave];
        st_[dsow3::state::kLastCalCheckTick] = static_cast<int32_t>(clock_.Now());
        for (std::size_t s = 0; s < 16; ++s)
            for (std::size_t v = 0; v < 256; ++v)
                sh_[dsow3::shadow::kCorrectionTables + 256 * s + v] = static_cast<uint8_t>(v);
        for (std::size_t p = 0; p < 8; ++p) {
            st_[dsow3::state::kLowGainCorrection + p] = 1000;
            st_[dsow3::state::kHighGainCorrection + p] = 1000;
        }
    }
    // Moves the fake clock to the completion tick of the armed capture.
    void PassCompletionTime() {
        const uint32_t due = static_cast<uint32_t>(st_[dsow3::state::kCompletionTick]);
        if (static_cast<int32_t>(due - clock_.Now()) > 0)
            clock_.Advance(due - clock_.Now());
    }

    sim::FakeClock clock_{1000, 1};
    dsow3::DsoState st_{};
    dsow3::DsoShadow sh_{};
    std::shared_ptr<sim::DsoBoard> board_;
    std::shared_ptr<sim::SimBridge> bridge_;
};

// Tests of the driver's operations, linked without the exports: a transport of the test's own,
// opened on the attached board, and a context over it.
class DsoOpsTest : public DsoTest {
  protected:
    dsow3::DsoContext OwnContext() {
        EXPECT_TRUE(usb_.UsbOpenDevice(dsow3::kBoardIds[0].vendor, dsow3::kBoardIds[0].product,
                                       usbbridge::kDriverStillImage));
        usb_.UseUsbRegisters();
        return dsow3::DsoContext(usb_, st_, sh_);
    }

    usbbridge::UsbTransport usb_;
};

} // namespace dso_test
