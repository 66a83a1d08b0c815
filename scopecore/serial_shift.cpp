/*
 * Sends a word bit by bit through shadow registers, with three register writes for each bit.
 */
#include "scopecore/serial_shift.h"

namespace scopecore {

void ShiftClockedWord(ShadowRegisters& regs, SerialLine data, SerialLine clock, uint32_t word,
                      int bits) {
    for (int n = bits - 1; n >= 0; --n) {
        uint8_t& shadow = regs.Shadow(data.family, data.bank);
        shadow = ((word >> n) & 1u) ? static_cast<uint8_t>(shadow | data.mask)
                                    : static_cast<uint8_t>(shadow & ~data.mask);
        regs.Write(data.family, data.bank);
        // The data write precedes both clock edges; word 5 with 3 bits sends 1, 0, 1.
        regs.ClearBits(clock.family, clock.bank, clock.mask);
        regs.SetBits(clock.family, clock.bank, clock.mask);
    }
}

} // namespace scopecore
