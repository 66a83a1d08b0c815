#include "app/startup/startup_hooks.h"

#include <QCoreApplication>

#include "app/acquisition/instance_block.h"

namespace startup {

StartupHooks& Hooks() {
    static StartupHooks hooks;
    return hooks;
}

Environment& Env() {
    static Environment environment{platform::GlobalMemoryStatus, [] { QCoreApplication::exit(0); },
                                   nullptr};
    return environment;
}

acquisition::SharedInstanceBlock& Block() {
    Environment& e = Env();
    return e.block != nullptr ? *e.block : acquisition::InstanceBlock();
}

} // namespace startup
