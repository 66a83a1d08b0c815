/*
 * Plays a USB device and a clock to a driver, with the outcome and data of its transfers drawn
 * from the same input the fuzz target reads. A transfer first takes a fate byte in Answer, and a
 * read that succeeds then takes its data, so the driver's requests shift what the target draws
 * next. The device keeps a reference to that input, which must outlive the PluggedDevice.
 */
#include "fuzz/fuzz_device.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/clock.h"

namespace fuzz {

namespace {

// Fate bytes 0..5 fail the request, 6 unplugs the device, the rest answer it.
constexpr uint8_t kVanish = 6;
constexpr uint32_t kTickStep = 50;
constexpr std::size_t kVendorOffset = 8;
constexpr std::size_t kProductOffset = 10;

} // namespace

void InputBytes::Fill(uint8_t* out, std::size_t n) {
    // With 3 bytes left and 8 asked for, 3 are copied and the pattern goes on from index 3 with
    // 93, 124 and so on.
    const std::size_t take = std::min(n, size_ - std::min(at_, size_));
    if (take > 0)
        std::memcpy(out, data_ + at_, take);
    at_ += take;
    // Past the input a bulk read repeats a pattern instead of consuming more.
    for (std::size_t i = take; i < n; ++i)
        out[i] = static_cast<uint8_t>(i * 31);
}

bool FuzzDevice::Answer() {
    if (gone_)
        return false;
    const uint8_t fate = input_.Byte();
    if (fate == kVanish)
        gone_ = true;
    // A used-up input reads as fate 0, which would fail; the Empty test turns that into success,
    // so a device still present keeps answering.
    return fate > kVanish || input_.Empty();
}

bool FuzzDevice::ControlIn(uint8_t, uint16_t, uint8_t* data, uint16_t length) {
    if (!Answer())
        return false;
    for (uint16_t i = 0; i < length; ++i)
        data[i] = input_.Byte();
    return true;
}

bool FuzzDevice::ControlOut(uint8_t, uint16_t, const uint8_t*, uint16_t) {
    return Answer();
}

bool FuzzDevice::BulkIn(uint8_t* data, uint32_t length) {
    if (!Answer())
        return false;
    input_.Fill(data, length);
    return true;
}

bool FuzzDevice::BulkOut(const uint8_t*, uint32_t) {
    return Answer();
}

bool FuzzDevice::GetDeviceDescriptor(uint8_t (&descriptor)[18]) {
    // The descriptor takes no fate byte, so just a vanished device refuses it.
    if (gone_)
        return false;
    std::memset(descriptor, 0, sizeof descriptor);
    descriptor[0] = sizeof descriptor;
    platform::PutLe16(descriptor + kVendorOffset, vendor_);
    platform::PutLe16(descriptor + kProductOffset, product_);
    return true;
}

PluggedDevice::PluggedDevice(InputBytes& input, uint16_t vendor, uint16_t product) {
    platform::usb::AttachSimulatedDevice(0, std::make_shared<FuzzDevice>(input, vendor, product));
    platform::SetTickSource(
        [](void* self) {
            uint32_t& now = *static_cast<uint32_t*>(self);
            now += kTickStep;
            return now;
        },
        &now_);
}

PluggedDevice::~PluggedDevice() {
    // The tick source holds a pointer to now_, so it must be cleared before this object ends.
    platform::SetTickSource(nullptr, nullptr);
    platform::usb::DetachSimulatedDevices();
}

} // namespace fuzz
