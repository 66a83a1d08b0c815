// A transport opened on a simulated bridge at device path index 0.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/usb_device.h"
#include "platform/usb_ids.h"
#include "tests/sim/sim_bridge.h"
#include "usbbridge/transport.h"

namespace bridge_test {

inline constexpr uint16_t kVendor = platform::usb::kBridgeVendorId;
inline constexpr uint16_t kProduct = 0x0A01;

class TransportTest : public ::testing::Test {
  protected:
    // Opening asks the device for its identifiers, and ClearLog drops that request so tests count
    // from an empty log. If the open fails, the assertion ends SetUp and the test body is skipped.
    void SetUp() override {
        bridge_ = sim::AttachBridge(0, kVendor, kProduct);
        ASSERT_TRUE(transport_.UsbOpenDevice(kVendor, kProduct, usbbridge::kDriverGeneric));
        bridge_->ClearLog();
    }
    // Attached devices outlive the fixture object, so they are removed here.
    void TearDown() override { platform::usb::DetachSimulatedDevices(); }

    std::shared_ptr<sim::SimBridge> bridge_;
    usbbridge::UsbTransport transport_;
};

} // namespace bridge_test
