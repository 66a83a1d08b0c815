// The captured-data block file: rows of data slot 0 written one after another, no header.
#include "render/api/measure.h"

#include "platform/replace_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace outr5 {
namespace {

constexpr std::int32_t kBlocks = 13;
constexpr std::int32_t kBlocksEightChannel = 17;
constexpr std::array<std::uint8_t, 3> kSeventeenBlockModels = {48, 49, 50};
// Longest path accepted, terminator included (the platform's PATH_MAX).
constexpr std::size_t kMaxPath = 4096;
constexpr std::int32_t kFailed = -1;

std::int32_t BlockCount(std::uint8_t modelCode) {
    for (std::uint8_t m : kSeventeenBlockModels) {
        if (m == modelCode) {
            return kBlocksEightChannel;
        }
    }
    return kBlocks;
}

bool ValidPath(const char* path) {
    if (path == nullptr) {
        return false;
    }
    const std::size_t len = strnlen(path, kMaxPath);
    return len > 0 && len < kMaxPath;
}

// An open file descriptor, closed once; Close reports whether closing succeeded.
class File {
  public:
    explicit File(int fd) : fd_(fd) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Repeats one read or write call until size bytes moved; false on an error or the file's end.
// step(done) moves bytes from position done on and returns the count, as read and write do.
template <typename Step> bool MoveAll(std::size_t size, Step step) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t moved = step(done);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

bool ReadAllAt(int fd, std::uint8_t* data, std::size_t size, off_t offset) {
    return MoveAll(size, [&](std::size_t done) {
        return ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
    });
}

} // namespace

std::int32_t vc_savedata(std::uint8_t modelCode, const std::uint8_t* row0, std::int32_t blockSize,
                         const char* path, std::int32_t rowLen, std::int64_t bufferLen) noexcept {
    const std::int32_t blocks = BlockCount(modelCode);
    // Every block must lie inside the buffer before anything is created.
    const std::int64_t end = std::int64_t{blocks - 1} * rowLen + blockSize;
    if (row0 == nullptr || !ValidPath(path) || blockSize < 0 || rowLen <= 0 || end > bufferLen) {
        return kFailed;
    }
    // Written whole to a file beside the target, then renamed over it: a failed save keeps the
    // previous file as it was.
    try {
        platform::FileReplacement file(path);
        for (std::int32_t k = 0; k < blocks && file.Ok(); ++k) {
            file.Write(row0 + std::int64_t{k} * rowLen, static_cast<std::size_t>(blockSize));
        }
        return file.Commit() ? 0 : kFailed;
    } catch (...) { // no memory for a path: nothing was written
        return kFailed;
    }
}

std::int32_t vc_loaddata(std::uint8_t* row, std::int32_t blockSize, const char* path,
                         std::int32_t block, std::int32_t rowLen) noexcept {
    if (row == nullptr || !ValidPath(path) || blockSize <= 0 || block < 0 || blockSize > rowLen) {
        return kFailed;
    }
    // Read only: the loader never writes, so a capture on read-only media loads as well. The
    // open does not wait: a FIFO or a device is refused by the regular-file check instead of
    // blocking until a writer comes.
    File file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!file.IsOpen() || ::fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return kFailed;
    }
    const std::int64_t offset = std::int64_t{block} * blockSize;
    if (offset + blockSize > info.st_size) {
        return kFailed; // the file does not hold the whole block: the row stays as it was
    }
    // Read aside and copied only once the whole block arrived: a file shorter than it said, or
    // an I/O error, leaves the row as it was.
    const auto size = static_cast<std::size_t>(blockSize);
    std::unique_ptr<std::uint8_t[]> scratch(new (std::nothrow) std::uint8_t[size]);
    if (!scratch) {
        return kFailed;
    }
    const bool read = ReadAllAt(file.Fd(), scratch.get(), size, static_cast<off_t>(offset));
    const bool closed = file.Close();
    if (!read || !closed) {
        return kFailed;
    }
    std::memcpy(row, scratch.get(), size);
    return 0;
}

} // namespace outr5
