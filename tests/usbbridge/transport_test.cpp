/*
 * Checks the requests a transport puts on the wire and the results it gives back. Each test drives
 * the transport opened by the fixture, then compares the bridge's log, split into packets, bulk
 * headers and bulk lengths, with what is expected. Register writes collect in a queue until a
 * flush, a queued read, a block read or a full queue sends them, so many tests depend on the order
 * of calls. Answers are scripted before the read that consumes them, and failures are placed by
 * request number.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "tests/usbbridge/transport_fixture.h"

namespace {

using bridge_test::TransportTest;
using sim::Bytes;
using sim::Transfer;
using namespace usbbridge;

constexpr BulkHeaderPrefix kPlainRead{kBulkDirRead, kBulkModePlain, 0, 0};

// Since i * 7 repeats every 256 bytes, i / 256 is added to tell the blocks apart: byte 0 is 0 and
// byte 256 is 1. A chunk stored at the wrong offset therefore shows up.
Bytes Pattern(std::size_t n) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return bytes;
}

// Each write takes two bytes in the queue, register then value. 0x1A5 does not fit in a byte and
// is sent as 0xFF, not cut down to 0xA5.
TEST_F(TransportTest, QueuedWritesWaitForTheFlushAndRegistersAbove255BecomeFF) {
    transport_.UsbQueueWrite(0x1A5, 0x12);
    transport_.UsbQueueWrite(0x0AA, 0x83);
    EXPECT_TRUE(bridge_->Log().empty());
    EXPECT_EQ(transport_.QueuedBytes(), 4u);
    EXPECT_EQ(transport_.UsbFlushQueue(), 1);
    EXPECT_EQ(bridge_->Packets(), (std::vector<Bytes>{{0xFF, 0x12, 0xAA, 0x83}}));
    EXPECT_EQ(transport_.QueuedBytes(), 0u);
}

TEST_F(TransportTest, FlushSendsPacketsOfAtMost32Pairs) {
    struct Case {
        int pairs;
        std::vector<std::size_t> packetSizes;
    };
    // A pair is 2 bytes and a packet holds 64, so 33 pairs give 64 + 2 and 3072 pairs give 96 full
    // packets. An empty queue sends nothing and still counts as success.
    const Case cases[] = {
        {0, {}}, {1, {2}}, {32, {64}}, {33, {64, 2}}, {3072, std::vector<std::size_t>(96, 64)}};
    for (const Case& c : cases) {
        bridge_->ClearLog();
        for (int i = 0; i < c.pairs; ++i)
            transport_.UsbQueueWrite(static_cast<uint16_t>(i & 0xFF), static_cast<uint8_t>(i));
        EXPECT_EQ(transport_.UsbFlushQueue(), 1);
        std::vector<std::size_t> sizes;
        for (const Bytes& p : bridge_->Packets())
            sizes.push_back(p.size());
        EXPECT_EQ(sizes, c.packetSizes) << c.pairs << " pairs";
    }
}

TEST_F(TransportTest, AFullQueueIsFlushedBeforeTheNextWriteInOrder) {
    const std::size_t capacityPairs = kCommandQueueSize / 2;
    Bytes queued;
    // Runs one step past the capacity, so the last write finds the queue full and triggers the
    // flush.
    for (std::size_t i = 0; i <= capacityPairs; ++i) {
        // Keeps the pairs distinct as the register wraps: step 0 gives (0, 0) and step 251 gives
        // (0, 1), so a lost or swapped pair is noticed.
        auto reg = static_cast<uint8_t>(i % 251);
        auto value = static_cast<uint8_t>(i / 251);
        transport_.UsbQueueWrite(reg, value);
        queued.push_back(reg);
        queued.push_back(value);
    }
    Bytes sent;
    for (const Bytes& p : bridge_->Packets())
        sent.insert(sent.end(), p.begin(), p.end());
    // Only what was queued before the last pair has gone out; that pair waits in the emptied
    // queue.
    EXPECT_EQ(sent, Bytes(queued.begin(), queued.end() - 2));
    EXPECT_EQ(transport_.QueuedBytes(), 2u);
}

TEST_F(TransportTest, QueuedReadSendsPendingWritesThenTheStatusPairAndXorsTheAnswer) {
    struct Case {
        uint16_t reg;
        uint8_t selector;
    };
    // Only the four exact selectors pass through, and any other register is sent as 0xA6. 0x1B6
    // shows that the whole 16-bit value is compared, since its low byte alone would match 0xB6.
    const Case cases[] = {{0xA6, 0xA6},  {0xB6, 0xB6},  {0xC6, 0xC6}, {0xD6, 0xD6},
                          {0x3BC, 0xA6}, {0x1B6, 0xA6}, {0x00, 0xA6}};
    for (const Case& c : cases) {
        bridge_->ClearLog();
        bridge_->ScriptBytes(kReqStatus, {0x86});
        transport_.UsbQueueWrite(0xAA, 0x01);
        // The answer comes back with its top two bits flipped: 0x86 ^ 0xC0 is 0x46.
        EXPECT_EQ(transport_.UsbReadQueued(c.reg), 0x86 ^ 0xC0) << c.reg;
        ASSERT_EQ(bridge_->Log().size(), 2u);
        // The selector pair joins the queue behind the pending write, so both leave in one packet.
        EXPECT_EQ(bridge_->Packets(), (std::vector<Bytes>{{0xAA, 0x01, c.selector, 0x00}}));
        const sim::Request& read = bridge_->Log()[1];
        EXPECT_EQ(read.transfer, Transfer::ControlIn);
        EXPECT_EQ(read.request, kReqStatus);
        EXPECT_EQ(read.length, 1u);
    }
}

TEST_F(TransportTest, AFailedStatusReadGives3F) {
    bridge_->FailAt(bridge_->Received() + 1); // the packet goes out, the status read fails
    // The same value a status of 0xFF would give (0xFF ^ 0xC0), so a caller cannot tell the two
    // apart by the result.
    EXPECT_EQ(transport_.UsbReadQueued(0xA6), 0x3F);
    // Only the chosen request fails. The next read works and gets 0, as nothing is scripted.
    EXPECT_EQ(transport_.UsbReadByte(kReqStatus), 0);
}

TEST_F(TransportTest, BulkReadSendsOneHeaderBeforeEachChunk) {
    struct Case {
        uint32_t count;
        std::vector<uint32_t> chunks;
    };
    // A count of 0 still sends one header and one bulk read of length 0. A count one above the
    // chunk size needs a second header with length 1.
    const Case cases[] = {
        {0, {0}},
        {1, {1}},
        {kBulkChunkSize, {kBulkChunkSize}},
        {kBulkChunkSize + 1, {kBulkChunkSize, 1}},
        {2 * kBulkChunkSize + 1, {kBulkChunkSize, kBulkChunkSize, 1}},
    };
    for (const Case& c : cases) {
        bridge_->ClearLog();
        Bytes expected = Pattern(c.count);
        bridge_->ScriptBulkData(expected);
        // One spare byte marked 0xEE lies behind the requested range to catch an overrun.
        Bytes buffer(c.count + 1, 0xEE);
        EXPECT_EQ(transport_.UsbBulkRead(buffer.data(), c.count, {0, 0, 0x5A, 0}), 1);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
        EXPECT_EQ(buffer.back(), 0xEE) << "nothing past the count is written";

        std::vector<sim::BulkHeader> expectedHeaders;
        // The caller's direction, mode and value repeat in every header, while the length is that
        // of the chunk that follows.
        for (uint32_t chunk : c.chunks)
            expectedHeaders.push_back({kBulkDirRead, kBulkModePlain, 0x5A, 0, chunk});
        EXPECT_EQ(bridge_->BulkHeaders(), expectedHeaders) << c.count;
        EXPECT_EQ(bridge_->BulkLengths(), c.chunks) << c.count;
        // Header, chunk, header, chunk, ...
        for (std::size_t i = 0; i < bridge_->Log().size(); ++i)
            EXPECT_EQ(bridge_->Log()[i].transfer, i % 2 ? Transfer::BulkIn : Transfer::ControlOut);
    }
}

TEST_F(TransportTest, BulkWriteSendsTheCallersHeaderAndTheBytesInChunks) {
    // Five bytes over one chunk force a second header, whose length must be 5 and not the total.
    Bytes data = Pattern(kBulkChunkSize + 5);
    EXPECT_EQ(transport_.UsbBulkWrite(data.data(), static_cast<uint32_t>(data.size()),
                                      {kBulkDirWrite, kBulkModeWrite11, 0x07, 0}),
              1);
    EXPECT_EQ(
        bridge_->BulkHeaders(),
        (std::vector<sim::BulkHeader>{{1, 0x11, 0x07, 0, kBulkChunkSize}, {1, 0x11, 0x07, 0, 5}}));
    Bytes sent;
    for (const sim::Request& r : bridge_->Log())
        if (r.transfer == Transfer::BulkOut)
            sent.insert(sent.end(), r.data.begin(), r.data.end());
    EXPECT_EQ(sent, data);
}

// Request numbers of a two-chunk read: 0 header, 1 chunk, 2 header, 3 chunk.
TEST_F(TransportTest, AFailureEndsABulkReadAndKeepsWhatCameSoFar) {
    struct Case {
        const char* what;
        std::size_t failing;
        bool vanish;
        std::size_t requestsSent;
    };
    const Case cases[] = {
        {"first header", 0, false, 1},
        {"first chunk", 1, false, 2},
        {"second header", 2, false, 3},
        {"device vanishes before the second chunk", 3, true, 4},
    };
    for (const Case& c : cases) {
        // Each case needs a new bridge and a new open, because a vanished device or leftover
        // scripted data would spoil the next one.
        TearDown();
        SetUp();
        Bytes expected = Pattern(kBulkChunkSize + 100);
        bridge_->ScriptBulkData(expected);
        // Taken after the open, so the case numbers count from the first header of the read.
        std::size_t base = bridge_->Received();
        if (c.vanish)
            bridge_->VanishAt(base + c.failing);
        else
            bridge_->FailAt(base + c.failing);
        Bytes buffer(expected.size(), 0);
        EXPECT_EQ(
            transport_.UsbBulkRead(buffer.data(), static_cast<uint32_t>(buffer.size()), kPlainRead),
            0)
            << c.what;
        // The failing request is logged as well, so the count is its number plus one, and nothing
        // follows it.
        EXPECT_EQ(bridge_->Log().size(), c.requestsSent) << c.what;
        // The first chunk is request 1, so it has arrived only if the failure comes at request 2
        // or later. Otherwise the buffer keeps its zeros and differs from the pattern.
        bool firstChunkArrived = c.failing > 1;
        EXPECT_EQ(std::equal(buffer.begin(), buffer.begin() + kBulkChunkSize, expected.begin()),
                  firstChunkArrived)
            << c.what;
        // In no case does the second chunk arrive, so its 100 bytes must keep their initial zeros.
        EXPECT_TRUE(std::all_of(buffer.begin() + kBulkChunkSize, buffer.end(), [](uint8_t b) {
            return b == 0;
        })) << c.what;
    }
}

TEST_F(TransportTest, AVanishedDeviceFailsEveryLaterRequest) {
    bridge_->Vanish();
    uint8_t buffer[16] = {};
    // An arbitrary start value, which shows that a failed read leaves the caller's variable
    // untouched.
    int kind = 77;
    EXPECT_EQ(transport_.UsbReadByte(kReqReadHandshake), -1);
    EXPECT_FALSE(transport_.UsbWriteByte(kReqWriteHandshake, 1));
    EXPECT_FALSE(transport_.UsbReadLinkKind(kind));
    EXPECT_EQ(kind, 77);
    EXPECT_EQ(transport_.UsbReadQueued(0xA6), 0x3F);
    EXPECT_EQ(transport_.UsbReadBlock(0xA6, sizeof buffer, buffer), 0);
    EXPECT_EQ(transport_.UsbBulkReadSized(buffer, 4, 4, 0), 0);
    // The requests are still attempted and logged, unlike after UsbClose, where the log stays
    // empty.
    EXPECT_TRUE(std::all_of(bridge_->Log().begin(), bridge_->Log().end(),
                            [](const sim::Request& r) { return !r.ok; }));
}

// The bridge remains attached, so the empty log shows that the transport itself turns the calls
// away.
TEST_F(TransportTest, AfterCloseRequestsFailWithoutReachingTheDevice) {
    transport_.UsbClose();
    EXPECT_FALSE(transport_.IsOpen());
    uint8_t buffer[4] = {};
    EXPECT_EQ(transport_.UsbReadByte(kReqStatus), -1);
    EXPECT_FALSE(transport_.UsbSendPacket(buffer, sizeof buffer));
    EXPECT_EQ(transport_.UsbBulkRead(buffer, sizeof buffer, kPlainRead), 0);
    EXPECT_TRUE(bridge_->Log().empty());
}

// The index is state kept in the transport: 0 until the indexed write sets 16, then repeated on
// the packet, the status read and the bulk header, which have no index of their own.
TEST_F(TransportTest, TheIndexOfTheLastIndexedWriteStaysOnEveryLaterRequest) {
    transport_.UsbWriteByte(kReqWriteHandshake, 0x55);
    EXPECT_TRUE(transport_.UsbWriteIndexedByte(16, 4));
    transport_.UsbReadQueued(0xA6);
    uint8_t buffer[2];
    transport_.UsbBulkRead(buffer, 2, kPlainRead);

    std::vector<std::pair<uint8_t, uint16_t>> seen;
    // Bulk transfers carry no request number or index, so only control transfers are compared.
    for (const sim::Request& r : bridge_->Log())
        if (r.transfer == Transfer::ControlIn || r.transfer == Transfer::ControlOut)
            seen.emplace_back(r.request, r.index);
    EXPECT_EQ(seen, (std::vector<std::pair<uint8_t, uint16_t>>{
                        {kReqWriteHandshake, 0},
                        {kReqIndexedWrite, 16},
                        {kReqCommand, 16},
                        {kReqStatus, 16},
                        {kReqBulkHeader, 16},
                    }));
    EXPECT_EQ(bridge_->RequestsOf(kReqIndexedWrite)[0].data, Bytes{4});
}

TEST_F(TransportTest, OneByteRequestsCarryTheirByte) {
    const uint8_t writes[] = {kReqWrite85, kReqWriteLast, kReqWriteHandshake, kReqWrite89,
                              kReqWrite8B};
    for (uint8_t request : writes) {
        bridge_->ClearLog();
        EXPECT_TRUE(transport_.UsbWriteByte(request, request ^ 0x5A));
        ASSERT_EQ(bridge_->Log().size(), 1u);
        EXPECT_EQ(bridge_->Log()[0].request, request);
        EXPECT_EQ(bridge_->Log()[0].data, Bytes{static_cast<uint8_t>(request ^ 0x5A)});
    }
    // Three other writes follow kReqWriteLast in the list, so this also shows that they do not
    // replace the kept byte.
    EXPECT_EQ(transport_.UsbLastByte(), kReqWriteLast ^ 0x5A) << "0x87 keeps its byte";

    bridge_->ScriptBytes(kReqRead8A, {0xFE});
    bridge_->ScriptBytes(kReqReadHandshake, {0x00});
    EXPECT_EQ(transport_.UsbReadByte(kReqRead8A), 0xFE);
    // Zero is a valid answer; failure is reported as -1, outside the byte range.
    EXPECT_EQ(transport_.UsbReadByte(kReqReadHandshake), 0x00);
}

TEST_F(TransportTest, LinkKindFollowsBit3) {
    struct Case {
        uint8_t link;
        int kind;
    };
    // 0x08 has bit 3 alone and gives kind 1; 0xF7 has every bit except that one and gives 2, so
    // the other bits do not matter.
    const Case cases[] = {{0x00, 2}, {0x08, 1}, {0xF7, 2}, {0xFF, 1}};
    for (const Case& c : cases) {
        bridge_->ScriptBytes(kReqLinkKind, {c.link});
        int kind = 0;
        EXPECT_TRUE(transport_.UsbReadLinkKind(kind));
        EXPECT_EQ(kind, c.kind) << int{c.link};
    }
}

// Bytes past the 64th are dropped rather than sent in a second packet, and the call still reports
// success. Longer data has to be split by the caller.
TEST_F(TransportTest, SendPacketCapsAt64Bytes) {
    Bytes data = Pattern(100);
    EXPECT_TRUE(transport_.UsbSendPacket(data.data(), data.size()));
    EXPECT_EQ(bridge_->Packets(), (std::vector<Bytes>{Bytes(data.begin(), data.begin() + 64)}));
}

TEST_F(TransportTest, BlockReadFlushesSendsTheSelectorThenReads) {
    struct Case {
        uint8_t selector, sent;
    };
    const Case cases[] = {{0xA6, 0xA6}, {0xD6, 0xD6}, {0x55, 0xA6}, {0x00, 0xA6}};
    for (const Case& c : cases) {
        bridge_->ClearLog();
        transport_.UsbQueueWrite(0xAA, 0x00);
        Bytes expected = Pattern(10);
        bridge_->ScriptBulkData(expected);
        Bytes buffer(10);
        EXPECT_EQ(transport_.UsbReadBlock(c.selector, 10, buffer.data()), 1);
        EXPECT_EQ(buffer, expected);
        // The queue is flushed as its own packet and the selector follows as a single byte,
        // whereas a queued read puts both in one packet. An unknown selector such as 0x55 becomes
        // 0xA6.
        EXPECT_EQ(bridge_->Packets(), (std::vector<Bytes>{{0xAA, 0x00}, {c.sent}}));
        EXPECT_EQ(bridge_->BulkHeaders(), (std::vector<sim::BulkHeader>{{0, 0, 0, 0, 10}}));
    }
}

TEST_F(TransportTest, SizedReadSendsOneHeaderAndReadsSizeTimesCount) {
    Bytes buffer(12 * 3);
    EXPECT_EQ(transport_.UsbBulkReadSized(buffer.data(), 12, 3, 0x21), 1);
    ASSERT_EQ(bridge_->RequestsOf(kReqBulkHeader).size(), 1u);
    // Here the last four bytes hold size and count as two 16-bit numbers, low byte first: 12 and
    // 3. The bulk read that follows takes all 12 * 3 = 36 bytes at once.
    EXPECT_EQ(bridge_->RequestsOf(kReqBulkHeader)[0].data,
              (Bytes{0x00, 0x0C, 0x21, 0x00, 12, 0, 3, 0}));
    EXPECT_EQ(bridge_->BulkLengths(), std::vector<uint32_t>{36});
}

TEST_F(TransportTest, RegisterAccessPairFollowsTheInstalledBackend) {
    // With the null backend a write vanishes without being queued and a read returns 1, all
    // without touching the device.
    transport_.UseNullRegisters();
    transport_.WriteRegisterProc(0xA9, 0x12);
    EXPECT_EQ(transport_.ReadRegisterProc(0xA6), 1);
    EXPECT_EQ(transport_.QueuedBytes(), 0u);
    EXPECT_TRUE(bridge_->Log().empty());

    transport_.UseUsbRegisters();
    transport_.WriteRegisterProc(0xA9, 0x12);
    // The USB backend only queues the write; the read below sends it along with the selector pair,
    // and 0xC5 ^ 0xC0 gives 0x05.
    EXPECT_TRUE(bridge_->Log().empty());
    bridge_->ScriptBytes(kReqStatus, {0xC5});
    EXPECT_EQ(transport_.ReadRegisterProc(0xB6), 0x05);
    EXPECT_EQ(bridge_->Packets(), (std::vector<Bytes>{{0xA9, 0x12, 0xB6, 0x00}}));
}

} // namespace
