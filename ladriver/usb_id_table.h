// The (vendor, product) pairs under which the logic-analyzer boards' bridge may enumerate, in the
// order detection tries them: the bridge vendor's products first, then two further vendors'.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/usb_ids.h"

namespace laj818 {

using platform::usb::UsbIds;

inline constexpr uint16_t kProductLaPrimary = 0x0818;
inline constexpr uint16_t kProductLaAlternate = 0x0819;
inline constexpr uint16_t kProductLaCombined = 0x0820;
inline constexpr uint16_t kProductLaExpansion = 0x0821;
inline constexpr uint16_t kProductLaUsb11 = 0x0822;
inline constexpr uint16_t kProductLaLoader = 0x0823;
inline constexpr uint16_t kProductLaSecondA = 0x0830;
inline constexpr uint16_t kProductLaSecondB = 0x0831;
inline constexpr uint16_t kProductLaSecondC = 0x0832;
inline constexpr uint16_t kProductLaSecondD = 0x0833;
inline constexpr uint16_t kProductLaSecondE = 0x0834;
inline constexpr uint16_t kProductLaThirdA = 0x0840;
inline constexpr uint16_t kProductLaThirdB = 0x0841;
inline constexpr uint16_t kProductLaThirdC = 0x0842;
inline constexpr uint16_t kProductLaThirdD = 0x0843;
inline constexpr uint16_t kProductLaThirdE = 0x0844;

inline constexpr std::array<UsbIds, 16> kDetectionIds{{
    {platform::usb::kBridgeVendorId, kProductLaPrimary},
    {platform::usb::kBridgeVendorId, kProductLaAlternate},
    {platform::usb::kBridgeVendorId, kProductLaCombined},
    {platform::usb::kBridgeVendorId, kProductLaExpansion},
    {platform::usb::kBridgeVendorId, kProductLaUsb11},
    {platform::usb::kBridgeVendorId, kProductLaLoader},
    {platform::usb::kSecondVendorId, kProductLaSecondA},
    {platform::usb::kSecondVendorId, kProductLaSecondB},
    {platform::usb::kSecondVendorId, kProductLaSecondC},
    {platform::usb::kSecondVendorId, kProductLaSecondD},
    {platform::usb::kSecondVendorId, kProductLaSecondE},
    {platform::usb::kThirdVendorId, kProductLaThirdA},
    {platform::usb::kThirdVendorId, kProductLaThirdB},
    {platform::usb::kThirdVendorId, kProductLaThirdC},
    {platform::usb::kThirdVendorId, kProductLaThirdD},
    {platform::usb::kThirdVendorId, kProductLaThirdE},
}};

// `SetupIO` searches the first 14 pairs; `DSOJ313FINDING` the whole list without its second pair.
inline constexpr std::size_t kSetupIoIdCount = 14;
inline constexpr std::size_t kSkippedByFinding = 1;

} // namespace laj818
