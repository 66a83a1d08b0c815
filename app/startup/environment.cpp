/*
 * Holds the one Environment, built on first call and shared by reference.
 */
#include "app/startup/environment.h"

#include <QCoreApplication>

namespace startup {

Environment& Env() {
    static Environment environment{platform::GlobalMemoryStatus, [] { QCoreApplication::exit(0); }};
    return environment;
}

} // namespace startup
