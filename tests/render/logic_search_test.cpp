// Searches of the logic rows: hits, misses, masks, wrapping and channel modes.
#include "render/api/measure.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace outr5 {
namespace {

constexpr std::int32_t kUnsetResult = -99;

// The eight logic rows of one data slot, each rowLen bytes, one after another.
struct LogicSlot {
    explicit LogicSlot(std::int32_t rowLen)
        : rowLen(rowLen), bytes(static_cast<std::size_t>(rowLen) * search::kLogicRowCount, 0) {}

    std::uint8_t* Row(int k) { return bytes.data() + static_cast<std::ptrdiff_t>(k) * rowLen; }
    void Set(int k, int position, std::uint8_t value) { Row(k)[position] = value; }
    void SetWord16(int position, std::uint16_t word) {
        Set(0, position, static_cast<std::uint8_t>(word & 0xFF));
        Set(1, position, static_cast<std::uint8_t>(word >> 8));
    }

    std::int32_t rowLen;
    std::vector<std::uint8_t> bytes;
};

struct Search1 {
    std::array<std::int32_t, search::kWordCount> words{};
    std::array<std::int32_t, 51> slot{};
    std::array<std::int32_t, 4> cursors{0, 0, 0, kUnsetResult};

    std::int32_t Run(LogicSlot& s, std::int32_t start, std::uint8_t direction,
                     std::int32_t recordLen, std::int8_t cursor = 1) {
        cursors[static_cast<std::size_t>(cursor)] = start;
        SearchVdata1(s.Row(0), s.Row(1), words.data(), cursor, direction, slot.data(),
                     cursors.data(), recordLen, s.rowLen);
        return cursors[search::kResultCursor];
    }
};

constexpr std::uint8_t kForward = 0;
constexpr std::uint8_t kBackward = 1;

class SearchVdata1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int p = 10; p <= 14; ++p) {
            slot_.SetWord16(p, 0x1234);
        }
        for (int p = 40; p <= 42; ++p) {
            slot_.SetWord16(p, 0x12F4);
        }
        search_.words[0] = 0x1234;
    }

    LogicSlot slot_{100};
    Search1 search_;
};

TEST_F(SearchVdata1Test, LeavesTheRunAndFindsTheNextOne) {
    search_.words[1] = 0x00F0; // bits 4..7 are "any": both runs match
    EXPECT_EQ(search_.Run(slot_, 12, kForward, 100), 40);
    EXPECT_EQ(search_.Run(slot_, 41, kBackward, 100), 14);
}

TEST_F(SearchVdata1Test, WithoutAnotherRunTheCursorStays) {
    // Only the run at 10..14 matches exactly; from its first sample the search comes round to
    // it only on its last step.
    EXPECT_EQ(search_.Run(slot_, 10, kForward, 100), 10);
}

TEST_F(SearchVdata1Test, ForwardSearchWrapsToTheStart) {
    search_.words[1] = 0x00F0;
    EXPECT_EQ(search_.Run(slot_, 41, kForward, 100), 10);
}

TEST_F(SearchVdata1Test, AllOnesMaskGivesUpAtTheStart) {
    search_.words[1] = -1;
    EXPECT_EQ(search_.Run(slot_, 57, kForward, 100), 57);
}

TEST_F(SearchVdata1Test, SlotOffsetShiftsThePositions) {
    search_.slot[search::kSlotTimeOffset] = 5;
    EXPECT_EQ(search_.Run(slot_, 0, kForward, 50), 5); // sample 10 is position 5
}

TEST_F(SearchVdata1Test, PositionsOutsideTheRowNeverMatch) {
    // With the offset, positions 0..94 read samples 30..124; those past the row's 100 bytes
    // are not read and do not match, so even "any" ends its run at position 70.
    search_.slot[search::kSlotTimeOffset] = 30;
    search_.words[1] = -1;
    EXPECT_EQ(search_.Run(slot_, 60, kForward, 96), 0);
    search_.words[1] = 0x00F0;
    EXPECT_EQ(search_.Run(slot_, 0, kForward, 96), 10); // sample 40
}

