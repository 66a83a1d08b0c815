/*
 * Holds the single table of window routines, created on first use.
 */
#include "app/setup/setup_services.h"

namespace setup {

Services& Hooks() {
    static Services hooks;
    return hooks;
}

} // namespace setup
