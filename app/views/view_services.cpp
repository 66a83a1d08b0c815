/*
 * Holds the one hook table that installers fill and callers read, built on first use.
 */
#include "app/views/view_services.h"

namespace views {

ViewServices& ViewHooks() {
    static ViewServices services;
    return services;
}

} // namespace views