TEST_F(SearchVdata1Test, CursorOutsideZeroToTwoIsRefused) {
    for (std::int8_t cursor : {std::int8_t{-1}, std::int8_t{3}, std::int8_t{100}}) {
        std::array<std::int32_t, 4> cursors{12, 12, 12, kUnsetResult};
        SearchVdata1(slot_.Row(0), slot_.Row(1), search_.words.data(), cursor, kForward,
                     search_.slot.data(), cursors.data(), 100, slot_.rowLen);
        EXPECT_EQ(cursors[search::kResultCursor], kUnsetResult) << int{cursor};
    }
}

struct Search64 {
    std::array<std::int32_t, search::kWordCount> words{};
    std::array<std::int32_t, 51> slot{};
    std::array<std::int32_t, 4> cursors{0, 0, 0, kUnsetResult};
    std::array<std::uint8_t, 1101> laStatus{};

    void Pattern(std::uint64_t value, std::uint64_t mask) {
        for (int q = 0; q < 4; ++q) {
            words[static_cast<std::size_t>(search::kValueWord + q)] =
                static_cast<std::int32_t>((value >> (16 * q)) & 0xFFFF);
            words[static_cast<std::size_t>(search::kMaskWord + q)] =
                static_cast<std::int32_t>((mask >> (16 * q)) & 0xFFFF);
        }
    }

    std::int32_t Run(LogicSlot& s, std::uint8_t mode, std::int32_t start, std::uint8_t direction,
                     std::int32_t recordLen) {
        laStatus[search::kLaStatusChannelMode] = mode;
        cursors[0] = start;
        SearchVdata(s.Row(0), s.Row(1), s.Row(2), s.Row(3), words.data(), 0, direction, slot.data(),
                    cursors.data(), recordLen, 21, laStatus.data(), s.rowLen);
        return cursors[search::kResultCursor];
    }
};

// Writes the 64-bit word of mode 0 at one position: byte k in row k.
void SetWord64(LogicSlot& s, int position, std::uint64_t word) {
    for (int k = 0; k < search::kLogicRowCount; ++k) {
        s.Set(k, position, static_cast<std::uint8_t>(word >> (8 * k)));
    }
}

TEST(SearchVdata, SixtyFourChannelWordHitsAndMisses) {
    LogicSlot s(200);
    SetWord64(s, 70, 0x0123456789ABCDEF);
    SetWord64(s, 150, 0x0123456789ABCD00);
    Search64 search;
    search.Pattern(0x0123456789ABCDEF, 0);
    EXPECT_EQ(search.Run(s, 0, 5, kForward, 200), 70);
    EXPECT_EQ(search.Run(s, 0, 140, kBackward, 200), 70);
    EXPECT_EQ(search.Run(s, 0, 70, kForward, 200), 70); // only itself: no other match
    search.Pattern(0x0123456789ABCD00, 0xFF);           // the low byte is "any"
    EXPECT_EQ(search.Run(s, 0, 70, kForward, 200), 150);
    search.Pattern(0x1123456789ABCDEF, 0); // a difference in the top row
    EXPECT_EQ(search.Run(s, 0, 5, kForward, 200), 5);
}

TEST(SearchVdata, ForwardFromTheLastPositionWrapsToZero) {
    LogicSlot s(100);
    SetWord64(s, 0, 0xAA);
    Search64 search;
    search.Pattern(0xAA, 0);
    EXPECT_EQ(search.Run(s, 0, 98, kForward, 100), 0);
}

TEST(SearchVdata, AllOnesMaskTakesTheNextPosition) {
    LogicSlot s(100);
    Search64 search;
    search.Pattern(0, ~std::uint64_t{0});
    EXPECT_EQ(search.Run(s, 0, 30, kForward, 100), 31);
    EXPECT_EQ(search.Run(s, 0, 30, kBackward, 100), 29);
}

