// The vendor and product identifier pairs the oscilloscope boards may enumerate with, in the
// order detection tries them: twelve products of the bridge chip's vendor, then two further
// vendors. The vendor ids themselves live with the platform's USB identifiers.
#pragma once

#include <array>

#include "platform/usb_ids.h"

namespace scopecore {

inline constexpr std::array<platform::usb::UsbIds, 14> kBoardIds{{
    {platform::usb::kBridgeVendorId, 0x1001},
    {platform::usb::kBridgeVendorId, 0x1002},
    {platform::usb::kBridgeVendorId, 0x1003},
    {platform::usb::kBridgeVendorId, 0x1004},
    {platform::usb::kBridgeVendorId, 0x1005},
    {platform::usb::kBridgeVendorId, 0x1006},
    {platform::usb::kBridgeVendorId, 0x1007},
    {platform::usb::kBridgeVendorId, 0x1008},
    {platform::usb::kBridgeVendorId, 0x1009},
    {platform::usb::kBridgeVendorId, 0x100A},
    {platform::usb::kBridgeVendorId, 0x100B},
    {platform::usb::kBridgeVendorId, 0x100C},
    {platform::usb::kSecondVendorId, 0x2001},
    {platform::usb::kThirdVendorId, 0x3001},
}};

} // namespace scopecore
