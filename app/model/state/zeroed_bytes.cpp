#include "app/model/state/zeroed_bytes.h"

#include <sys/mman.h>

#include <utility>

namespace state {

ZeroedBytes::ZeroedBytes(ZeroedBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ZeroedBytes& ZeroedBytes::operator=(ZeroedBytes&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

bool ZeroedBytes::Allocate(std::size_t size) {
    if (size == 0) {
        Release();
        return true;
    }
    // An anonymous private mapping is zero-filled on demand; nothing is touched here. It reserves
    // no swap (MAP_NORESERVE), so under the kernel's heuristic overcommit (the default) only the
    // pages written count against the commit limit, not the whole gigabyte. Under strict
    // overcommit the kernel charges it whole regardless, and refuses it here when it does not
    // fit: a failure the caller reports, never a fault later.
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) {
        return false;
    }
    Release();
    data_ = static_cast<std::uint8_t*>(block);
    size_ = size;
    return true;
}

void ZeroedBytes::Release() {
    if (data_ != nullptr) {
        ::munmap(data_, size_);
    }
    data_ = nullptr;
    size_ = 0;
}

} // namespace state