TEST(SearchVdata, EightChannelModeCountsOnlyTheLowByte) {
    LogicSlot s(100);
    s.Set(0, 30, 0x12);
    s.Set(1, 30, 0x77); // not part of the word in mode 2
    Search64 search;
    search.Pattern(0xDEADBEEF5A5A3412, 0);
    EXPECT_EQ(search.Run(s, 2, 0, kForward, 100), 30);
    EXPECT_EQ(search.Run(s, 0, 0, kForward, 100), 0); // all 64 bits count: no match
}

TEST(SearchVdata, SixteenChannelModeReadsRowsZeroAndOne) {
    LogicSlot s(100);
    s.Set(0, 60, 0x34);
    s.Set(1, 60, 0x12); // byte 1 of the word comes from row 1 (channels 8..15)
    s.Set(2, 60, 0xFF); // row 2 is not read in mode 1
    s.Set(4, 61, 0x34); // row 4 is byte 4: above the 16 bits that count
    s.Set(0, 61, 0x34);
    s.Set(1, 61, 0x12);
    Search64 search;
    search.Pattern(0x1234, 0);
    EXPECT_EQ(search.Run(s, 1, 0, kForward, 100), 60);
    EXPECT_EQ(search.Run(s, 1, 60, kForward, 100), 61);
}

TEST(SearchVdata, MatchOnlyAtTheLastExaminedPositionIsNoMatch) {
    // Record 10: positions 0..8 forward; from 5 the ninth position examined is 5 itself.
    LogicSlot s(10);
    SetWord64(s, 5, 0x42);
    Search64 search;
    search.Pattern(0x42, 0);
    EXPECT_EQ(search.Run(s, 0, 5, kForward, 10), 5);
    SetWord64(s, 4, 0x42); // the eighth examined
    EXPECT_EQ(search.Run(s, 0, 5, kForward, 10), 4);
}

TEST(SearchVdata, PositionsPastTheRowAreNotRead) {
    LogicSlot s(50);
    SetWord64(s, 45, 0x99);
    Search64 search;
    search.slot[search::kSlotTimeOffset] = 40; // position 5 is sample 45; 10.. lie past the row
    search.Pattern(0x99, 0);
    EXPECT_EQ(search.Run(s, 0, 20, kForward, 200), 5);
}

TEST(SearchLimits, ExtremePositionsAndLengthsStayInTheRow) {
    LogicSlot s(100);
    SetWord64(s, 0, 0x5);
    s.SetWord16(0, 0x5);
    Search64 search;
    search.Pattern(0x5, 0);
    Search1 search1;
    search1.words[0] = 0x5;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // A start past the record wraps to position 0 like any other.
    EXPECT_EQ(search.Run(s, 0, kMax, kForward, 100), 0);
    EXPECT_EQ(search1.Run(s, kMax, kForward, 100), kMax);
    for (std::int32_t length : {kMin, -1, 0, 1}) {
        EXPECT_EQ(search.Run(s, 0, 7, kForward, length), 7) << length;
        EXPECT_EQ(search1.Run(s, 7, kBackward, length), 7) << length;
    }
    search.slot[search::kSlotTimeOffset] = kMax;
    EXPECT_EQ(search.Run(s, 0, 3, kForward, 100), 3);
}

// The searches walked position by position, as written before positions outside the row were
// stepped over: the reference the exports must agree with.
std::int32_t WrapRef(std::int64_t p, std::int32_t last) {
    return p >= last ? 0 : p < 0 ? last : static_cast<std::int32_t>(p);
}

