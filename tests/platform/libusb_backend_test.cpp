// The libusb backend against the libusb stand-in: which device a path index names, one libusb
// handle per device, the mapping of vendor codes and reads/writes onto control and bulk
// transfers, the claim per bulk transfer, and timeouts, a busy interface and a vanished device.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/usb.h"
#include "platform/usb_ids.h"
#include "tests/libusb_standin/standin_bus.h"
#include "tests/sim/sim_bridge.h"

namespace {

using namespace platform::usb;

constexpr uint16_t kForeignVendor = 0x1234;
constexpr uint8_t kVendorOutType = 0x40; // vendor, device recipient, host to device
constexpr uint8_t kVendorInType = 0xC0;  // vendor, device recipient, device to host
constexpr uint8_t kPacketRequest = 0x83;
constexpr uint8_t kStatusRequest = 0x84;

std::string Path(const char* prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}
// Both prefixes take the same device number behind them, so a test can reach one device through
// either.
const char* const kStillImage = "\\\\.\\Usbscan";
const char* const kGeneric = "\\\\.\\Geneusb";

// Fixture for a bus of played devices. Tests address a device in two ways that must not be mixed
// up: the bus number that Plug returns, which counts every device and goes to Counts and the fault
// plans, and the path index, which counts only devices with the platform's vendor ids.
class LibusbBackend : public ::testing::Test {
  protected:
    void TearDown() override {
        for (Handle h : open_)
            CloseHandle(h);
        // Comes after the closes because handles still open fail once the bus is emptied. It also
        // clears the counts, so the next test numbers its devices from 0 again.
        standin::Reset();
    }

    // A simulated bridge on the stand-in's bus; returns its bus number.
    int PlugBridge(uint16_t vendor, uint16_t product, standin::DeviceSetup setup = {}) {
        auto bridge = std::make_shared<sim::SimBridge>(vendor, product);
        // Kept so that a test can script the bridge and read its log through bridges_.back().
        // Foreign devices are not entered here, so a position in this list need not equal the bus
        // number.
        bridges_.push_back(bridge);
        // Vendor, product and device are overwritten whatever the caller passed; only the endpoint
        // fields of `setup` carry through.
        setup.vendor = vendor;
        setup.product = product;
        setup.device = bridge;
        return standin::Plug(setup);
    }
    // Takes up a bus number like any other device, but has nothing behind it to answer transfers.
    int PlugForeign() { return standin::Plug({kForeignVendor, 1, nullptr}); }

    // Valid handles are remembered for TearDown to close. A test that wants to close one earlier
    // must go through Close, or the handle would be closed twice.
    Handle Open(const std::string& path) {
        Handle h = CreateFileA(path.c_str());
        if (h != kInvalidHandle)
            open_.push_back(h);
        return h;
    }
    void Close(Handle h) {
        std::erase(open_, h);
        CloseHandle(h);
    }
    // The vendor id the device behind `h` reports.
    static int VendorOf(Handle h) {
        std::array<uint8_t, kIdBlockSize> ids{};
        if (!DeviceIoControl(h, kIoctlGetIds, ids.data(), kIdBlockSize, ids.data(), kIdBlockSize))
            return -1;
        // The id is stored low byte first: bytes 0x34, 0x12 give 0x34 | 0x1200 = 0x1234. The
        // result lies in 0..0xFFFF, so -1 cannot be mistaken for an id.
        return ids[kIdBlockVendorOffset] | ids[kIdBlockVendorOffset + 1] << 8;
    }
    // `data` is taken by value because the block holds a pointer to it; the copy lives until the
    // request has returned.
    static bool Write(Handle h, uint8_t request, uint16_t index, std::vector<uint8_t> data) {
        RequestBlock block{request, static_cast<uint32_t>(data.size()), data.data(), index};
        return DeviceIoControl(h, kIoctlVendorWrite, &block, sizeof block, nullptr, 0);
    }
    // The size of `data` on entry is the length asked for, so the caller must size it first. The
    // block and the output argument name the same buffer.
    static bool Read(Handle h, uint8_t request, uint16_t index, std::vector<uint8_t>& data) {
        RequestBlock block{request, static_cast<uint32_t>(data.size()), data.data(), index};
        return DeviceIoControl(h, kIoctlVendorRead, &block, sizeof block, data.data(),
                               static_cast<uint32_t>(data.size()));
    }

