/*
 * Gathers bytes in a fixed buffer and hands them to the sink in packets, either on request or when
 * the next bytes would not fit.
 */
#include "usbbridge/command_queue.h"

#include <algorithm>

namespace usbbridge {

CommandQueue::CommandQueue(PacketSink& sink) : sink_(sink) {}

void CommandQueue::Append(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        // Only a run longer than the whole queue is ever split; pairs always stay together.
        if (count_ + std::min(bytes.size(), kCommandQueueSize) > kCommandQueueSize)
            Flush();
        std::size_t n = std::min(bytes.size(), kCommandQueueSize - count_);
        std::copy_n(bytes.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(count_));
        count_ += n;
        bytes = bytes.subspan(n);
    }
}

bool CommandQueue::Flush() {
    bool allSent = true;
    std::span<const uint8_t> rest(bytes_.data(), count_);
    while (!rest.empty()) {
        std::size_t n = std::min(rest.size(), kPacketSize);
        // The send stands left of && so that it still runs after an earlier packet failed.
        allSent = sink_.SendPacket(rest.first(n)) && allSent;
        rest = rest.subspan(n);
    }
    // Bytes of failed packets are dropped too, not kept for a retry.
    count_ = 0;
    return allSent;
}

} // namespace usbbridge
