// Registers, command bytes and control bits of the logic-analyzer boards. Every register is
// write-only; the library keeps a shadow of the ones it changes bit by bit.
#pragma once

#include <cstdint>

namespace laj818 {

// Register numbers.
inline constexpr uint8_t kRegTriggerData = 0; // trigger-memory words and step records
inline constexpr uint8_t kRegClock = 1;       // divider bits 0..4, bit 5, channel-mode bits 6..7
inline constexpr uint8_t kRegControl2 = 2;
inline constexpr uint8_t kRegControl3 = 3;
inline constexpr uint8_t kRegControl4 = 4;
inline constexpr uint8_t kRegTriggerClear = 7;
inline constexpr uint8_t kRegPod = 8;
inline constexpr uint8_t kRegBoardSelect = 9; // bit s selects slot s
inline constexpr uint8_t kRegClockLatch = 10;
inline constexpr uint8_t kRegExpansionRead = 0xAB;

inline constexpr uint8_t kSelectNone = 0;
inline constexpr uint8_t kSelectAll = 0xFF;
inline constexpr uint8_t kExpansionReadValue = 239;

// Command bytes sent with the 0x83 request before a bulk transfer or a status read.
inline constexpr uint8_t kCmdPatternData = 0;
inline constexpr uint8_t kCmdDownload = 5; // threshold DAC frame follows
inline constexpr uint8_t kCmdUpload = 6;   // status byte or bank memory follows

// Register-1 bits: the divider code, the fast-clock bit of the internal clock and the channel-mode
// field, forced to 11 while trigger or pattern memory loads.
inline constexpr uint8_t kR1DividerMask = 0x1F;
inline constexpr uint8_t kR1FastClock = 0x20; // internal clock only, at the highest rates of a mode
inline constexpr uint8_t kR1ModeMask = 0xC0;
inline constexpr uint8_t kR1Mode32Channels = 0xC0;
inline constexpr uint8_t kR1Mode16Channels = 0x80;
inline constexpr uint8_t kR1Mode8Channels = 0x40;

// Register-2 bits.
inline constexpr uint8_t kR2StepPass = 0x01; // trigger-memory writes go to the sequencer steps
inline constexpr uint8_t kR2ForceTrigger = 0x02;
inline constexpr uint8_t kR2HostAccess = 0x04; // board memory open to the host: loads, read-back
inline constexpr uint8_t kR2AccessBits = kR2StepPass | kR2ForceTrigger | kR2HostAccess;

// Register-3 bits.
inline constexpr uint8_t kR3Load = 0x01; // trigger memory or trigger address being loaded
inline constexpr uint8_t kR3Arm = 0x02;
inline constexpr uint8_t kR3ShiftEnable = 0x04;
inline constexpr uint8_t kR3Strobe = 0x08;        // clocks address bits and trigger-memory words
inline constexpr uint8_t kR3InternalClock = 0x10; // cleared for external and pattern clocks
inline constexpr uint8_t kR3LoadEnable = 0x20;    // pulsed and held while the trigger memory opens
inline constexpr uint8_t kR3PodPower = 0x40;
inline constexpr uint8_t kR3ProbeSecond = 0x80; // selects the second probe status

// Register-4 bits (shadow in block byte 0). The bank select of the read-back shares the address
// lines and bit 4.
inline constexpr uint8_t kR4AddressBit = 0x01;
inline constexpr uint8_t kR4BankHigh = 0x10;  // bank 4; also set at capture start by an option
inline constexpr uint8_t kR4LoadClear = 0x20; // cleared while the trigger memory opens
inline constexpr uint8_t kR4AddressLoad = 0x40;
inline constexpr uint8_t kR4CarePass = 0x80; // trigger-memory words go to the care table
inline constexpr uint8_t kR4PatternRestart = kR4CarePass; // pulsed before each pattern pass
inline constexpr uint8_t kR4BankBits = kR4AddressBit | kR4BankHigh | kR4AddressLoad;

// Register-8 bits: the serial control shift, the pod functions and the expansion mode.
inline constexpr uint8_t kR8Data = 0x01;
inline constexpr uint8_t kR8Latch = 0x02;
inline constexpr uint8_t kR8Clock = 0x04;
inline constexpr uint8_t kR8PodAnalyzer = 0x08;
inline constexpr uint8_t kR8PodPattern = 0x10;
inline constexpr uint8_t kR8Expansion = 0x20;
inline constexpr uint8_t kR8PodBits = kR8PodAnalyzer | kR8PodPattern;

// Status bits.
inline constexpr int kStatusNotArmed = 0x20;  // bit 5: set until the boards are armed
inline constexpr int kStatusTriggered = 0x10; // bit 4
inline constexpr int kStatusNoBoard = 0x40;   // bit 6 of the probe reads
inline constexpr int kStatusPodDetect = 0x80; // bit 7 of the second probe read

// `SerialControlByte` bits.
inline constexpr uint8_t kScDeep = 0x01;
inline constexpr uint8_t kScFreeRun = 0x02;
inline constexpr uint8_t kScStrobe = 0x04;
inline constexpr uint8_t kScKeepMask = 0x0D;

} // namespace laj818
