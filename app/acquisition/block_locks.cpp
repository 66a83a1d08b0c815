#include "app/acquisition/block_locks.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace acquisition {
namespace {

// First lock byte: well past the block, away from the shared-memory layer's own bytes 0 and 1.
constexpr off_t kFirstLockByte = 4096;
constexpr mode_t kGroupAndOtherBits = 077;

struct flock ByteLock(short type, int which) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kFirstLockByte + which;
    lock.l_len = 1;
    return lock;
}

int Fcntl(int fd, int command, struct flock& lock) {
    int result;
    do {
        result = fcntl(fd, command, &lock);
    } while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

std::unique_ptr<BlockLocks> BlockLocks::Open(const std::string& objectName) {
    const int fd = shm_open(objectName.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & kGroupAndOtherBits) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<BlockLocks>(new BlockLocks(fd));
}

BlockLocks::~BlockLocks() {
    close(fd_);
}

bool BlockLocks::TryLock(int which) {
    struct flock lock = ByteLock(F_WRLCK, which);
    return Fcntl(fd_, F_OFD_SETLK, lock) == 0;
}

void BlockLocks::Lock(int which) {
    struct flock lock = ByteLock(F_WRLCK, which);
    Fcntl(fd_, F_OFD_SETLKW, lock);
}

void BlockLocks::Unlock(int which) {
    struct flock lock = ByteLock(F_UNLCK, which);
    Fcntl(fd_, F_OFD_SETLK, lock);
}

bool BlockLocks::HeldElsewhere(int which) {
    struct flock lock = ByteLock(F_WRLCK, which);
    return Fcntl(fd_, F_OFD_GETLK, lock) == 0 && lock.l_type != F_UNLCK;
}

} // namespace acquisition
