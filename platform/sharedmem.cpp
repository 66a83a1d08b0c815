#include "platform/sharedmem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace platform {
namespace {

// Two byte-range locks on the shared-memory object itself. Open-file-description locks belong to
// the open object, not the process, so they vanish with the descriptor when a copy exits or is
// killed, and two opens in one process do not merge.
constexpr off_t kGateByte = 0;     // held exclusively while a copy opens the block
constexpr off_t kLivenessByte = 1; // held shared by every copy that has the block open

constexpr mode_t kOwnerOnly = 0600;
constexpr mode_t kGroupAndOtherBits = 077;

bool SetLock(int fd, short type, off_t byte) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    int result;
    do {
        result = fcntl(fd, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Takes the lock, trying again every millisecond until `wait` has passed.
bool SetLockWithin(int fd, short type, off_t byte, std::chrono::milliseconds wait) {
    constexpr auto kRetry = std::chrono::milliseconds(1);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (SetLock(fd, type, byte))
            return true;
        if (errno != EAGAIN && errno != EACCES)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kRetry);
    }
}

// Only this user's object with owner-only access may be used: another user could have created a
// name carrying our user id in the world-writable shared-memory directory.
bool IsOurs(int fd, off_t& size) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & kGroupAndOtherBits) != 0)
        return false;
    size = info.st_size;
    return true;
}

// Under the gate: claims the liveness lock, and zeroes the block when no other copy holds it.
// Converting a byte-range lock from exclusive to shared is atomic, so no other copy can slip in
// between. Sets `fresh`.
bool JoinCopies(int fd, std::size_t size, off_t currentSize, bool& fresh) {
    fresh = SetLock(fd, F_WRLCK, kLivenessByte);
    if (fresh) {
        if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
            return false;
    } else if (currentSize < static_cast<off_t>(size)) {
        // Live copies made it smaller than we need (never by this program); grow it with zeros.
        if (ftruncate(fd, static_cast<off_t>(size)) != 0)
            return false;
    }
    return SetLock(fd, F_RDLCK, kLivenessByte);
}

} // namespace

std::unique_ptr<SharedMemory> SharedMemory::Open(const std::string& name, std::size_t size,
                                                 std::chrono::milliseconds gateWait) {
    if (name.empty() || name.find('/') != std::string::npos || size == 0)
        return nullptr;
    std::string objectName = "/" + name + "." + std::to_string(geteuid());
    int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnly);
    if (fd < 0)
        return nullptr;
    bool fresh = false;
    void* mapped = MAP_FAILED;
    off_t currentSize = 0;
    if (IsOurs(fd, currentSize) && SetLockWithin(fd, F_WRLCK, kGateByte, gateWait)) {
        if (JoinCopies(fd, size, currentSize, fresh))
            mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        SetLock(fd, F_UNLCK, kGateByte);
    }
    if (mapped == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<SharedMemory>(
        new SharedMemory(static_cast<uint8_t*>(mapped), size, fd, fresh, std::move(objectName)));
}

SharedMemory::SharedMemory(uint8_t* data, std::size_t size, int fd, bool startedFresh,
                           std::string objectName)
    : data_(data), size_(size), fd_(fd), startedFresh_(startedFresh),
      objectName_(std::move(objectName)) {}

SharedMemory::~SharedMemory() {
    munmap(data_, size_);
    close(fd_); // releases this copy's liveness lock
}

} // namespace platform
