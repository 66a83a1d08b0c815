#pragma once
// Everything the program hands by reference to the acquisition libraries.

#include <array>
#include <cstdint>

#include "dsodriver/api/records.h"
#include "ladriver/api/la_records.h"

namespace state {

inline constexpr int kLaBoardArray = 21;  // per logic-analyzer board slot, elements 0..20
inline constexpr int kLaCapFlagCount = 7; // LaCapFlags elements 0..6
inline constexpr int kChanChangedCount = 51;

// LaCapFlags elements.
inline constexpr int kCapClockCode = 0;    // the analyzer's sample-clock code 0..34
inline constexpr int kCapClockSource = 1;  // a copy of ClockSrc
inline constexpr int kCapOptionA = 2;      // always 1
inline constexpr int kCapOptionB = 3;      // always 4
inline constexpr int kCapTimeAdjCount = 4; // SlotTimeAdj entries the read-back fills: 4
inline constexpr int kCapEdgeFlag = 5;     // 1 = trigger on the entry into the final pattern
inline constexpr int kCapDeepRecord = 6;   // 1 when Depth is above 7

struct DriverParams {
    dsow3::DsoState DsoState{};               // the oscilloscope library's state record
    dsow3::DsoShadow DsoShadow{};             // its register shadows and detection results
    std::array<std::uint8_t, 1> FoundModel{}; // element 0: model code from detection, 0 = none
    std::int32_t OsPlatform = 0;              // 1 Windows 95/98/ME, 2 NT family, 0 other
    std::array<std::uint8_t, kChanChangedCount> ChanChanged{}; // per channel code
    std::int16_t LaSettings[laj818::kLaSettingsCount]{};  // the logic-analyzer library's settings
    std::uint8_t LaStatus[laj818::kLaStatusCount]{};      // its status and register shadows
    std::array<std::uint8_t, kLaBoardArray> LaPresent{};  // per board slot: 1 = present
    std::array<std::uint8_t, kLaBoardArray> LaSlotKind{}; // board kind per slot (detection)
    std::array<std::uint8_t, kLaBoardArray> LaSlotInfo{}; // sub-information per slot (detection)
    std::uint8_t LaProbeByte = 0;                         // detection's probe byte
    std::array<std::uint8_t, kLaBoardArray> LaAux{};      // a further detection argument
    std::array<std::int16_t, 1> LaPort{};                 // element 0: port argument, always 0
    std::array<std::int32_t, kLaBoardArray> LaRecLen{};   // record length per board
    std::array<std::uint8_t, kLaCapFlagCount> LaCapFlags{};
    std::uint8_t LaOption = 0; // option byte of the analyzer's start; nothing assigns it
    std::array<std::uint8_t, kLaBoardArray> pPodMode{};          // per pod: 1 analyzer, 0 pattern
    std::array<std::int16_t, laj818::kPodLevelCount> PodLevel{}; // pod thresholds and levels
};

} // namespace state
