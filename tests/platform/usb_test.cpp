/*
 * Drives the Windows-style USB calls for opening, control, bulk transfer and closing against a
 * simulated bridge, then compares what the caller got with what the bridge logged. The fixture
 * attaches a bridge at number 7 for each of its tests and detaches it afterwards, so a path opens
 * only if it ends in that number. Answers are scripted on the bridge before the call that reads
 * them. An empty log shows that a call was refused before any request reached the device. The last
 * test stands outside the fixture and needs nothing attached.
 */
#include "platform/usb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/usb_device.h"
#include "tests/sim/sim_bridge.h"

namespace {

using namespace platform::usb;

constexpr uint16_t kVendor = 0xF055;
constexpr uint16_t kProduct = 0x1234;

class UsbTest : public ::testing::Test {
  protected:
    void SetUp() override { bridge_ = sim::AttachBridge(7, kVendor, kProduct); }
    void TearDown() override { DetachSimulatedDevices(); }
    // Shared ownership lets a test still read the log after the bridge has been detached.
    std::shared_ptr<sim::SimBridge> bridge_;
};

TEST_F(UsbTest, OnlyWellFormedDevicePathsOpen) {
    struct Case {
        const char* path;
        bool opens;
    };
    // Both driver prefixes reach the same device. The number may have leading zeros but no sign or
    // trailing text, the prefix is case-sensitive, and a number too large for an integer must
    // fail, not wrap round to some device.
    const Case cases[] = {
        {"\\\\.\\Usbscan7", true},
        {"\\\\.\\Geneusb7", true},
        {"\\\\.\\Usbscan07", true},
        {"\\\\.\\Usbscan8", false},
        {"\\\\.\\Usbscan", false},
        {"\\\\.\\Usbscan-7", false},
        {"\\\\.\\Usbscan7x", false},
        {"\\\\.\\Usbscan+7", false},
        {"Usbscan7", false},
        {"\\\\.\\usbscan7", false},
        {"", false},
        {"\\\\.\\Usbscan99999999999999999999", false},
    };
    for (const Case& c : cases) {
        Handle handle = CreateFileA(c.path);
        EXPECT_EQ(handle != kInvalidHandle, c.opens) << c.path;
        CloseHandle(handle);
    }
    EXPECT_EQ(CreateFileA(nullptr), kInvalidHandle);
}

TEST_F(UsbTest, VendorCodesCarryRequestIndexAndLowBytes) {
    Handle handle = CreateFileA("\\\\.\\Geneusb7");
    uint8_t byte = 0x42;
    // Only the low parts of the fields count: request 0x1288 goes out as 0x88, length 0x101 as 1
    // and index 0x30010 as 0x0010. Without the cut to one byte, the length would run 256 bytes
    // past the single byte supplied.
    RequestBlock write{0x1288, 0x101, &byte, 0x30010};
    EXPECT_TRUE(DeviceIoControl(handle, kIoctlVendorWrite, &write, sizeof write, nullptr, 0));
    bridge_->ScriptBytes(0x86, {0x9A, 0x9B});
    uint8_t answer[2] = {};
    RequestBlock read{0x86, 2, answer, 0};
    EXPECT_TRUE(DeviceIoControl(handle, kIoctlVendorRead, &read, sizeof read, answer, 2));
    EXPECT_EQ(answer[0], 0x9A);
    EXPECT_EQ(answer[1], 0x9B);

    ASSERT_EQ(bridge_->Log().size(), 2u);
    const sim::Request& w = bridge_->Log()[0];
    EXPECT_EQ(w.transfer, sim::Transfer::ControlOut);
    EXPECT_EQ(w.request, 0x88);
    EXPECT_EQ(w.index, 0x0010);
    EXPECT_EQ(w.data, sim::Bytes{0x42});
    const sim::Request& r = bridge_->Log()[1];
    EXPECT_EQ(r.transfer, sim::Transfer::ControlIn);
    EXPECT_EQ(r.request, 0x86);
    EXPECT_EQ(r.length, 2u);
    CloseHandle(handle);
}

TEST_F(UsbTest, MalformedControlCallsFailWithoutReachingTheDevice) {
    Handle handle = CreateFileA("\\\\.\\Usbscan7");
    uint8_t out[32] = {};
    RequestBlock read{0x84, 4, out, 0};
    RequestBlock write{0x83, 2, nullptr, 0};
    // The block asks for 4 bytes but the output buffer is given as 3.
    EXPECT_FALSE(DeviceIoControl(handle, kIoctlVendorRead, &read, sizeof read, out, 3));
    // A request block one byte short is refused, as is a missing one.
    EXPECT_FALSE(DeviceIoControl(handle, kIoctlVendorRead, &read, sizeof read - 1, out, 4));
    EXPECT_FALSE(DeviceIoControl(handle, kIoctlVendorRead, nullptr, 0, out, 4));
    // Two bytes are to be sent, but the data pointer is null.
    EXPECT_FALSE(DeviceIoControl(handle, kIoctlVendorWrite, &write, sizeof write, nullptr, 0));
    EXPECT_FALSE(DeviceIoControl(handle, kIoctlGetIds, nullptr, 0, out, kIdBlockSize - 1));
    EXPECT_FALSE(DeviceIoControl(handle, kIoctlGetDeviceDescriptor, nullptr, 0, out,
                                 kDeviceDescriptorSize - 1));
    EXPECT_FALSE(DeviceIoControl(handle, 0x80002004, nullptr, 0, out, sizeof out));
    EXPECT_FALSE(ReadFile(handle, nullptr, 4));
    EXPECT_FALSE(WriteFile(handle, nullptr, 4));
    EXPECT_TRUE(bridge_->Log().empty());
    CloseHandle(handle);
}

TEST_F(UsbTest, IdBlockAndDescriptorCarryTheDevicesIdentifiers) {
    Handle handle = CreateFileA("\\\\.\\Usbscan7");
    uint8_t ids[kIdBlockSize];
    // The non-zero fill proves that the call itself writes the four trailing zeros.
    std::memset(ids, 0xEE, sizeof ids);
    ASSERT_TRUE(DeviceIoControl(handle, kIoctlGetIds, ids, sizeof ids, ids, sizeof ids));
    // Each identifier is stored low byte first, so 0xF055 becomes 55 F0 and 0x1234 becomes 34 12.
    const uint8_t expectedIds[kIdBlockSize] = {0x55, 0xF0, 0x34, 0x12, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(ids, expectedIds, sizeof ids), 0);

    uint8_t descriptor[kDeviceDescriptorSize] = {};
    ASSERT_TRUE(DeviceIoControl(handle, kIoctlGetDeviceDescriptor, nullptr, 0, descriptor,
                                sizeof descriptor));
    EXPECT_EQ(descriptor[0], kDeviceDescriptorSize);
    EXPECT_EQ(descriptor[kDescriptorVendorOffset], 0x55);
    EXPECT_EQ(descriptor[kDescriptorVendorOffset + 1], 0xF0);
    EXPECT_EQ(descriptor[kDescriptorProductOffset], 0x34);
    EXPECT_EQ(descriptor[kDescriptorProductOffset + 1], 0x12);
    CloseHandle(handle);
}

TEST_F(UsbTest, BulkReadAndWriteReachTheDevice) {
    Handle handle = CreateFileA("\\\\.\\Usbscan7");
    const uint8_t scripted[3] = {1, 2, 3};
    bridge_->ScriptBulkData(scripted);
    uint8_t in[3] = {};
    ASSERT_TRUE(ReadFile(handle, in, 3));
    EXPECT_EQ(std::memcmp(in, scripted, 3), 0);
    ASSERT_TRUE(WriteFile(handle, scripted, 2));
    // The write is the latest request, so it is the last entry, and it holds just the two bytes
    // asked for out of three.
    EXPECT_EQ(bridge_->Log().back().data, (sim::Bytes{1, 2}));
    CloseHandle(handle);
}

TEST_F(UsbTest, DetachedDevicesAndClosedHandlesFailEveryCall) {
    Handle detached = CreateFileA("\\\\.\\Usbscan7");
    Handle closed = CreateFileA("\\\\.\\Usbscan7");
    CloseHandle(closed);
    DetachSimulatedDevices();
    // The old handle must stay dead although number 7 is in use again. bridge_ still refers to the
    // first bridge, so the log checked below is that of the detached device.
    sim::AttachBridge(7, kVendor, kProduct); // a new device at the same place is not the old one
    uint8_t buffer[kDeviceDescriptorSize] = {};
    for (Handle handle : {detached, closed, kInvalidHandle}) {
        EXPECT_FALSE(ReadFile(handle, buffer, 1));
        EXPECT_FALSE(WriteFile(handle, buffer, 1));
        EXPECT_FALSE(
            DeviceIoControl(handle, kIoctlGetDeviceDescriptor, nullptr, 0, buffer, sizeof buffer));
    }
    EXPECT_TRUE(bridge_->Log().empty());
    CloseHandle(detached);
}

// No board is attached where the tests run: every path, of either driver, fails to open.
TEST(UsbWithoutDevices, EveryOpenFailsCleanly) {
    for (const char* prefix : {"\\\\.\\Usbscan", "\\\\.\\Geneusb"}) {
        // Numbers 0 to 126 are tried with each prefix.
        for (int i = 0; i < 127; ++i) {
            std::string path = prefix + std::to_string(i);
            EXPECT_EQ(CreateFileA(path.c_str()), kInvalidHandle) << path;
        }
    }
}

} // namespace
