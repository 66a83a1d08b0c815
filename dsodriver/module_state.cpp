// The library's module state: its own copy of the USB bridge transport.
#include "dsodriver/module_state.h"

namespace dsow3 {

usbbridge::UsbTransport& Transport() {
    static usbbridge::UsbTransport transport;
    return transport;
}

} // namespace dsow3
