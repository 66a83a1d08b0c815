#include "platform/clock.h"

#include <chrono>

namespace platform {
namespace {

const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();
TickSource gSource = nullptr;
void* gContext = nullptr;

} // namespace

uint32_t GetTickCount() {
    if (gSource)
        return gSource(gContext);
    auto elapsed = std::chrono::steady_clock::now() - kStart;
    // The counter is 32 bits wide and wraps, like the tick counter the callers were written for.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SetTickSource(TickSource source, void* context) {
    gSource = source;
    gContext = context;
}

} // namespace platform
