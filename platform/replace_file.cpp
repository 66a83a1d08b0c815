#include "platform/replace_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kTempPrefix = ".dsosave-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr int kMaxLinkHops = 40; // the kernel's own limit on links in one lookup
// Names another user made with this process's id are passed over; a folder that holds this
// many of them is refused.
constexpr int kMaxTemporaryTries = 64;
constexpr mode_t kModeBits = 07777;
// A temporary that replaces a file is open to this user only until it takes the file's mode.
constexpr mode_t kOwnerOnlyMode = 0600;
// A new file gets the mode a plainly created file gets: this less the umask.
constexpr mode_t kNewFileMode = 0666;
constexpr uid_t kSuperuser = 0;

// The file a save writes, and why it may not be written.
struct Resolved {
    std::string path;
    ReplaceFault fault = ReplaceFault::None;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the kernel's protected-symlinks rule lets this user follow the link `link`, whose
// own status is `info`: in a folder that is sticky and writable by everyone, only links that
// this user or the folder's owner made are followed. Another user's link there could point
// anywhere this user may write.
bool MayFollow(const std::string& link, const struct stat& info) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) {
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || info.st_uid == ::geteuid() || info.st_uid == folder.st_uid;
}

Resolved Resolve(const std::string& path) {
    std::string target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {target};
        }
        if (!MayFollow(target, info)) {
            return {target, ReplaceFault::ForeignLink};
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1,
                         '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
            return {target, ReplaceFault::NotRegular};
        }
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    return {target, ReplaceFault::NotRegular}; // a loop
}

// Whether this user may write a file of `info`: the system decides, supplementary groups and
// access lists included. The superuser, whom the system lets write anything, is held to the
// write bit of the class the file puts it in, so a file marked read-only stays unchanged.
bool MayWrite(const std::string& path, const struct stat& info) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    if (::geteuid() != kSuperuser) {
        return true;
    }
    const mode_t bit = info.st_uid == kSuperuser     ? S_IWUSR
                       : ::group_member(info.st_gid) ? S_IWGRP
                                                     : S_IWOTH;
    return (info.st_mode & bit) != 0;
}

// A save renames a new file into the folder, so the folder must take new names.
bool MayWriteFolder(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

ReplaceFault FaultOfTarget(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            return ReplaceFault::NotRegular;
        }
    } else if (!S_ISREG(info.st_mode)) {
        return ReplaceFault::NotRegular;
    } else if (!MayWrite(target, info)) {
        return ReplaceFault::ReadOnly;
    }
    return MayWriteFolder(FolderOf(target)) ? ReplaceFault::None : ReplaceFault::FolderReadOnly;
}

// A whole decimal number; nothing when `digits` is anything else or does not fit.
template <class Number> std::optional<Number> WholeNumber(std::string_view digits) {
    Number value{};
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The process id a temporary's name ("<prefix><pid>-<serial><suffix>") carries; nothing when
// the name is not a temporary's, or carries numbers no save writes.
std::optional<pid_t> OwnerOfTemporary(std::string_view name) {
    if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(kTempPrefix.size());
    name.remove_suffix(kTempSuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos ||
        !WholeNumber<unsigned>(name.substr(dash + 1)).has_value()) {
        return std::nullopt;
    }
    const std::optional<pid_t> pid = WholeNumber<pid_t>(name.substr(0, dash));
    if (!pid.has_value() || *pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

bool ProcessRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Makes the folder's entries durable: without it a crash right after a rename can bring the
// old file back. Best effort: the rename has happened, and some file systems cannot sync a
// folder.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ReplaceFault ReplaceableFault(const std::string& path) {
    const Resolved resolved = Resolve(path);
    return resolved.fault != ReplaceFault::None ? resolved.fault : FaultOfTarget(resolved.path);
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
        const std::optional<pid_t> owner = OwnerOfTemporary(entry->d_name);
        if (!owner.has_value() || (*owner != self && ProcessRuns(*owner))) {
            continue;
        }
        // A save in progress holds its temporary locked; only an unheld one is a leftover.
        const int fd =
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

FileReplacement::FileReplacement(const std::string& path) {
    const Resolved resolved = Resolve(path);
    target_ = resolved.path;
    fault_ = resolved.fault != ReplaceFault::None ? resolved.fault : FaultOfTarget(target_);
    if (fault_ != ReplaceFault::None) {
        return;
    }
    const std::string folder = FolderOf(target_);
    RemoveSaveLeftovers(folder);
    struct stat info {};
    const mode_t mode = ::stat(target_.c_str(), &info) == 0 ? kOwnerOnlyMode : kNewFileMode;
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < kMaxTemporaryTries && fd_ < 0; ++attempt) {
        temp_ = folder + "/" + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
                std::to_string(serial.fetch_add(1)) + std::string(kTempSuffix);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST) {
            break;
        }
    }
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
        // A replaced file keeps, where this user may set it, its group, then its mode (set
        // last: a change of group clears the set-group-id bit).
        if (info.st_gid != ::getegid()) {
            [[maybe_unused]] const int kept = ::fchown(fd_, static_cast<uid_t>(-1), info.st_gid);
        }
        ok = ::fchmod(fd_, info.st_mode & kModeBits) == 0;
    }
    ok = ok && ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        ::unlink(temp_.c_str());
        fault_ = ReplaceFault::Failed;
        return false;
    }
    SyncFolder(FolderOf(target_));
    return true;
}

} // namespace platform
