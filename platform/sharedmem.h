// Named memory shared between running copies of the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform_export.h"

namespace platform {

// A block of POSIX shared memory, owner-only, whose name carries the user id so that another
// user's copies never see it. A lock file beside it is held shared by every copy that has the
// block open: a copy that can take it exclusively is alone, and starts from a zeroed block, so a
// block left behind by a crashed copy never looks alive.
class PLATFORM_API SharedMemory {
public:
    // Opens the block `name` of `size` bytes, creating it when no copy holds it. nullptr when the
    // operating system refuses.
    static std::unique_ptr<SharedMemory> Open(const std::string& name, std::size_t size);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    uint8_t* data() { return data_; }
    std::size_t size() const { return size_; }
    // True when this copy found no other live copy and zeroed the block.
    bool startedFresh() const { return startedFresh_; }

private:
    SharedMemory(uint8_t* data, std::size_t size, int lockFd, bool startedFresh);
    uint8_t* data_;
    std::size_t size_;
    int lockFd_;
    bool startedFresh_;
};

} // namespace platform