    std::vector<std::shared_ptr<sim::SimBridge>> bridges_;
    std::vector<Handle> open_;
};

// The bus holds foreign, first, foreign, second, third as numbers 0 to 4, so path indices 0, 1 and
// 2 must land on bus numbers 1, 3 and 4.
TEST_F(LibusbBackend, PathIndexCountsOnlyDevicesWithOurVendorIds) {
    PlugForeign();
    PlugBridge(kBridgeVendorId, 0x0001);
    PlugForeign();
    PlugBridge(kSecondVendorId, 0x0002);
    PlugBridge(kThirdVendorId, 0x0003);

    const std::array<int, 3> expected{kBridgeVendorId, kSecondVendorId, kThirdVendorId};
    for (int i = 0; i < 3; ++i) {
        for (const char* prefix : {kStillImage, kGeneric}) {
            Handle h = Open(Path(prefix, i));
            ASSERT_NE(h, kInvalidHandle) << prefix << i;
            EXPECT_EQ(VendorOf(h), expected[static_cast<std::size_t>(i)]) << prefix << i;
        }
    }
    // Five devices are listed but only three match, so index 3 is already one past the end.
    EXPECT_EQ(Open(Path(kStillImage, 3)), kInvalidHandle);
    // The other makers' devices are listed but never opened.
    EXPECT_EQ(standin::Counts(0).opens, 0);
    EXPECT_EQ(standin::Counts(2).opens, 0);
}

TEST_F(LibusbBackend, EveryHandleOnOneDeviceSharesOneLibusbHandle) {
    const int bus = PlugBridge(kBridgeVendorId, 0x0001);
    Handle a = Open(Path(kStillImage, 0));
    Handle b = Open(Path(kGeneric, 0));
    Handle c = Open(Path(kStillImage, 0));
    ASSERT_NE(c, kInvalidHandle);
    EXPECT_EQ(standin::Counts(bus).opens, 1);

    Close(a);
    Close(b);
    EXPECT_EQ(standin::Counts(bus).closes, 0);
    // The two handles closed before must not have taken the shared libusb handle with them, so the
    // remaining one is made to carry a real request.
    EXPECT_TRUE(Write(c, kPacketRequest, 0, {0xA6, 0x00}));
    Close(c);
    EXPECT_EQ(standin::Counts(bus).closes, 1);

    // Opened again after the last close: a fresh libusb handle.
    Handle d = Open(Path(kGeneric, 0));
    ASSERT_NE(d, kInvalidHandle);
    EXPECT_EQ(standin::Counts(bus).opens, 2);
}

TEST_F(LibusbBackend, VendorCodesBecomeControlTransfersWithValueZero) {
    const int bus = PlugBridge(kBridgeVendorId, 0x0001);
    sim::SimBridge& bridge = *bridges_.back();
    bridge.ScriptBytes(kStatusRequest, {0x5A});
    Handle h = Open(Path(kStillImage, 0));

    ASSERT_TRUE(Write(h, kPacketRequest, 0x0105, {0x12, 0x34, 0x56}));
    // A snapshot taken before the read, because the last... fields are overwritten by the next
    // control transfer.
    standin::DeviceCounts counts = standin::Counts(bus);
    EXPECT_EQ(counts.lastControlType, kVendorOutType);
    EXPECT_EQ(counts.lastControlTimeout, kControlTimeoutMs);

    std::vector<uint8_t> answer(1, 0);
    ASSERT_TRUE(Read(h, kStatusRequest, 0x0007, answer));
    EXPECT_EQ(answer[0], 0x5A);
    counts = standin::Counts(bus);
    EXPECT_EQ(counts.lastControlType, kVendorInType);
    EXPECT_EQ(counts.wrongValue, 0);

    // Exactly two entries: the bridge logged nothing besides the write and the read. The assertion
    // also guards the indexing below.
    ASSERT_EQ(bridge.Log().size(), 2u);
    const sim::Request& write = bridge.Log()[0];
    EXPECT_EQ(write.transfer, sim::Transfer::ControlOut);
    EXPECT_EQ(write.request, kPacketRequest);
    // The two bytes of 0x0105 differ and neither is zero, so swapped or dropped bytes would show.
    EXPECT_EQ(write.index, 0x0105);
    EXPECT_EQ(write.data, (sim::Bytes{0x12, 0x34, 0x56}));
    const sim::Request& read = bridge.Log()[1];
    EXPECT_EQ(read.transfer, sim::Transfer::ControlIn);
    EXPECT_EQ(read.request, kStatusRequest);
    EXPECT_EQ(read.index, 0x0007);
}

// One endpoint layout. Bit 7 of an endpoint address means device to host, so 0x85 is an IN
// endpoint and 0x01 an OUT endpoint.
struct EndpointCase {
    const char* name;
    std::set<uint8_t> interrupt;
    uint8_t bulkIn;
    uint8_t bulkOut;
};

class BulkEndpoints : public LibusbBackend, public ::testing::WithParamInterface<EndpointCase> {};

TEST_P(BulkEndpoints, EachTransferClaimsAndReleasesInterfaceZero) {
    const EndpointCase& c = GetParam();
    standin::DeviceSetup setup;
    setup.interruptEndpoints = c.interrupt;
    setup.bulkIn = c.bulkIn;
    setup.bulkOut = c.bulkOut;
    const int bus = PlugBridge(kBridgeVendorId, 0x0001, setup);
    sim::SimBridge& bridge = *bridges_.back();
    std::vector<uint8_t> sent(1000);
    // The byte counter wraps after 255, so byte 600 is 600 - 512 = 88. A second read that wrongly
    // began at the start of the data again would return 0 there and fail the comparison.
    std::iota(sent.begin(), sent.end(), uint8_t{0});
    bridge.ScriptBulkData(sent);
    Handle h = Open(Path(kStillImage, 0));

    ASSERT_TRUE(WriteFile(h, sent.data(), static_cast<uint32_t>(sent.size())));
    // Checked before the reads, which replace the last endpoint with the IN one.
    EXPECT_EQ(standin::Counts(bus).lastBulkEndpoint, c.bulkOut);
    std::vector<uint8_t> first(600), second(400);
    ASSERT_TRUE(ReadFile(h, first.data(), 600));
    ASSERT_TRUE(ReadFile(h, second.data(), 400));
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(first, sent);

    const standin::DeviceCounts counts = standin::Counts(bus);
    EXPECT_EQ(counts.lastBulkEndpoint, c.bulkIn);
    EXPECT_EQ(counts.lastBulkTimeout, kBulkTimeoutMs);
    // One write and two reads. Three claims and three releases show that the interface is given
    // back between transfers; a claim held across them would count once.
    EXPECT_EQ(counts.bulkTransfers, 3);
    EXPECT_EQ(counts.claims, 3);
    EXPECT_EQ(counts.releases, 3);
    EXPECT_EQ(counts.bulkWithoutClaim, 0);
    // Each request reaches the device as a single transfer of its full length, not cut into
    // packets.
    EXPECT_EQ(bridge.BulkLengths(), (std::vector<uint32_t>{1000, 600, 400}));
}

// In the last layout the interrupt endpoints 0x85 and 0x01 share their directions with the bulk
// ones, so the backend has to go by transfer type as well as direction. The case names become part
// of the test names, which GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, BulkEndpoints,
                         ::testing::Values(EndpointCase{"InterruptFirst", {0x83}, 0x81, 0x02},
                                           EndpointCase{"OtherAddresses", {}, 0x86, 0x04},
                                           EndpointCase{
                                               "InterruptInBetween", {0x85, 0x01}, 0x82, 0x03}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibusbBackend, DeviceWithoutBulkEndpointsFailsBulkTransfersOnly) {
    standin::DeviceSetup setup;
    // Address 0 stands for no bulk endpoint in that direction.
    setup.bulkIn = 0;
    setup.bulkOut = 0;
    const int bus = PlugBridge(kBridgeVendorId, 0x0001, setup);
    Handle h = Open(Path(kStillImage, 0));
    std::array<uint8_t, 16> data{};
    EXPECT_FALSE(ReadFile(h, data.data(), 16));
    EXPECT_FALSE(WriteFile(h, data.data(), 16));
    // The requests are turned down before libusb is asked for a bulk transfer. Control requests
    // need no bulk endpoint and still work.
    EXPECT_EQ(standin::Counts(bus).bulkTransfers, 0);
    EXPECT_TRUE(Write(h, kPacketRequest, 0, {0xA6}));
}

TEST_F(LibusbBackend, BusyInterfaceIsWaitedForThenGivenUp) {
    const int bus = PlugBridge(kBridgeVendorId, 0x0001);
    Handle h = Open(Path(kStillImage, 0));
    std::array<uint8_t, 64> data{};

    // Another copy holds the interface for a few tries: the transfer waits and goes through.
    standin::KeepBusy(bus, 5);
    // Five claims are refused, so this passes only if the backend tries at least a sixth time.
    EXPECT_TRUE(ReadFile(h, data.data(), 64));
    // Held for good: the transfer gives up, the device stays usable.
    standin::KeepBusy(bus, -1);
    EXPECT_FALSE(ReadFile(h, data.data(), 64));
    EXPECT_FALSE(DeviceGone(h));
    standin::KeepBusy(bus, 0);
    EXPECT_TRUE(ReadFile(h, data.data(), 64));
    // The first and the last read; the one given up in between never got as far as a transfer.
    EXPECT_EQ(standin::Counts(bus).bulkTransfers, 2);
}

TEST_F(LibusbBackend, TimeoutsAndShortTransfersFailOneRequest) {
    const int bus = PlugBridge(kBridgeVendorId, 0x0001);
    Handle h = Open(Path(kStillImage, 0));
    std::array<uint8_t, 64> data{};

    // The plan hits the very next transfer, control or bulk, and is then used up, so it is set
    // directly before the request meant to fail.
    standin::TimeOutTransfer(bus, 0);
    EXPECT_FALSE(Write(h, kPacketRequest, 0, {0xA6}));
    EXPECT_TRUE(Write(h, kPacketRequest, 0, {0xA6}));
    standin::TimeOutTransfer(bus, 0);
    EXPECT_FALSE(ReadFile(h, data.data(), 64));
    // The interface is released after a failed transfer, so the next one can claim it.
    EXPECT_TRUE(ReadFile(h, data.data(), 64));
    // 63 of 64 bytes arrive, and a short read counts as a failure rather than as a partial
    // success.
    standin::ShortenNextBulk(bus);
    EXPECT_FALSE(ReadFile(h, data.data(), 64));
    EXPECT_TRUE(ReadFile(h, data.data(), 64));

    EXPECT_FALSE(DeviceGone(h));
    const standin::DeviceCounts counts = standin::Counts(bus);
    // Holds over failed and successful transfers alike: a failure path that kept its claim would
    // leave the counts unequal.
    EXPECT_EQ(counts.claims, counts.releases);
}

TEST_F(LibusbBackend, VanishedDeviceFailsEveryRequestAndLeavesTheList) {
    const int bus = PlugBridge(kBridgeVendorId, 0x0001);
    PlugBridge(kBridgeVendorId, 0x0002);
    Handle h = Open(Path(kStillImage, 0));
    ASSERT_TRUE(Write(h, kPacketRequest, 0, {0xA6}));
    EXPECT_FALSE(DeviceGone(h));

    standin::Vanish(bus);
    std::array<uint8_t, 64> data{};
    // This request is the one that meets the "no device" answer, and from it the handle learns
    // that the device is gone.
    EXPECT_FALSE(Write(h, kPacketRequest, 0, {0xA6}));
    EXPECT_TRUE(DeviceGone(h));
    EXPECT_FALSE(ReadFile(h, data.data(), 64));
    std::array<uint8_t, kDeviceDescriptorSize> descriptor{};
    EXPECT_FALSE(DeviceIoControl(h, kIoctlGetDeviceDescriptor, nullptr, 0, descriptor.data(),
                                 kDeviceDescriptorSize));
    // Only the request that found the device gone reached libusb; the rest failed at once.
    EXPECT_EQ(standin::Counts(bus).callsWhileGone, 1);

    // Index 0 now names the device that was second.
    Handle next = Open(Path(kStillImage, 0));
    ASSERT_NE(next, kInvalidHandle);
    EXPECT_FALSE(DeviceGone(next));
    // Bus numbers do not move up when a device vanishes: the second device is still number 1 here,
    // although its path index went from 1 to 0.
    EXPECT_EQ(standin::Counts(1).opens, 1);
}

} // namespace
