#pragma once
// What start-up and shutdown take from the process around them: its memory status and its
// end. Both start as the real ones; tests replace them and put them back.

#include <functional>

#include "platform/sysinfo.h"

namespace startup {

struct Environment {
    std::function<platform::MemoryStatus()> memoryStatus;
    std::function<void()> endProcess;
};

Environment& Env();

} // namespace startup
