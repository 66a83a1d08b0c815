#include "dsodriver/dso_context.h"

namespace dsow3 {

std::size_t DsoContext::MappedChannel(int k) const {
    // The map lives in the caller's record; an entry outside the analog channels falls back to
    // the identity map so that it never selects an unset row.
    uint8_t entry = sh_[shadow::kChannelMap + static_cast<std::size_t>(k & 7)];
    return entry < shadow::kChannelMapSize ? entry : static_cast<std::size_t>(k & 7);
}

uint8_t ReadStatus(DsoContext& ctx) {
    uint16_t reg = static_cast<uint16_t>(ctx.St(state::kStatusRegisterRead));
    uint8_t status = scopecore::ReadStatusByte(ctx.Registers(), RegisterFamilyOf(Reg::Control),
                                               RegisterFamilyOf(Reg::TrigControl), reg);
    ctx.Sh(shadow::kLastStatus) = status;
    return status & 1;
}

int ProbeChannelPairs(DsoContext& ctx) {
    return scopecore::ProbeChannelPairs(ctx.Registers(), RegisterFamilyOf(Reg::Control),
                                        RegisterFamilyOf(Reg::TrigControl),
                                        {kControlProbe, kStatusProbe});
}

} // namespace dsow3
