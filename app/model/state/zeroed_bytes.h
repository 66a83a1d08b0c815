#pragma once
// A large byte block that reads as zeros and costs physical memory only where it is written:
// the pages come from the kernel on first touch, so a buffer of a gigabyte is reserved at once
// and filled as captures reach its rows. Under the kernel's default (heuristic) overcommit the
// block is not charged against the system's commit limit either, only its written pages.

#include <cstddef>
#include <cstdint>

namespace state {

class ZeroedBytes {
  public:
    ZeroedBytes() = default;
    ~ZeroedBytes() { Release(); }
    ZeroedBytes(const ZeroedBytes&) = delete;
    ZeroedBytes& operator=(const ZeroedBytes&) = delete;
    ZeroedBytes(ZeroedBytes&& other) noexcept;
    ZeroedBytes& operator=(ZeroedBytes&& other) noexcept;

    // Replaces the block by a new one of `size` zero bytes. On failure (the address space or the
    // kernel refuses the reservation) the block is left as it was and false is returned.
    bool Allocate(std::size_t size);
    void Release();

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return data_[i]; }
    std::uint8_t* begin() { return data_; }
    std::uint8_t* end() { return data_ + size_; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }

  private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace state
