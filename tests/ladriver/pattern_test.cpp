// Pattern-generator download: which boards get which bytes, in which order, from which rows.
#include <vector>

#include "tests/ladriver/la_fixture.h"

namespace la_test {
namespace {

// Forty rows of the stride the worker assumes for memory code 4, each filled from its index.
class PatternDownload : public LaTest {
protected:
    // Each row has room for 0x40000 samples plus 0x400 spare bytes. The value has to agree with
    // the memory code that Download() stores.
    static constexpr std::size_t kStride = 0x40400;

    void SetUp() override {
        LaTest::SetUp();
        buffer_.resize(kStride * laj818::kPointerCount);
        for (int k = 0; k < laj818::kPointerCount; ++k) {
            // The pointers lead into buffer_, so buffer_ must not be resized once this loop has
            // run.
            pointers_[k] = buffer_.data() + k * kStride;
            for (std::size_t u = 0; u < kStride; ++u)
                pointers_[k][u] = RowByte(k, u);
        }
    }
    // Both factors are odd, so at a given sample no two of the forty rows share a byte and a
    // swapped row shows up. The sum wraps at 256: RowByte(9, 0) is 333 - 256 = 77.
    static uint8_t RowByte(int k, std::size_t u) { return static_cast<uint8_t>(k * 37 + u * 3); }

    int Download(uint8_t deep = 0) {
        // Stored on every call because the rows are spaced for this memory code alone.
        status_[laj818::kStaMemoryCode] = laj818::kMemCode256K;
        return laj818::patternwrite(present_.data(), reinterpret_cast<char*>(podMode_.data()),
                                    static_cast<char>(deep), 0,
                                    reinterpret_cast<unsigned short*>(settings_.data()),
                                    status_.data(), 0, recLen_.data(), pointers_.data());
    }

