// The real-device side of the USB device operations, kept out of the exported interface.
#pragma once

#include <memory>

#include "platform/usb_device.h"

namespace platform::usb {

// The `index`-th attached device that carries one of our vendor ids, or nullptr when there is no
// such device or libusb cannot be used. Every caller that names the same physical device gets the
// same object, so a process holds one libusb handle per device.
std::shared_ptr<Device> OpenLibusbDevice(int index);

} // namespace platform::usb
