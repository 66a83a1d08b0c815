// The library's own state between calls: its USB bridge transport.
#pragma once

#include "dsodriver/dso_context.h"
#include "usbbridge/transport.h"

namespace dsow3 {

usbbridge::UsbTransport& Transport();

// The working context of one exported call on the caller's records.
inline DsoContext ContextFor(DsoState& st, DsoShadow& sh) { return DsoContext(Transport(), st, sh); }

} // namespace dsow3
