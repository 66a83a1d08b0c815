// Bits that the boards of both oscilloscope drivers give the same meaning, in the control, mode
// and trigger-control register families.
#pragma once

#include <cstdint>

// A namespace of its own, so that each driver takes them all with one using-directive.
namespace scopecore::register_bits {

// Control family.
inline constexpr uint8_t kControlStatusSelect = 0x01; // set before every status read
inline constexpr uint8_t kControlDelayData = 0x01;    // the delay counter's data line
inline constexpr uint8_t kControlStart = 0x02;        // a rising edge starts the acquisition

// Mode family.
inline constexpr uint8_t kModeBlockRead = 0x04;     // read-back selection, set before block reads
inline constexpr uint8_t kModeReadSelect = 0x0E;    // the read-back selection field
inline constexpr uint8_t kModeFrontEndClock = 0x10; // shift clock of the front-end chains

// Trigger-control family.
inline constexpr uint8_t kTrigStrobe = 0x01;     // dropped before a status read
inline constexpr uint8_t kTrigDelayClock = 0x01; // the delay counter's clock line
inline constexpr uint8_t kTrigDelayLoad = 0x02;
inline constexpr uint8_t kTrigDeepRecord = 0x10; // with the deepest record codes
inline constexpr uint8_t kTrigClockPathLow = 0x20;
inline constexpr uint8_t kTrigClockPathHigh = 0x40;
inline constexpr uint8_t kTrigClockPath = kTrigClockPathLow | kTrigClockPathHigh; // end a capture
inline constexpr uint8_t kTrigArmed = 0x80; // clearing it forces the trigger
// The record-depth and clock-path bits that the arm copies from bank 0 to the other banks.
inline constexpr uint8_t kTrigBankShared = kTrigDeepRecord | kTrigClockPath;

} // namespace scopecore::register_bits
