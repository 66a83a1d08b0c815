#include "platform/usb_backend.h"

namespace platform::usb {

std::shared_ptr<Device> OpenLibusbDevice(int) {
    return nullptr;
}

} // namespace platform::usb
