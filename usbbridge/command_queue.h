// The register command queue: (register, value) pairs waiting to reach the device in the order
// they were queued, sent with request 0x83 in packets of at most 64 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace usbbridge {

inline constexpr std::size_t kCommandQueueSize = 100000;
inline constexpr std::size_t kPacketSize = 64;

// Where a flush goes: one call per packet of 1..kPacketSize bytes, in queue order; true when
// the packet went out.
class PacketSink {
  public:
    virtual bool SendPacket(std::span<const uint8_t> packet) = 0;

  protected:
    ~PacketSink() = default;
};

class CommandQueue {
  public:
    explicit CommandQueue(PacketSink& sink);
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Appends bytes without sending them. Some callers queue writes that nothing flushes (a poll
    // that runs many times), so when the bytes would not fit, the queued ones are flushed first:
    // the queue never overflows and the device still sees every byte in order.
    void Append(std::span<const uint8_t> bytes);
    // Sends everything queued (nothing when empty) and empties the queue, every packet whatever
    // the one before did; true when every packet went out.
    bool Flush();
    std::size_t size() const { return count_; }

  private:
    PacketSink& sink_;
    // Fixed storage: queueing never allocates.
    std::array<uint8_t, kCommandQueueSize> bytes_;
    std::size_t count_ = 0;
};

} // namespace usbbridge
