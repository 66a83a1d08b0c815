// The millisecond tick counter the libraries and the program wait on.
#pragma once

#include <cstdint>

#include "platform_export.h"

namespace platform {

// Milliseconds since the process started, as a 32-bit counter that wraps after about 49.7 days.
PLATFORM_API uint32_t GetTickCount();

// True once `now` has reached `deadline`. Ticks wrap, so they are compared by their signed
// difference, never by their values.
inline bool TickReached(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(now - deadline) >= 0;
}

// Replaces the source of GetTickCount (tests install a fake clock); nullptr restores the steady
// clock. The source is called once per GetTickCount.
using TickSource = uint32_t (*)(void* context);
PLATFORM_API void SetTickSource(TickSource source, void* context);

} // namespace platform
