// A clocked serial frame: each bit, most significant first, is put on a data line of one shadow
// and written, then a clock line of another shadow is pulsed low and high, each edge written.
#pragma once

#include <cstdint>

#include "scopecore/shadow_registers.h"

namespace scopecore {

struct SerialLine {
    const RegisterFamily& family;
    int bank;
    uint8_t mask; // the line's bit in the shadow
};

// Shifts the low `bits` bits of `word` out on `data`, clocked by `clock`.
void ShiftClockedWord(ShadowRegisters& regs, SerialLine data, SerialLine clock, uint32_t word,
                      int bits);

} // namespace scopecore
