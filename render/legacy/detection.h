// Detection of the older board: the USB search and handshake, the status settle, the model code
// and the defaults detection leaves in the records.
#pragma once

#include <cstdint>

#include "render/legacy/context.h"

namespace outr5::legacy {

// Runs detection; `found` := the model with a USB device, else 0. Result the derived model.
uint8_t DetectHardware(Context& ctx, uint8_t& found, int32_t driverKind);

// The model code from the last status byte, the kept status bits and the channel-pair probe.
uint8_t DeriveModel(Context& ctx);

} // namespace outr5::legacy
