#include "app/acquisition/block_locks.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace acquisition {
namespace {

// First lock byte: well past the block, away from the shared-memory layer's own bytes 0 and 1.
constexpr off_t kFirstLockByte = 4096;
constexpr mode_t kGroupAndOtherBits = 077;
constexpr mode_t kGroupAndOtherWriteBits = 022;
constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyDirectory = 0700;
constexpr char kFallbackDirPrefix[] = "/tmp/dsoR5xx-locks.";
constexpr char kLockFilePrefix[] = ".";
constexpr char kLockFileSuffix[] = ".lock";
constexpr std::size_t kAccountBufferSize = 16384;

// This user's object (file or directory) that no one else can reach.
bool IsPrivate(const struct stat& info) {
    return info.st_uid == geteuid() && (info.st_mode & kGroupAndOtherBits) == 0;
}

// An existing directory of this user, not a link, with owner-only access.
bool IsPrivateDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && path.front() == '/' && lstat(path.c_str(), &info) == 0 &&
           S_ISDIR(info.st_mode) && IsPrivate(info);
}

// The home folder the account of this user names; empty when the account has none.
std::string AccountHome() {
    std::vector<char> buffer(kAccountBufferSize);
    struct passwd account {};
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &account, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || account.pw_dir == nullptr)
        return {};
    return account.pw_dir;
}

// A home folder that holds this user's lock files: this user's, writable by this user and
// by no one else, so no other user can put a file of their own in the lock file's place.
bool IsLockHome(const std::string& path) {
    struct stat info {};
    return !path.empty() && path.front() == '/' && stat(path.c_str(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & kGroupAndOtherWriteBits) == 0 &&
           faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The folder of the private lock files. It follows from the account alone, never from the
// environment, so that every copy of this user meets in the same one: the account's home
// folder; for an account without a usable one, this user's folder under /tmp, made when
// missing. Empty when that folder is not this user's alone (another user made it first).
std::string PrivateDirectory() {
    if (std::string home = AccountHome(); IsLockHome(home))
        return home;
    const std::string fallback = kFallbackDirPrefix + std::to_string(geteuid());
    if (mkdir(fallback.c_str(), kOwnerOnlyDirectory) != 0 && errno != EEXIST)
        return {};
    return IsPrivateDirectory(fallback) ? fallback : std::string();
}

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
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !IsPrivate(info)) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<BlockLocks>(new BlockLocks(fd));
}

std::string BlockLocks::PrivateFilePath(const std::string& blockName) {
    if (blockName.empty() || blockName.find('/') != std::string::npos)
        return {};
    const std::string directory = PrivateDirectory();
    return directory.empty() ? std::string()
                             : directory + "/" + kLockFilePrefix + blockName + "." +
                                   std::to_string(geteuid()) + kLockFileSuffix;
}

std::unique_ptr<BlockLocks> BlockLocks::OpenPrivateFile(const std::string& blockName) {
    const std::string path = PrivateFilePath(blockName);
    if (path.empty())
        return nullptr;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyFile);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // The file system must take the locks too: a file whose locks always fail would keep this
    // user's copies waiting for a turn that never comes.
    struct flock probe = ByteLock(F_WRLCK, kToken);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !IsPrivate(info) ||
        Fcntl(fd, F_OFD_GETLK, probe) != 0) {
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
