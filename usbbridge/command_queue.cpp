#include "usbbridge/command_queue.h"

#include <algorithm>

namespace usbbridge {

CommandQueue::CommandQueue(PacketSink& sink) : sink_(sink) {
    bytes_.reserve(kCommandQueueSize);
}

void CommandQueue::Append(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        // Only a run longer than the whole queue is ever split; pairs always stay together.
        if (bytes_.size() + std::min(bytes.size(), kCommandQueueSize) > kCommandQueueSize)
            Flush();
        std::size_t n = std::min(bytes.size(), kCommandQueueSize - bytes_.size());
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        bytes = bytes.subspan(n);
    }
}

void CommandQueue::Flush() {
    std::span<const uint8_t> rest(bytes_);
    while (!rest.empty()) {
        std::size_t n = std::min(rest.size(), kPacketSize);
        sink_.SendPacket(rest.first(n));
        rest = rest.subspan(n);
    }
    bytes_.clear();
}

} // namespace usbbridge
