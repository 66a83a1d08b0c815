/*
 * Checks that a command queue holds appended bytes until it is flushed or runs out of room, and
 * then hands them to its sink in order, in packets of at most 64 bytes. A recording sink stands in
 * for the device side and keeps each packet apart. Tests can thus check the packet sizes, or join
 * the packets and compare the whole byte stream with what went in.
 */
#include "usbbridge/command_queue.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<uint8_t>;

struct RecordingSink : usbbridge::PacketSink {
    void SendPacket(std::span<const uint8_t> packet) override {
        // The span is just a view of the sender's bytes, so they are copied to outlast the call.
        packets.emplace_back(packet.begin(), packet.end());
    }
    std::vector<Bytes> packets;
};

Bytes Sequence(std::size_t n) {
    Bytes bytes(n);
    // Values wrap after 255, so byte 256 is 0 again.
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

Bytes Joined(const std::vector<Bytes>& packets) {
    Bytes all;
    for (const Bytes& p : packets)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(CommandQueue, FlushSplitsIntoPacketsOfAtMost64Bytes) {
    struct Case {
        std::size_t queued;
        std::vector<std::size_t> packetSizes;
    };
    // An empty queue sends no packet at all, and an exact multiple of 64 has no empty packet after
    // it: 6144 bytes make 96 full ones.
    const Case cases[] = {
        {0, {}},       {1, {1}},      {2, {2}},        {64, {64}},
        {65, {64, 1}}, {66, {64, 2}}, {128, {64, 64}}, {6144, std::vector<std::size_t>(96, 64)},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        usbbridge::CommandQueue queue(sink);
        Bytes bytes = Sequence(c.queued);
        queue.Append(bytes);
        EXPECT_TRUE(sink.packets.empty()) << "appending sends nothing";
        queue.Flush();
        std::vector<std::size_t> sizes;
        for (const Bytes& p : sink.packets)
            sizes.push_back(p.size());
        EXPECT_EQ(sizes, c.packetSizes) << c.queued << " bytes";
        EXPECT_EQ(Joined(sink.packets), bytes);
        EXPECT_EQ(queue.size(), 0u);
    }
}

TEST(CommandQueue, FlushesBeforeItWouldOverflowAndKeepsTheOrder) {
    RecordingSink sink;
    usbbridge::CommandQueue queue(sink);
    Bytes sent;
    for (std::size_t i = 0; i < usbbridge::kCommandQueueSize / 2; ++i) {
        // The pair spells its own number, low byte first: 300 gives 0x2C, 0x01. A lost or swapped
        // pair therefore shows in the comparison.
        const uint8_t pair[2] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
        queue.Append(pair);
        sent.insert(sent.end(), pair, pair + 2);
    }
    EXPECT_TRUE(sink.packets.empty()) << "a full queue is not flushed until more arrives";
    EXPECT_EQ(queue.size(), usbbridge::kCommandQueueSize);

    const uint8_t last[2] = {0xEE, 0xFF};
    // These two bytes no longer fit, so the full queue goes out first and they are left waiting
    // alone.
    queue.Append(last);
    EXPECT_EQ(Joined(sink.packets), sent);
    EXPECT_EQ(queue.size(), 2u);
    queue.Flush();
    EXPECT_EQ(sink.packets.back(), (Bytes{0xEE, 0xFF}));
}

TEST(CommandQueue, AnAppendLongerThanTheQueueIsSentWhole) {
    RecordingSink sink;
    usbbridge::CommandQueue queue(sink);
    Bytes head = Sequence(3);
    // Ten bytes more than the queue can hold, so even an empty queue could not take it in one
    // piece. The three bytes already waiting must still go out ahead of it.
    Bytes big = Sequence(usbbridge::kCommandQueueSize + 10);
    queue.Append(head);
    queue.Append(big);
    queue.Flush();
    Bytes expected = head;
    expected.insert(expected.end(), big.begin(), big.end());
    EXPECT_EQ(Joined(sink.packets), expected);
}

} // namespace
