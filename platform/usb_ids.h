// The USB identifiers of our boards: the one place they are written.
#pragma once

#include <array>
#include <cstdint>

namespace platform::usb {

struct UsbIds {
    uint16_t vendor;
    uint16_t product;
};

// The bridge chip's vendor and the two further vendors whose products our boards may enumerate
// as. libusb opens no device that carries none of them.
inline constexpr uint16_t kBridgeVendorId = 0xF055;
inline constexpr uint16_t kSecondVendorId = 0xF056;
inline constexpr uint16_t kThirdVendorId = 0xF057;
inline constexpr std::array<uint16_t, 3> kOurVendorIds{kBridgeVendorId, kSecondVendorId,
                                                       kThirdVendorId};

inline constexpr bool IsOurVendor(uint16_t vendor) {
    for (uint16_t v : kOurVendorIds)
        if (v == vendor)
            return true;
    return false;
}

} // namespace platform::usb
