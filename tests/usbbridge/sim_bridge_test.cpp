// The simulated bridge that driver tests stand on: what a board behind it receives, and which
// answer wins.
#include <gtest/gtest.h>

#include <string>

#include "tests/usbbridge/transport_fixture.h"

namespace {

using bridge_test::TransportTest;
using sim::Bytes;
using namespace usbbridge;

// Writes down every decoded call in one line each.
class RecordingBoard : public sim::BoardModel {
  public:
    void WriteRegister(uint8_t reg, uint8_t value) override { Note("reg", reg, value); }
    void Command(uint8_t command) override { Note("cmd", command); }
    // An empty status makes the bridge fall back to its default byte, which is how the tests hand
    // a read past the board.
    std::optional<uint8_t> ReadStatus() override {
        Note("status");
        return status;
    }
    std::optional<uint8_t> ReadByte(uint8_t request) override {
        Note("read", request);
        return byte;
    }
    void WriteByte(uint8_t request, uint8_t value) override { Note("write", request, value); }
    void WriteIndexed(uint16_t index, uint8_t value) override { Note("indexed", index, value); }
    void OnBulkHeader(const sim::BulkHeader& header) override {
        Note("header", header.direction, header.mode, header.value, header.Length());
    }
    // Returning false declines the read, and the bridge then answers with its fill byte. Otherwise
    // the data counts up from 0x40, so a 2-byte read gives 0x40 0x41.
    bool BulkRead(std::span<uint8_t> data) override {
        Note("bulk-in", static_cast<unsigned>(data.size()));
        if (!fillBulk)
            return false;
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(0x40 + i);
        return true;
    }
    void BulkWrite(std::span<const uint8_t> data) override {
        Note("bulk-out", static_cast<unsigned>(data.size()));
    }

    std::vector<std::string> calls;
    std::optional<uint8_t> status;
    std::optional<uint8_t> byte;
    bool fillBulk = true;

