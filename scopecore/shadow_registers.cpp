/*
 * Builds status reads and the channel-pair probe from shadowed register writes followed by a
 * register read, and adds a tick-based wait. Both register routines change the caller's shadows
 * and leave them changed.
 */
#include "scopecore/shadow_registers.h"

#include "platform/clock.h"
#include "scopecore/register_bits.h"

namespace scopecore {

using namespace register_bits;

uint8_t ReadStatusByte(ShadowRegisters& regs, const RegisterFamily& control,
                       const RegisterFamily& trigControl, uint16_t reg) {
    regs.SetBits(control, 0, kControlStatusSelect);
    regs.ClearBits(trigControl, 0, kTrigStrobe);
    return regs.ReadRegister(reg);
}

int ProbeChannelPairs(ShadowRegisters& regs, const RegisterFamily& control,
                      const RegisterFamily& trigControl, PairProbe probe) {
    constexpr int kPasses = 4;
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        regs.ClearBits(trigControl, i, kTrigStrobe);
        // Changes the shadow alone; the first SetBits below writes the whole byte, so this bit
        // goes out together with the probe bit.
        regs.Shadow(control, i) |= kControlStatusSelect;
        bool follows = true;
        for (int j = 0; j < kPasses && follows; ++j) {
            regs.SetBits(control, i, probe.probeBit);
            // Both levels are checked: an answer stuck low fails here, one stuck high fails after
            // the clear.
            if (!(regs.ReadRegister(usbbridge::kPairSelectors[static_cast<std::size_t>(i)]) &
                  probe.answerBit)) {
                follows = false;
                break;
            }
            regs.ClearBits(control, i, probe.probeBit);
            if (regs.ReadRegister(usbbridge::kPairSelectors[static_cast<std::size_t>(i)]) &
                probe.answerBit)
                follows = false;
        }
        if (follows)
            found += 2;
    }
    // A count, not a map: pairs 0 and 2 answering give 4, as pairs 0 and 1 would.
    return found;
}

void DelayMs(uint32_t n) {
    const uint32_t deadline = platform::GetTickCount() + n;
    while (!platform::TickReached(platform::GetTickCount(), deadline)) {
    }
}

} // namespace scopecore
