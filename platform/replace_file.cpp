#include "platform/replace_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <signal.h>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kTempPrefix = ".dsosave-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr int kMaxLinkHops = 40; // the kernel's own limit on links in one lookup
constexpr mode_t kModeBits = 07777;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether this user may write a file of `info`. The permission bits are read even for the
// superuser, who could write anything: a file marked read-only stays unchanged.
bool MayWrite(const std::string& path, const struct stat& info) {
    const uid_t uid = ::geteuid();
    mode_t bit = S_IWOTH;
    if (info.st_uid == uid) {
        bit = S_IWUSR;
    } else if (info.st_gid == ::getegid()) {
        bit = S_IWGRP;
    }
    return (info.st_mode & bit) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// The process id a temporary's name carries, or -1 when the name is not a temporary's.
pid_t OwnerOfTemporary(std::string_view name) {
    if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) {
        return -1;
    }
    name.remove_prefix(kTempPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos) {
        return -1;
    }
    pid_t pid = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > 1000000000) {
            return -1;
        }
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool ProcessRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::string ReplacementTarget(const std::string& path) {
    std::string target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return target;
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1,
                         '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
            return target;
        }
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    return target; // a loop: stat refuses it below
}

ReplaceFault ReplaceableFault(const std::string& path) {
    const std::string target = ReplacementTarget(path);
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        return errno == ENOENT ? ReplaceFault::None : ReplaceFault::NotRegular;
    }
    if (!S_ISREG(info.st_mode)) {
        return ReplaceFault::NotRegular;
    }
    return MayWrite(target, info) ? ReplaceFault::None : ReplaceFault::ReadOnly;
}

int RemoveSaveLeftovers(const std::string& folder) {
    const std::string dirName = folder.empty() ? "." : folder;
    DIR* dir = ::opendir(dirName.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = OwnerOfTemporary(entry->d_name);
        if (owner <= 0 || (owner != self && ProcessRuns(owner))) {
            continue;
        }
        // A save in progress holds its temporary locked; only an unheld one is a leftover.
        const int fd = ::openat(::dirfd(dir), entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

FileReplacement::FileReplacement(const std::string& path) : target_(ReplacementTarget(path)) {
    fault_ = ReplaceableFault(target_);
    if (fault_ != ReplaceFault::None) {
        return;
    }
    const std::string folder = FolderOf(target_);
    RemoveSaveLeftovers(folder);
    static std::atomic<unsigned> serial{0};
    temp_ = folder + "/" + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
            std::to_string(serial.fetch_add(1)) + std::string(kTempSuffix);
    // Created with the mode a plainly created file gets (0666 less the umask).
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        fault_ = ReplaceFault::Failed;
    }
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

void FileReplacement::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (Ok() && done < size) {
        const ssize_t n = ::write(fd_, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fault_ = ReplaceFault::Failed;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
}

bool FileReplacement::Commit() {
    if (fd_ < 0 || !Ok()) {
        return false;
    }
    bool ok = true;
    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0) {
        // A replaced file keeps its mode and, where this user may set it, its group.
        ok = ::fchmod(fd_, info.st_mode & kModeBits) == 0;
        if (info.st_gid != ::getegid()) {
            [[maybe_unused]] const int kept = ::fchown(fd_, static_cast<uid_t>(-1), info.st_gid);
        }
    }
    ok = ok && ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        ::unlink(temp_.c_str());
        fault_ = ReplaceFault::Failed;
    }
    return ok;
}

} // namespace platform
