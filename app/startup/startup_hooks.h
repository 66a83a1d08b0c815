#pragma once
// What start-up, "&Reset" and shutdown need of parts built elsewhere, and what they take from
// the process around them. The owners install the hooks (InstallProgramHooks); a hook not
// installed does nothing, and the capture loop then counts as not running.

#include <functional>

#include "platform/sysinfo.h"

namespace acquisition {
class SharedInstanceBlock;
}

namespace startup {

struct StartupHooks {
    std::function<void()> ArmVbarTimer;        // Timer2 restarted at 10000 ms: V bars shown
    std::function<void()> EnableCaptureTimers; // Timer2 and Timer3 of the main window enabled
    std::function<bool()> CaptureLoopRunning;  // true while a capture loop runs
    std::function<void()> SetTrigLevelRange;   // level and threshold bars by trigger source
    std::function<void()> LoadDefaultSettings; // the default settings file, at start-up
    std::function<void()> SaveDefaultSettings; // the default settings file, at exit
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