    std::vector<uint8_t> buffer_;
    std::array<uint8_t*, laj818::kPointerCount> pointers_{};
};

TEST_F(PatternDownload, HeadersThenDataFromTheHighestSlotDown) {
    Detect({{0, 4}, {1, 4}, {2, 4}});
    podMode_[0] = 0;
    // Slots 0 and 2 become pattern pods with slot 1 left out between them, so the download has to
    // skip a detected board.
    podMode_[2] = 0;
    EXPECT_EQ(Download(), 1);
    // The first number has one bit per slot, 1 << slot: 0x04 is slot 2 and 0x01 is slot 0. Both
    // 5-byte headers go out before either data block.
    const std::vector<std::pair<uint8_t, std::size_t>> order{
        {0x04, 5}, {0x01, 5}, {0x04, 8192 * 5}, {0x01, 8192 * 5}};
    EXPECT_EQ(board_->PatternOrder(), order);
    EXPECT_TRUE(board_->PatternWrites(1).empty());

    // Sample u of slot s: rows 5s + 4 down to 5s.
    for (int slot : {0, 2}) {
        const std::vector<sim::Bytes>& writes = board_->PatternWrites(slot);
        ASSERT_EQ(writes.size(), 2u);
        // The header carries sample 0 of the slot's five rows; for slot 2 these are rows 14, 13,
        // 12, 11 and 10.
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(writes[0][b], RowByte(5 * slot + 4 - b, 0));
        const sim::Bytes& data = writes[1];
        // Sample 0 went out in the header, so sample u starts at byte 5 * (u - 1). Sample 8191
        // fills bytes 40950 to 40954, right before the closing zeros.
        for (std::size_t u : {1u, 2u, 1000u, 8191u})
            for (int b = 0; b < 5; ++b)
                EXPECT_EQ(data[5 * (u - 1) + b], RowByte(5 * slot + 4 - b, u)) << u;
        // The block's extra last sample is sent as zeros.
        EXPECT_EQ(sim::Bytes(data.end() - 5, data.end()), sim::Bytes(5, 0));
    }
}

TEST_F(PatternDownload, SlotOneTakesRowsNineDownToFive) {
    Detect({{1, 4}});
    podMode_[1] = 0;
    Download();
    const std::vector<sim::Bytes>& writes = board_->PatternWrites(1);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (sim::Bytes{RowByte(9, 0), RowByte(8, 0), RowByte(7, 0), RowByte(6, 0),
                                     RowByte(5, 0)}));
}

TEST_F(PatternDownload, EightChannelModeTakesOneRowPerSlot) {
    Detect({{1, 4}});
    podMode_[1] = 0;
    status_[laj818::kStaChannelMode] = laj818::kMode8Channels;
    Download();
    const std::vector<sim::Bytes>& writes = board_->PatternWrites(1);
    ASSERT_EQ(writes.size(), 2u);
    // Q[5..9] = P[25], P[30], P[35], and two entries the mode leaves undefined (sent as 0).
    EXPECT_EQ(writes[0], (sim::Bytes{0, 0, RowByte(35, 0), RowByte(30, 0), RowByte(25, 0)}));
}

TEST_F(PatternDownload, NoPatternPodSendsNoBlock) {
    Detect({{0, 4}});
    Download();
    // Checking the board's record and the bridge's bulk transfers together also catches a header
    // sent without data.
    EXPECT_TRUE(board_->PatternOrder().empty());
    EXPECT_TRUE(bridge_->BulkLengths().empty());
}

TEST_F(PatternDownload, DeepRecordSendsAWholeBank) {
    Detect({{0, 4}});
    podMode_[0] = 0;
    // With deep set, the block grows from 8192 samples to the 0x40000 of the 256K code; the header
    // remains a separate write.
    Download(1);
    ASSERT_EQ(board_->PatternWrites(0).size(), 2u);
    EXPECT_EQ(board_->PatternWrites(0)[1].size(), 0x40000u * 5);
}

TEST_F(LaTest, SetUpDownloadsMarkedPatternFromTheCallersLogicRows) {
    Detect({{0, 3}});
    podMode_[0] = 0;
    // A nonzero flag marks the pod's pattern for download, and Start() clears it once the pattern
    // is sent.
    podFlags_[0] = 1;
    SlotBuffer rows(16384);
    for (int r = 0; r < 5; ++r)
        std::fill_n(rows.Row(r), rows.length, static_cast<uint8_t>(0x10 + r));
    Start(rows);
    EXPECT_EQ(podFlags_[0], 0);
    const std::vector<sim::Bytes>& writes = board_->PatternWrites(0);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (sim::Bytes{0x14, 0x13, 0x12, 0x11, 0x10}));
    EXPECT_EQ(writes[1].size(), 8192u * 5);

    // Marked no longer: the next set-up downloads nothing.
    Start(rows);
    // The board's record keeps growing across set-ups, so a second download would make this four.
    EXPECT_EQ(board_->PatternWrites(0).size(), 2u);
}

TEST_F(LaTest, LargestPatternFromShortRowsStaysInsideThem) {
    Detect({{0, 3}});
    podMode_[0] = 0;
    podFlags_[0] = 1;
    status_[laj818::kStaMemoryCode] = laj818::kMemCode1M;
    SlotBuffer rows(4096); // far shorter than a 1M bank
    // A nonzero fill lets the checks below tell bytes taken from the rows from the zeros that pad
    // the block.
    std::fill(rows.bytes.begin(), rows.bytes.end(), 0xAA);
    Start(rows, 0, 1);
    const std::vector<sim::Bytes>& writes = board_->PatternWrites(0);
    ASSERT_EQ(writes.size(), 2u);
    const sim::Bytes& data = writes[1];
    ASSERT_EQ(data.size(), 0x100000u * 5);
    EXPECT_EQ(data[5 * 4094], 0xAA);     // sample 4095, the rows' last
    EXPECT_EQ(data[5 * 4095], 0x00);     // sample 4096, past the rows
    EXPECT_EQ(data[data.size() - 1], 0); // the block's extra sample
}

} // namespace
} // namespace la_test
