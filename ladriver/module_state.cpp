// The library's module state: its own copy of the USB bridge transport.
#include "usbbridge/transport.h"

namespace laj818 {

usbbridge::UsbTransport& Transport() {
    static usbbridge::UsbTransport transport;
    return transport;
}

} // namespace laj818
