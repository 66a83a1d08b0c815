// Named memory shared between running copies of the program.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform_export.h"

namespace platform {

// The program's instance block: its name and size.
inline constexpr char kInstanceBlockName[] = "dsoMemMap";
inline constexpr std::size_t kInstanceBlockSize = 1290;

// A block of POSIX shared memory, owner-only (mode 0600), whose name carries the user id so that
// another user's copies never see it. Every copy that has the block open holds a shared liveness
// lock on it for as long as it does; a copy that can take that lock exclusively is alone, and
// starts from a zeroed block, so a block left behind by a crashed copy never looks alive. Copies
// that start at the same moment pass one at a time through a second, short lock, so exactly one
// of them starts fresh.
class PLATFORM_API SharedMemory {
  public:
    // How long an open waits for another copy to pass the opening gate. The gate is held for a
    // moment only; a copy stuck inside it must not block every later start.
    static constexpr std::chrono::milliseconds kGateWait{2000};

    // Opens the block `name` (no '/') of `size` bytes, creating it when it does not exist.
    // nullptr when the name is not usable or the operating system refuses, when an object of
    // that name exists that is not this user's with owner-only access, or when the gate stays
    // taken for longer than `gateWait`.
    static std::unique_ptr<SharedMemory> Open(const std::string& name, std::size_t size,
                                              std::chrono::milliseconds gateWait = kGateWait);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    uint8_t* data() { return data_; }
    std::size_t size() const { return size_; }
    // True when this copy found no other live copy and zeroed the block.
    bool startedFresh() const { return startedFresh_; }
    // The shared-memory object's name, as shm_open takes it ("/<name>.<uid>").
    const std::string& objectName() const { return objectName_; }

  private:
    SharedMemory(uint8_t* data, std::size_t size, int fd, bool startedFresh,
                 std::string objectName);
    uint8_t* data_;
    std::size_t size_;
    int fd_; // kept open: the liveness lock lives on it
    bool startedFresh_;
    std::string objectName_;
};

} // namespace platform
