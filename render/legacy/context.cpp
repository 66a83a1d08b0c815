#include "render/legacy/context.h"

namespace outr5::legacy {

void Context::WriteNumbered(std::size_t element, uint8_t value) {
    // Register numbers come from the caller's record; the transport queues any number above 255
    // as 255.
    Usb().WriteRegisterProc(static_cast<uint16_t>(st_[element] & 0xFFFF), value);
}

uint8_t Context::ReadNumbered(std::size_t element) {
    return Usb().ReadRegisterProc(static_cast<uint16_t>(st_[element] & 0xFFFF));
}

void Context::FlushUsb() {
    if (Usb3())
        Usb().UsbFlushQueue();
}

std::size_t Context::MappedChannel(int k) const {
    const uint8_t entry = sh_[shadow::kChannelMap + static_cast<std::size_t>(k & 7)];
    return entry < shadow::kChannelMapSize ? entry : static_cast<std::size_t>(k & 7);
}

uint8_t ReadStatus(Context& ctx) {
    const uint8_t status =
        scopecore::ReadStatusByte(ctx.Registers(), kControlFamily, kTrigControlFamily,
                                  static_cast<uint16_t>(ctx.St(state::kDataRegister) & 0xFFFF));
    ctx.Sh(shadow::kLastStatus) = status;
    return status & 1;
}

int ProbeChannelPairs(Context& ctx) {
    return scopecore::ProbeChannelPairs(ctx.Registers(), kControlFamily, kTrigControlFamily,
                                        {kControlProbe, kStatusPairAnswer});
}

} // namespace outr5::legacy
