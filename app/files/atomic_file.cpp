#include "app/files/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

AtomicFile::AtomicFile(const std::string& path) : path_(path), temp_(path + ".XXXXXX") {
    fd_ = ::mkstemp(temp_.data());
    ok_ = fd_ >= 0;
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        std::remove(temp_.c_str());
    }
}

void AtomicFile::Write(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (ok_ && done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok_ = n > 0;
        done += ok_ ? static_cast<std::size_t>(n) : 0;
    }
}

bool AtomicFile::Commit() {
    if (fd_ < 0) {
        return false;
    }
    // The mode a plainly created file would get.
    constexpr mode_t kCreateMode = 0666;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ok_ && ::fchmod(fd_, kCreateMode & ~mask) == 0 && ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && std::rename(temp_.c_str(), path_.c_str()) == 0;
    if (!ok) {
        std::remove(temp_.c_str());
    }
    ok_ = ok;
    return ok;
}

} // namespace files
