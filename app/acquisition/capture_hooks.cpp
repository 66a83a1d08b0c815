/*
 * Keeps the one shared hook table, built on first use.
 */
#include "app/acquisition/capture_hooks.h"

namespace acquisition {

CaptureServices& CaptureHooks() {
    static CaptureServices services;
    return services;
}

} // namespace acquisition
