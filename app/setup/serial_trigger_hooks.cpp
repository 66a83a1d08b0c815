/*
 * Holds the single hook table, created on first use and shared by all callers.
 */
#include "app/setup/serial_trigger_hooks.h"

namespace setup {

SerialTriggerHooks& SerialHooks() {
    static SerialTriggerHooks hooks;
    return hooks;
}

} // namespace setup
