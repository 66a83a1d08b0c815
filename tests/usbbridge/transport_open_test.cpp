/*
 * Checks which device UsbOpenDevice picks when it walks the device paths, and when it refuses. The
 * tests attach simulated bridges at chosen path indexes, open the transport with a pair of
 * identifiers and a driver kind, then read the bridges' logs or send one request to see who
 * receives it. Bridges must be attached before the open, and they stay attached across tests until
 * TearDown removes them.
 */
#include <gtest/gtest.h>

#include "platform/usb_device.h"
#include "platform/usb_ids.h"
#include "tests/sim/sim_bridge.h"
#include "usbbridge/transport.h"

namespace {

using namespace usbbridge;
using platform::usb::UsbIds;
using sim::Transfer;

constexpr uint16_t kVendor = platform::usb::kBridgeVendorId;
constexpr uint16_t kProduct = 0x0A01;
// Differs from kProduct under the same vendor, so a scan that compared the vendor alone would pick
// the wrong device.
constexpr uint16_t kOtherProduct = 0x0B02;

class TransportOpenTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::usb::DetachSimulatedDevices(); }
    usbbridge::UsbTransport transport_;
};

// The device a transport talks to is the one that sees its next request.
bool TalksTo(UsbTransport& transport, const sim::SimBridge& bridge) {
    // Counts requests rather than reading the log, so it works whatever was sent before. It sends
    // a real write, which adds an entry to the log of the device that gets it; check log sizes
    // before calling it.
    std::size_t before = bridge.Received();
    transport.UsbWriteByte(kReqWriteHandshake, 1);
    return bridge.Received() == before + 1;
}

// Path 2 comes before path 5, so the first bridge wins. Its empty log shows that no descriptor was
// read.
TEST_F(TransportOpenTest, StillImageKindWithZeroIdsTakesTheFirstPathThatOpens) {
    auto first = sim::AttachBridge(2, kVendor, kProduct);
    auto second = sim::AttachBridge(5, kVendor, kProduct);
    ASSERT_TRUE(transport_.UsbOpenDevice(0, 0, kDriverStillImage));
    EXPECT_TRUE(first->Log().empty()) << "accepted without asking for identifiers";
    EXPECT_TRUE(TalksTo(transport_, *first));
    EXPECT_FALSE(TalksTo(transport_, *second));
}

TEST_F(TransportOpenTest, ZeroIdsOnTheGenericKindAreCheckedLikeAnyOther) {
    sim::AttachBridge(0, kVendor, kProduct);
    EXPECT_FALSE(transport_.UsbOpenDevice(0, 0, kDriverGeneric));
    EXPECT_FALSE(transport_.IsOpen());
}

// The stranger sits at the lower path and is met first. Its single descriptor request shows that
// it was examined and then passed over.
TEST_F(TransportOpenTest, TheScanSkipsDevicesWithOtherIdentifiers) {
    for (int kind : {kDriverGeneric, kDriverStillImage, 0, 3}) {
        auto stranger = sim::AttachBridge(1, kVendor, kOtherProduct);
        auto ours = sim::AttachBridge(4, kVendor, kProduct);
        ASSERT_TRUE(transport_.UsbOpenDevice(kVendor, kProduct, kind)) << kind;
        ASSERT_EQ(stranger->Log().size(), 1u);
        EXPECT_EQ(stranger->Log()[0].transfer, Transfer::Descriptor);
        EXPECT_TRUE(TalksTo(transport_, *ours));
        EXPECT_FALSE(TalksTo(transport_, *stranger));
        // The next pass attaches new bridges at the same paths 1 and 4, so the old ones must go
        // first.
        platform::usb::DetachSimulatedDevices();
    }
}

TEST_F(TransportOpenTest, NoMatchingDeviceLeavesTheTransportClosed) {
    auto stranger = sim::AttachBridge(0, kVendor, kOtherProduct);
    for (int kind : {kDriverGeneric, kDriverStillImage}) {
        EXPECT_FALSE(transport_.UsbOpenDevice(kVendor, kProduct, kind));
        EXPECT_FALSE(transport_.IsOpen());
        EXPECT_EQ(transport_.UsbReadByte(kReqStatus), -1);
    }
}

// The bridge has the right identifiers, so only the failed read of them can cause the refusal.
TEST_F(TransportOpenTest, AnIdentifierReadThatFailsRejectsTheDevice) {
    auto bridge = sim::AttachBridge(0, kVendor, kProduct);
    bridge->Vanish();
    EXPECT_FALSE(transport_.UsbOpenDevice(kVendor, kProduct, kDriverStillImage));
    EXPECT_FALSE(transport_.UsbOpenDevice(kVendor, kProduct, kDriverGeneric));
}

// The transport is not closed between the two opens. The second one must drop the device at path 0
// and scan again to find path 3.
TEST_F(TransportOpenTest, OpeningAgainMovesToTheDeviceFoundNow) {
    auto first = sim::AttachBridge(0, kVendor, kProduct);
    ASSERT_TRUE(transport_.UsbOpenDevice(kVendor, kProduct, kDriverGeneric));
    platform::usb::DetachSimulatedDevices();
    auto second = sim::AttachBridge(3, kVendor, kProduct);
    ASSERT_TRUE(transport_.UsbOpenDevice(kVendor, kProduct, kDriverGeneric));
    EXPECT_TRUE(TalksTo(transport_, *second));
}

// No board is attached where the tests run, and no simulated one here: detection finds nothing,
// the (0, 0) identifiers of the still-image kind included.
TEST_F(TransportOpenTest, WithoutDevicesNothingOpens) {
    const UsbIds tries[] = {{kVendor, kProduct}, {0, 0}};
    for (int kind : {kDriverGeneric, kDriverStillImage}) {
        for (UsbIds ids : tries) {
            EXPECT_FALSE(transport_.UsbOpenDevice(ids.vendor, ids.product, kind));
            EXPECT_FALSE(transport_.IsOpen());
        }
    }
}

} // namespace
