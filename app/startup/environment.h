#pragma once
// Whether a capture loop runs, which "&Reset" asks (tests play a running loop), and what
// start-up and shutdown take from the process around them. The capture part installs the hook
// (InstallProgramHooks); not installed, the capture loop counts as not running.

#include <functional>

#include "platform/sysinfo.h"

namespace acquisition {
class SharedInstanceBlock;
}

namespace startup {

struct StartupHooks {
    std::function<bool()> CaptureLoopRunning; // true while a capture loop runs
};

StartupHooks& Hooks();

// The process around the program: its memory status, its end, and its instance block.
// Tests replace them.
struct Environment {
    std::function<platform::MemoryStatus()> memoryStatus;
    std::function<void()> endProcess;
    acquisition::SharedInstanceBlock* block = nullptr; // nullptr: the program's "dsoMemMap"
};

Environment& Env();
acquisition::SharedInstanceBlock& Block();

} // namespace startup
