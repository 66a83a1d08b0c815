/*
 * Supplies the control and trigger-control register families to the shared status read and
 * channel-pair probe, which do the work.
 */
#include "dsodriver/dso_context.h"

namespace dsow3 {

uint8_t ReadStatus(DsoContext& ctx) {
    return ctx.ReadStatusFrom(RegisterFamilyOf(Reg::Control), RegisterFamilyOf(Reg::TrigControl),
                              static_cast<uint16_t>(ctx.St(state::kStatusRegisterRead)));
}

int ProbeChannelPairs(DsoContext& ctx) {
    // The last argument pairs the control bit to drive with the status bit expected to follow it.
    return scopecore::ProbeChannelPairs(ctx.Registers(), RegisterFamilyOf(Reg::Control),
                                        RegisterFamilyOf(Reg::TrigControl),
                                        {kControlProbe, kStatusProbe});
}

} // namespace dsow3
