// Memory status and platform code, the two facts of the operating system the program asks for.
#pragma once

#include <cstdint>

#include "platform_export.h"

namespace platform {

struct MemoryStatus {
    uint32_t memoryLoad;        // percent of physical memory in use, 0..100
    uint64_t totalPhysical;     // bytes
    uint64_t availablePhysical; // bytes
};

PLATFORM_API MemoryStatus GlobalMemoryStatus();

// Platform identifiers of the version record: 1 the consumer family, 2 the NT family.
inline constexpr int kPlatformConsumer = 1;
inline constexpr int kPlatformNt = 2;

// The platform identifier this system reports: always the NT family.
PLATFORM_API int GetPlatformId();

} // namespace platform
