#pragma once
// Everything the program hands by reference to the acquisition libraries.

#include <array>
#include <cstdint>

#include "dsodriver/api/records.h"
#include "ladriver/api/la_records.h"

namespace state {

struct DriverParams {
    dsow3::DsoState DsoState{};   // the oscilloscope library's state record
    dsow3::DsoShadow DsoShadow{}; // its register shadows and detection results
    std::array<std::uint8_t, 1> FoundModel{}; // element 0: model code detection reported
    std::int32_t OsPlatform = 0;
    std::array<std::uint8_t, 51> ChanChanged{};          // per channel code
    std::int16_t LaSettings[laj818::kLaSettingsCount]{}; // the logic-analyzer library's settings
    std::uint8_t LaStatus[laj818::kLaStatusCount]{};     // its status and register shadows
    std::array<std::uint8_t, 21> LaPresent{};
    std::array<std::uint8_t, 21> LaSlotKind{};
    std::array<std::uint8_t, 21> LaSlotInfo{};
    std::array<std::uint8_t, 21> LaProbeByte{}; // detection's probe byte; not read here
    std::array<std::uint8_t, 21> LaAux{};       // handed to detection; not read here
    std::array<std::int32_t, 21> LaRecLen{};
    std::array<std::uint8_t, 7> LaCapFlags{};
    std::uint8_t LaOption = 0;
    std::array<std::uint8_t, 21> pPodMode{};
    std::array<std::int16_t, 61> PodLevel{};
};

} // namespace state
