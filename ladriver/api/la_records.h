// The records the program shares with the logic-analyzer library: element indexes of
// `LaSettings` (16-bit words) and `LaStatus` (bytes), the expansion-mode marker and the values the
// elements carry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace laj818 {

// Both records hold elements 0..1100.
inline constexpr std::size_t kLaSettingsCount = 1101;
inline constexpr std::size_t kLaStatusCount = 1101;

// `LaSettings` elements.
inline constexpr std::size_t kSetProbeResult = 0; // low byte: probe bit 7 from DSOJ313FINDING
inline constexpr std::size_t kSetDriverKind = 1009;
inline constexpr std::size_t kSetExpansionMode = 1015;

// Written into `LaSettings` element 1015 by the program to put the library into the 32-channel
// expansion mode; any other value is normal mode.
inline constexpr int16_t ExpansionMarker = 0x4C41;

// `LaStatus` elements 0..31 mirror the library's configuration block; these indexes serve both.
inline constexpr std::size_t kStaReg4Shadow = 0;
inline constexpr std::size_t kStaPowerByte = 2;
inline constexpr std::size_t kStaMemoryCode = 20;
inline constexpr std::size_t kStaSlotInfo = 21;
inline constexpr std::size_t kStaExpansionKind = 22;
inline constexpr std::size_t kStaChannelMode = 25;
inline constexpr std::size_t kStaReg4Bit4Option = 26;
inline constexpr std::size_t kStaLinkCode = 35;
inline constexpr std::size_t kStaReg3Shadow = 40;
inline constexpr std::size_t kStaReg2Shadow = 44;
inline constexpr std::size_t kStaPortCode = 1007;
inline constexpr std::size_t kStaLink = 1008;
inline constexpr std::size_t kStaMirrorCount = 32;

// Memory-size codes (`LaStatus` 20) and board kinds (the probe result).
inline constexpr uint8_t kMemCode256K = 4;
inline constexpr uint8_t kMemCode512K = 2;
inline constexpr uint8_t kMemCode1M = 3;
inline constexpr uint8_t kKindNone = 0;
inline constexpr uint8_t kKind512K = 2;
inline constexpr uint8_t kKind1M = 3;
inline constexpr uint8_t kKind256K = 4;
inline constexpr uint8_t kKind128K = 5;

// Channel modes (`LaStatus` 25).
inline constexpr uint8_t kMode32Channels = 0;
inline constexpr uint8_t kMode16Channels = 1;
inline constexpr uint8_t kMode8Channels = 2;

// Link codes (`LaStatus` 35 and 1008) and the port code (`LaStatus` 1007).
inline constexpr uint8_t kLinkUsb11 = 3;
inline constexpr uint8_t kLinkUsb20 = 4;
inline constexpr uint8_t kPortUsb = 4;

// Board slots, sample banks per board and the rows of the pointer table (slot x 5 + bank).
inline constexpr int kSlotCount = 8;
inline constexpr int kBankCount = 5;
inline constexpr int kPointerCount = kSlotCount * kBankCount;

// Trigger program: 512 sequencer levels and 512 trigger words of 256 characters.
inline constexpr int kLevelCount = 512;
inline constexpr int kWordCount = 512;
inline constexpr int kLaneCount = 256;

// `SlotTimeAdj` holds ten entries (data slots 0..9); `LaRecLen` elements 0..20.
inline constexpr int kSlotTimeAdjCount = 10;
inline constexpr int kRecLenCount = 21;

// `PodLevel`: elements 3s..3s+2 the thresholds of slot s, 30+s its fourth DAC.
inline constexpr int kPodLevelCount = 61;
inline constexpr int kPodLevelFourthDac = 30;

} // namespace laj818
