// The board's write-only control registers and their shadows. Registers come in four banks, one
// per channel pair (the high nibble of the register number); the library changes bits in a
// shadow byte and then writes the whole byte. Status is read back one byte per bank.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dsodriver/api/records.h"
#include "scopecore/register_bits.h"
#include "scopecore/shadow_registers.h"

namespace dsow3 {

enum class Reg : uint8_t {
    BankSelect,    // 0x1A: 3 idle, 1 first bank, 2 second bank
    Control,       // 0xAA: status select, read-back set-up, probe bit, trigger source
    Mode,          // 0xA8..0xD8: logic mode, read-back selection, download window
    TrigControl,   // 0xA9..0xD9: strobe, clock path, end of capture, trigger armed
    PowerReadMode, // 0xAB..0xDB: memory read mode, analog power
    Clock,         // 0xAC..0xDC: time-base code, delay mode
    DacData,       // 0xAF, 0xAF, 0xCF, 0xDF: serial DAC and front-end chains
    TrigWords,     // 0xA5, 0xA5, 0xC5, 0xD5: trigger memory strobes
};

using scopecore::RegisterFamily;

// Indexed by Reg.
inline constexpr std::array<RegisterFamily, 8> kRegisterFamilies{{
    {{0x1A, 0x1A, 0x1A, 0x1A}, shadow::kBankSelect, true},
    {{0xAA, 0xAA, 0xAA, 0xAA}, shadow::kControl, false},
    {{0xA8, 0xB8, 0xC8, 0xD8}, shadow::kMode, false},
    {{0xA9, 0xB9, 0xC9, 0xD9}, shadow::kTrigControl, false},
    {{0xAB, 0xBB, 0xCB, 0xDB}, shadow::kPowerReadMode, false},
    {{0xAC, 0xBC, 0xCC, 0xDC}, shadow::kClock, false},
    {{0xAF, 0xAF, 0xCF, 0xDF}, shadow::kDacData, false},
    {{0xA5, 0xA5, 0xC5, 0xD5}, shadow::kTrigWords, false},
}};

// The trigger memory's data register: four bytes per sequencer level.
inline constexpr uint8_t kTriggerMemoryData = 0xA4;
// Status registers of banks 0..3.
inline constexpr std::array<uint8_t, 4> kStatusRegisters{0xA6, 0xB6, 0xC6, 0xD6};
// Register numbers detection stores for the status reads (the USB path maps them to 0xA6).
inline constexpr int32_t kFirstStatusPort = 0x3BC;

// Bank-select values.
inline constexpr uint8_t kBankFirst = 1;
inline constexpr uint8_t kBankSecond = 2;
inline constexpr uint8_t kBankIdle = 3;

using namespace scopecore::register_bits;

// Control register bits (0xAA).
inline constexpr uint8_t kControlReadSetup = 0x04;  // cleared before a read-back and each block
inline constexpr uint8_t kControlBnc = 0x08;        // trigger from the BNC input
inline constexpr uint8_t kControlSourceMask = 0xE0; // trigger source field
inline constexpr uint8_t kControlProbe = 0x80;      // status bit 4 follows it
inline constexpr uint8_t kProbeControl = kControlProbe | kControlStart | kControlStatusSelect;

// Mode register bits (0xA8 family); the front-end clock serves the chains of pairs 0 and 2.
inline constexpr uint8_t kModeLogic8 = 0x80; // eight-channel logic mode, set at power-up

// Power and read-mode register bits (0xAB family).
inline constexpr uint8_t kPowerReadModeMask = 0x0F;
inline constexpr uint8_t kPowerLogicRead = 0x08;
inline constexpr uint8_t kPowerRealTimeDone = 0x10; // after a real-time capture, under 8 channels
inline constexpr uint8_t kPowerTriggerBoard = 0x20; // the trigger board is the source
inline constexpr uint8_t kPowerAnalog = 0x40;

// Clock register bits (0xAC family): the time-base code above the delay-mode bit.
inline constexpr uint8_t kClockDelayMode = 0x01;

// DAC-data register bits (0xAF family): four serial data lines, the offset chains' frame and
// clock, the level DAC's clock and latch, and the clock of the front-end chains of pairs 1 and 3.
inline constexpr uint8_t kDacSerialData = 0x01;
// Data lines of the four offset chains, in the order of the word list.
inline constexpr std::array<uint8_t, 4> kDacChainData{0x01, 0x02, 0x08, 0x04};
inline constexpr uint8_t kDacOffsetFrame = 0x10;
inline constexpr uint8_t kDacLevelClock = 0x10;
inline constexpr uint8_t kDacOffsetClock = 0x20;
inline constexpr uint8_t kDacLevelLatch = 0x40;
inline constexpr uint8_t kDacFrontEndClock = 0x80;

// Trigger-words register bits (0xA5 family).
inline constexpr uint8_t kWordsStrobe = 0x01;       // takes the four bytes of one level
inline constexpr uint8_t kWordsLoad = 0x02;         // held while the levels download
inline constexpr uint8_t kWordsAddressReset = 0x04; // pulsed before the first level
inline constexpr uint8_t kWordsRun = 0x08;          // cleared for the download, set after it
inline constexpr uint8_t kWordsHold = 0x80;         // set by the set-up, released by the poll

// Status bits.
inline constexpr uint8_t kStatusFourChannel = 0x01;
inline constexpr uint8_t kStatusFamily = 0x02;
inline constexpr uint8_t kStatus512Levels = 0x04;
inline constexpr uint8_t kStatusMemoryClass = 0x08;
inline constexpr uint8_t kStatusProbe = 0x10;
inline constexpr uint8_t kStatusVersion = 0x20;
inline constexpr uint8_t kStatusWaiting = 0x40;
inline constexpr uint8_t kStatusComplete = 0x80;

inline constexpr const RegisterFamily& RegisterFamilyOf(Reg family) {
    return kRegisterFamilies[static_cast<std::size_t>(family)];
}
inline constexpr std::size_t ShadowIndex(Reg family, int i) {
    return scopecore::ShadowIndex(RegisterFamilyOf(family), i);
}
inline constexpr uint8_t RegisterNumber(Reg family, int i) {
    return scopecore::RegisterNumber(RegisterFamilyOf(family), i);
}

} // namespace dsow3