std::int32_t WalkOne(const std::function<bool(std::int64_t)>& matchesAt, std::int32_t start,
                     std::int32_t dir, std::int32_t offset, std::int32_t recordLen,
                     std::int32_t rowLen) {
    const std::int32_t last = std::max(recordLen, 1) - 1;
    auto matches = [&](std::int32_t p) {
        const std::int64_t i = std::int64_t{offset} + p;
        return i >= 0 && i < rowLen && matchesAt(i);
    };
    std::int32_t p = start, steps = 0;
    bool current = true;
    while (current && steps < last) {
        p = WrapRef(p, last);
        current = matches(p);
        p += dir;
        ++steps;
    }
    while (steps < last) {
        if (current)
            return p - dir;
        p = WrapRef(p, last);
        current = matches(p);
        p += dir;
        ++steps;
    }
    return start;
}

std::int32_t Walk64(const std::function<bool(std::int64_t)>& matchesAt, std::int32_t start,
                    std::int32_t dir, std::int32_t offset, std::int32_t recordLen,
                    std::int32_t rowLen) {
    const std::int32_t last = std::max(recordLen, 1) - 1;
    std::int32_t p = WrapRef(std::int64_t{start} + dir, last);
    for (std::int32_t examined = 1; examined < last; ++examined) {
        p = WrapRef(p, last);
        const std::int64_t i = std::int64_t{offset} + p;
        if (i >= 0 && i < rowLen && matchesAt(i))
            return p;
        p += dir;
    }
    return start;
}

TEST(SearchLimits, SteppingOverPositionsOutsideTheRowAgreesWithTheWalk) {
    std::mt19937 random(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int trial = 0; trial < 3000; ++trial) {
        LogicSlot s(pick(1, 40));
        for (int i = 0; i < s.rowLen; ++i)
            s.SetWord16(i, pick(0, 3) == 0 ? 0x5 : 0x6);
        for (int i = 0; i < s.rowLen; ++i)
            SetWord64(s, i, s.Row(0)[i]);
        const std::int32_t recordLen = pick(-2, 80);
        const std::int32_t offset = pick(-60, 60);
        const std::int32_t start = pick(-5, 85);
        const std::uint8_t direction = static_cast<std::uint8_t>(pick(0, 1));
        const std::int32_t dir = direction == 0 ? 1 : -1;
        SCOPED_TRACE(::testing::Message()
                     << "row " << s.rowLen << " record " << recordLen << " offset " << offset
                     << " start " << start << " dir " << dir);
        auto wordAt = [&](std::int64_t i) { return s.Row(0)[i] == 0x5; };

        Search1 search1;
        search1.words[0] = 0x5;
        search1.slot[search::kSlotTimeOffset] = offset;
        ASSERT_EQ(search1.Run(s, start, direction, recordLen),
                  WalkOne(wordAt, start, dir, offset, recordLen, s.rowLen));

        Search64 search64;
        search64.Pattern(0x5, 0);
        search64.slot[search::kSlotTimeOffset] = offset;
        ASSERT_EQ(search64.Run(s, 0, start, direction, recordLen),
                  Walk64(wordAt, start, dir, offset, recordLen, s.rowLen));
    }
}

// A record of two thousand million positions over a row of 16 samples: each search costs what
// the row costs (the walk used to take seconds).
TEST(SearchLimits, LongRecordOverAShortRowEndsAtOnce) {
    constexpr std::int32_t kLong = std::numeric_limits<std::int32_t>::max();
    LogicSlot s(16);
    SetWord64(s, 3, 0x5);
    s.SetWord16(3, 0x5);
    for (std::uint8_t direction : {kForward, kBackward}) {
        Search64 search;
        search.Pattern(0x5, 0);
        EXPECT_EQ(search.Run(s, 0, 9, direction, kLong), 3);
        EXPECT_EQ(search.Run(s, 0, 3, direction, kLong), 3); // the only match is the start
        Search1 search1;
        search1.words[0] = 0x5;
        EXPECT_EQ(search1.Run(s, 9, direction, kLong), 3);
    }
}

} // namespace
} // namespace outr5
