/*
 * Carries out register accesses whose register numbers come from the caller's record, and forwards
 * status reads and pair probes to the shared scopecore code.
 */
#include "render/legacy/context.h"

namespace outr5::legacy {

void Context::WriteNumbered(std::size_t element, uint8_t value) {
    // Register numbers come from the caller's record; the transport queues any number above 255
    // as 255.
    Usb().WriteRegisterProc(static_cast<uint16_t>(St(element) & 0xFFFF), value);
}

uint8_t Context::ReadNumbered(std::size_t element) {
    return Usb().ReadRegisterProc(static_cast<uint16_t>(St(element) & 0xFFFF));
}

// Does nothing on another transport, so callers can flush without testing the link first.
void Context::FlushUsb() {
    if (Usb3())
        Usb().UsbFlushQueue();
}

uint8_t ReadStatus(Context& ctx) {
    return ctx.ReadStatusFrom(kControlFamily, kTrigControlFamily,
                              static_cast<uint16_t>(ctx.St(state::kDataRegister) & 0xFFFF));
}

int ProbeChannelPairs(Context& ctx) {
    return scopecore::ProbeChannelPairs(ctx.Registers(), kControlFamily, kTrigControlFamily,
                                        {kControlProbe, kStatusPairAnswer});
}

} // namespace outr5::legacy
