// The short register sequences shared by set-up, poll and pattern download: the trigger-address
// shift, the serial control byte, arming and the force trigger.
#pragma once

#include <cstdint>

namespace laj818 {

// Shifts the address into register 4 bit 0, one strobe of register-3 bit 3 per bit: 21 bits with
// a known memory code, else 14, most significant first.
void SetTriggerAddress(uint32_t address);
void EndAddressLoad();
void StartAcquisition(uint8_t deep);
// Shifts `SerialControlByte` into register 8 of all boards (bit 0 data, bit 2 clock, bit 1 latch).
void ShiftControlByte();
// Register-2 bit 1; nothing is flushed.
void ForceTriggerBit();

} // namespace laj818
