#include "dsodriver/dso_context.h"

#include "platform/clock.h"

namespace dsow3 {

std::size_t DsoContext::MappedChannel(int k) const {
    // The map lives in the caller's record; an entry outside the analog channels falls back to
    // the identity map so that it never selects an unset row.
    uint8_t entry = sh_[shadow::kChannelMap + static_cast<std::size_t>(k & 7)];
    return entry < shadow::kChannelMapSize ? entry : static_cast<std::size_t>(k & 7);
}

uint8_t ReadStatus(DsoContext& ctx) {
    ctx.SetBits(Reg::Control, 0, Bit(0));
    ctx.ClearBits(Reg::TrigControl, 0, Bit(0));
    uint16_t reg = static_cast<uint16_t>(ctx.St(state::kStatusRegisterRead));
    uint8_t status = ctx.ReadRegister(reg);
    ctx.Sh(shadow::kLastStatus) = status;
    return status & 1;
}

int ProbeChannelPairs(DsoContext& ctx) {
    constexpr int kPasses = 4;
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        ctx.ClearBits(Reg::TrigControl, i, Bit(0));
        ctx.Shadow(Reg::Control, i) |= Bit(0);
        bool follows = true;
        for (int j = 0; j < kPasses && follows; ++j) {
            ctx.Shadow(Reg::Control, i) |= Bit(7);
            ctx.Write(Reg::Control, i);
            if (!(ctx.ReadRegister(kStatusRegisters[i]) & kStatusProbe)) {
                follows = false;
                break;
            }
            ctx.ClearBits(Reg::Control, i, Bit(7));
            if (ctx.ReadRegister(kStatusRegisters[i]) & kStatusProbe)
                follows = false;
        }
        if (follows)
            found += 2;
    }
    return found;
}

void DelayMs(uint32_t n) {
    const uint32_t deadline = platform::GetTickCount() + n;
    while (!platform::TickReached(platform::GetTickCount(), deadline)) {
    }
}

} // namespace dsow3
