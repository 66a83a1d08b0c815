// One attached USB device as the platform's device operations see it. The libusb backend
// implements it for real boards; tests attach simulated boards at a device path index.
#pragma once

#include <cstdint>
#include <memory>

#include "platform_export.h"

namespace platform::usb {

class Device {
  public:
    virtual ~Device() = default;
    // Vendor control transfer device-to-host: request, index, `length` bytes into `data`.
    virtual bool ControlIn(uint8_t request, uint16_t index, uint8_t* data, uint16_t length) = 0;
    // Vendor control transfer host-to-device.
    virtual bool ControlOut(uint8_t request, uint16_t index, const uint8_t* data,
                            uint16_t length) = 0;
    virtual bool BulkIn(uint8_t* data, uint32_t length) = 0;
    virtual bool BulkOut(const uint8_t* data, uint32_t length) = 0;
    // The standard 18-byte device descriptor.
    virtual bool GetDeviceDescriptor(uint8_t (&descriptor)[18]) = 0;
    // True once the device has been unplugged: no request will reach it again.
    virtual bool Gone() const { return false; }
};

// Puts `device` at device path index `index`, in front of any real device there.
PLATFORM_API void AttachSimulatedDevice(int index, std::shared_ptr<Device> device);
// Removes every simulated device; handles still open on one fail from then on.
PLATFORM_API void DetachSimulatedDevices();

} // namespace platform::usb