  private:
    // Appends each value in decimal after a space. The cast to unsigned makes a byte print as a
    // number: "write" with 0x88 and 0x5A becomes "write 136 90". With no values the line is just
    // the word.
    template <class... Values> void Note(const char* what, Values... values) {
        std::string line = what;
        ((line += " " + std::to_string(static_cast<unsigned>(values))), ...);
        calls.push_back(line);
    }
};

class SimBridgeTest : public TransportTest {
  protected:
    // The base SetUp has to run first because it creates bridge_. The board joins after the
    // transport is open, so calls holds nothing from the opening.
    void SetUp() override {
        TransportTest::SetUp();
        bridge_->SetBoard(board_);
    }
    std::shared_ptr<RecordingBoard> board_ = std::make_shared<RecordingBoard>();
};

// The two queued writes reach the board only when UsbReadQueued flushes them, together with its
// own pair 0xB6, 0 (182 0), ahead of the status read. The block read sends its selector 0xC6 as a
// lone byte, which the board sees as command 198.
TEST_F(SimBridgeTest, TheBoardReceivesTheDecodedTrafficInOrder) {
    transport_.UsbWriteByte(kReqWriteHandshake, 0x5A);
    transport_.UsbWriteIndexedByte(16, 4);
    transport_.UsbQueueWrite(0xA9, 0x01);
    transport_.UsbQueueWrite(0x1A, 0x02);
    transport_.UsbReadQueued(0xB6);
    uint8_t buffer[3];
    transport_.UsbReadBlock(0xC6, 3, buffer);
    transport_.UsbBulkReadSized(buffer, 1, 3, 0x09);
    const uint8_t pattern[2] = {1, 2};
    transport_.UsbBulkWrite(pattern, 2, {kBulkDirWrite, kBulkModePlain, 0x33, 0});

    EXPECT_EQ(board_->calls, (std::vector<std::string>{
                                 "write 136 90",
                                 "indexed 16 4",
                                 "reg 169 1",
                                 "reg 26 2",
                                 "reg 182 0",
                                 "status",
                                 "cmd 198",
                                 "header 0 0 0 3",
                                 "bulk-in 3",
                                 "header 0 12 9 3",
                                 "bulk-in 3",
                                 "header 1 0 51 2",
                                 "bulk-out 2",
                             }));
}

// Bytes are taken in pairs of register and value: 0xAA, 0x83 gives "reg 170 131". The third byte
// has no partner and is decoded as command 6.
TEST_F(SimBridgeTest, AnOddPacketEndsWithACommandByte) {
    const uint8_t packet[3] = {0xAA, 0x83, 0x06};
    transport_.UsbSendPacket(packet, sizeof packet);
    EXPECT_EQ(board_->calls, (std::vector<std::string>{"reg 170 131", "cmd 6"}));
}

// The three sources give different bytes, so the value read tells which one answered. The script
// holds one byte and is used up by the first read; the second reaches the board, and resetting its
// status leaves the default 0x11.
TEST_F(SimBridgeTest, ScriptsAnswerBeforeTheBoardAndTheBoardBeforeTheDefault) {
    bridge_->SetDefaultByte(kReqStatus, 0x11);
    bridge_->ScriptBytes(kReqStatus, {0x22});
    board_->status = 0x33;
    EXPECT_EQ(transport_.UsbReadByte(kReqStatus), 0x22);
    EXPECT_EQ(transport_.UsbReadByte(kReqStatus), 0x33);
    board_->status.reset();
    EXPECT_EQ(transport_.UsbReadByte(kReqStatus), 0x11);

    board_->byte = 0x44;
    // A request other than the status one arrives at the board through ReadByte with its request
    // number, here 142.
    EXPECT_EQ(transport_.UsbReadByte(kReqLinkKind), 0x44);
    EXPECT_EQ(board_->calls.back(), "read 142");
}

// A script shorter than the read is topped up with the fill byte, not by the board: two scripted
// bytes in a read of four leave 0xFF, 0xFF. The board is asked only once the script is empty at
// the start of a read.
TEST_F(SimBridgeTest, BulkReadsTakeTheScriptThenTheBoardThenTheFill) {
    const uint8_t scripted[2] = {0xA1, 0xA2};
    bridge_->ScriptBulkData(scripted);
    bridge_->SetBulkFill(0xFF);
    uint8_t buffer[4] = {};
    ASSERT_TRUE(transport_.UsbBulkRead(buffer, 4, {}));
    EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{0xA1, 0xA2, 0xFF, 0xFF})) << "script runs out";
    ASSERT_TRUE(transport_.UsbBulkRead(buffer, 2, {}));
    EXPECT_EQ(Bytes(buffer, buffer + 2), (Bytes{0x40, 0x41})) << "the board fills";
    board_->fillBulk = false;
    ASSERT_TRUE(transport_.UsbBulkRead(buffer, 2, {}));
    EXPECT_EQ(Bytes(buffer, buffer + 2), (Bytes{0xFF, 0xFF})) << "the board declines";
}

TEST_F(SimBridgeTest, FailedRequestsReachNoBoardAndConsumeNoScript) {
    bridge_->ScriptBytes(kReqStatus, {0x22});
    // FailAt takes a position in the running count of requests, so Received() names the next one.
    // These two lines fail the write and the first status read, and the scripted 0x22 must still
    // be there for the third request.
    bridge_->FailAt(bridge_->Received());
    bridge_->FailAt(bridge_->Received() + 1);
    EXPECT_FALSE(transport_.UsbWriteByte(kReqWriteHandshake, 1));
    EXPECT_EQ(transport_.UsbReadByte(kReqStatus), -1);
    EXPECT_EQ(transport_.UsbReadByte(kReqStatus), 0x22);
    EXPECT_EQ(board_->calls, std::vector<std::string>{}) << "the script answered the last read";
    // Failed requests are logged too, with ok false, so the log has three entries although the
    // board saw no call.
    ASSERT_EQ(bridge_->Log().size(), 3u);
    EXPECT_FALSE(bridge_->Log()[0].ok);
    EXPECT_FALSE(bridge_->Log()[1].ok);
    EXPECT_TRUE(bridge_->Log()[2].ok);
}

} // namespace
