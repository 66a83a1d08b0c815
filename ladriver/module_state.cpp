// The library's module state: its own copy of the USB bridge transport and its own state.
#include "ladriver/batch.h"
#include "ladriver/la_state.h"

namespace laj818 {

usbbridge::UsbTransport& Transport() {
    static usbbridge::UsbTransport transport;
    return transport;
}

LaState& State() {
    // Static storage (the scratch buffer is 5 MB); at load no device procedures are installed and
    // every shadow and flag is 0.
    static LaState state{};
    static const bool installed = [] {
        state.writeProc = &DiscardWrite;
        state.readProc = &SetupMemConfigRead;
        return true;
    }();
    (void)installed;
    return state;
}

} // namespace laj818
