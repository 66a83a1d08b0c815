// The small exports: buffer lengths, sample periods, version texts, power and the plain open.
#include <cstring>
#include <vector>

#include "tests/ladriver/la_fixture.h"

namespace la_test {
namespace {

// Checks the driver's small exports, the lookups and texts on local arrays and the power and open
// calls against a simulated board, bridge and clock. The power-on tests depend on an order: the
// device is detected first, the export queues its register writes, and a poll sends them before
// the traffic is inspected.
TEST(LaSmallExports, BufLenDispSubtractsTheCappedCount) {
    struct Case {
        int32_t length;
        int32_t count;
        uint8_t slot;
        int32_t expected;
    };
    // The expected values fit length - min(count, 50) - 1, held at 0 from below: 100 - 50 - 1 =
    // 49, while 30 - 40 - 1 becomes 0. Slot 20 still answers; 21 and 255 give 0.
    for (const Case& c : {Case{100, 80, 0, 49}, Case{30, 40, 3, 0}, Case{100, 10, 20, 89},
                          Case{100, -5, 1, 104}, Case{100, 10, 21, 0}, Case{100, 10, 255, 0}}) {
        std::array<int32_t, kProgramArray> lengths{};
        lengths.fill(c.length);
        EXPECT_EQ(laj818::GetBufLenDisp(c.slot, lengths.data(), c.count), c.expected)
            << c.length << " " << c.count << " " << int(c.slot);
    }
}

TEST(LaSmallExports, BufLenFullStaysInsideLaRecLen) {
    // Slot 21 lies inside this array, so a write that got past the bound would show up in the
    // check below.
    std::array<int32_t, kProgramArray + 1> lengths{};
    laj818::SetBufLenFull(lengths.data(), 3, 4096);
    laj818::SetBufLenFull(lengths.data(), 21, 7); // beyond LaRecLen: ignored
    EXPECT_EQ(lengths[3], 4096);
    EXPECT_EQ(lengths[21], 0);
    EXPECT_EQ(laj818::GetBufLenFull(lengths.data(), 3), 4096);
    EXPECT_EQ(laj818::GetBufLenFull(lengths.data(), 200), 0);
}

TEST(LaSmallExports, RateTable) {
    struct Case {
        int32_t type;
        int32_t code;
        double ns;
    };
    for (const Case& c : {Case{0, 5, 10}, Case{4, 34, 1e9}, Case{5, 1, 10}, Case{3, 1, 0},
                          Case{0, 1, 2}, Case{0, 2, 2.5}, Case{4, 21, 64000}, Case{0, 0, 10},
                          Case{0, 35, 10}, Case{-1, 5, 0}})
        EXPECT_DOUBLE_EQ(laj818::GetRateNS(c.type, c.code), c.ns) << c.type << " " << c.code;
}

TEST(LaSmallExports, VersionTexts) {
    char model[16];
    char version[32];
    // The filler holds no zero byte, so the text compare passes only if the export writes its own
    // terminator.
    std::memset(version, 'Z', sizeof version);
    EXPECT_FLOAT_EQ(laj818::GetDLLVersion(model, version), 0.1f);
    EXPECT_STREQ(model, "ZUZ646");
    EXPECT_STREQ(version, "DLL ver 0.100000");
    EXPECT_EQ(laj818::SetupMemConfig(), 1);
}

TEST_F(LaTest, PowerOnQueuesItsWritesAndWaits) {
    Detect({{0, 3}});
    const uint32_t before = clock_.Now();
    EXPECT_TRUE(laj818::LAPower(0, 1));
    EXPECT_GE(clock_.Now() - before, 300u);
    EXPECT_TRUE(bridge_->Log().empty());

    Poll(); // the next status read sends the batch
    std::vector<uint8_t> sent;
    for (const sim::Bytes& packet : bridge_->Packets())
        sent.insert(sent.end(), packet.begin(), packet.end());
    ASSERT_GE(sent.size(), 240u);
    for (std::size_t i = 0; i < 240; i += 2) {
        EXPECT_EQ(sent[i], 2);
        EXPECT_EQ(sent[i + 1], 0xC4);
    }
}

TEST_F(LaTest, PowerRegisterIsThePortsLowByte) {
    Detect({{0, 3}});
    laj818::LAPower(0x1A3, 1);
    laj818::PowerOff1(0x1A3);
    Poll();
    // Port 0x1A3 keeps 0xA3 and adds 2, giving register 0xA5; the 240 writes are 120 from each
    // call.
    const std::vector<uint8_t> writes = board_->WritesTo(0xA5);
    ASSERT_EQ(writes.size(), 240u);
    EXPECT_EQ(writes.front(), 0xC4);
    EXPECT_EQ(writes.back(), 0xC0);
}

TEST_F(LaTest, PowerOffDoesNotWait) {
    Detect({{0, 3}});
    // Waiting would read the clock, so an unchanged read count shows that there was no wait.
    const uint32_t reads = clock_.Reads();
    laj818::PowerOff1(0);
    EXPECT_EQ(clock_.Reads(), reads);
}

TEST_F(LaTest, SetupIoOpensWithoutProbing) {
    Attach();
    int32_t out = -1;
    EXPECT_EQ(laj818::SetupIO(0, 0x1378, &out), 1);
    EXPECT_EQ(out, 0x78);
    ASSERT_EQ(bridge_->RequestsOf(usbbridge::kReqIndexedWrite).size(), 1u);
    EXPECT_TRUE(bridge_->RequestsOf(usbbridge::kReqStatus).empty());
}

TEST_F(LaTest, SetupIoWithoutDevice) {
    int32_t out = -1;
    EXPECT_EQ(laj818::SetupIO(0, 0x0278, &out), 0);
    // The port's low byte is stored even when the open fails.
    EXPECT_EQ(out, 0x78);
}

} // namespace
} // namespace la_test
