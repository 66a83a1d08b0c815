// The pattern memory operations on spans: set, clear and type bits and bytes, the channel copy
// with its offset taken around, the stretch by two and the block repeat, at the row's ends and
// with source and destination overlapping. A guard after the row shows any write past it.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/logic/pattern_ops.h"
#include "app/logic/pod_levels.h"

namespace {

using logic::ChannelLane;
using logic::PatternLane;

constexpr std::size_t kLen = 64;
// Neither row filling below, i * 5 + 3 or 100 upwards, yields this value, so a whole row byte
// copied past the end changes the guard.
constexpr std::uint8_t kGuard = 0xA5;

// A row of kLen samples followed by guard bytes that no operation may touch.
struct GuardedRow {
    std::vector<std::uint8_t> bytes;
    GuardedRow() : bytes(kLen + 8, kGuard) {
        for (std::size_t i = 0; i < kLen; ++i) {
            // The 64 values all differ, even after wrapping at 256, so a byte taken from the wrong
            // sample shows up.
            bytes[i] = static_cast<std::uint8_t>(i * 5 + 3);
        }
    }
    std::span<std::uint8_t> Row() { return {bytes.data(), kLen}; }
    bool GuardIntact() const {
        return std::all_of(bytes.begin() + kLen, bytes.end(), [](auto b) { return b == kGuard; });
    }
};

// Takes a snapshot through the lane. A lane refers to the row's own bytes, so expected values have
// to be saved before an operation changes them.
std::vector<int> Values(const PatternLane& lane) {
    std::vector<int> v(lane.size());
    for (std::size_t i = 0; i < lane.size(); ++i) {
        v[i] = lane.Get(i);
    }
    return v;
}

TEST(PatternText, RowsShowAndStoreBitsAndBytes) {
    GuardedRow r;
    std::fill(r.bytes.begin(), r.bytes.begin() + kLen, 0);
    // The lane takes only the bit from the channel number, 13 % 8 = 5. Choosing the row that holds
    // the channel is left to the caller.
    PatternLane bit5 = ChannelLane(r.Row(), 13, false); // channel 13: bit 5 of its row
    EXPECT_EQ(bit5.shift, 5);
    struct Case {
        const char* typed;
        const char* shown; // the row as shown afterwards
    };
    // A "0" clears, any other character sets, missing characters set.
    for (const Case c : {Case{"1010000000000001", "1010000000000001"},
                         Case{"0x0y000000000000", "0101000000000000"},
                         Case{"0000", "0000111111111111"}, Case{"", "1111111111111111"}}) {
        // Each store writes all 16 samples from 16 on, so the cases can share one row without
        // clearing it in between.
        logic::StorePatternRowText(bit5, 16, c.typed, logic::kBinaryStep, false);
        EXPECT_EQ(logic::PatternRowText(bit5, 16, logic::kBinaryStep, false), c.shown) << c.typed;
        // The other seven bits of every byte stay clear.
        for (std::size_t a = 0; a < kLen; ++a) {
            EXPECT_EQ(r.bytes[a] & ~0x20, 0) << a;
        }
    }
    PatternLane byte = ChannelLane(r.Row(), 13, true);
    // The pairs read 0a, FF, 7G, two spaces and G1, giving 0A, FF, 07, 00 and 00. The three bytes
    // not typed become 00, whereas missing binary characters become 1.
    logic::StorePatternRowText(byte, 0, "0aFF7G  G1", logic::kHexStep, true);
    EXPECT_EQ(logic::PatternRowText(byte, 0, logic::kHexStep, true), "0AFF0700000000"
                                                                     "00");
    // Rows at the end of the memory show and store only what the row holds.
    EXPECT_EQ(logic::PatternRowText(byte, kLen - 2, logic::kHexStep, true).size(), 4U);
    // Only samples 62 and 63 are left, so 11 and 22 are stored and the other six pairs must be
    // dropped before they reach the guard.
    logic::StorePatternRowText(byte, kLen - 2, "1122334455667788", logic::kHexStep, true);
    EXPECT_EQ(r.bytes[kLen - 1], 0x22);
    EXPECT_TRUE(r.GuardIntact());
}

TEST(PatternText, LeadingHexReadsUpToTheFirstOtherCharacter) {
    struct Case {
        const char* pair;
        int value;
    };
    for (const Case c : {Case{"7f", 0x7F}, Case{"3G", 3}, Case{"G3", 0}, Case{"", 0}, Case{" 1", 0},
                         Case{"0", 0}, Case{"A", 0x0A}}) {
        // A lone digit is the low one, so "3G" is 3 and not 0x30. Leading blanks are not skipped:
        // " 1" gives 0.
        EXPECT_EQ(logic::LeadingHexByte(c.pair), c.value) << c.pair;
    }
}

struct ChannelCopyCase {
    const char* what;
    int from, to; // channels
    bool hex;
    std::int64_t offset;
};

TEST(PatternCopy, TheChannelCopyPlacesSampleDAtOffsetPlusDAroundTheMemory) {
    const std::vector<ChannelCopyCase> cases{
        {"other row, offset 10", 3, 12, false, 10},
        {"same row, other bit", 1, 6, false, 10},
        {"same channel: a circular shift", 4, 4, false, 10},
        {"same channel shifted back", 4, 4, false, -3},
        {"offset past the memory wraps", 4, 4, false, 3 * kLen + 5},
        {"hex, same row", 0, 0, true, 1},
        {"hex, other row, offset at the end", 0, 8, true, kLen - 1},
    };
    for (const ChannelCopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        GuardedRow a, b;
        std::iota(b.bytes.begin(), b.bytes.begin() + kLen, 100);
        GuardedRow& fromRow = a;
        // Channels with the same number divided by 8 share a row. For 1 to 6 both lanes then lie
        // on the same bytes, which is where a copy could damage its own source; 0 to 8 uses two
        // rows.
        GuardedRow& toRow = c.from / 8 == c.to / 8 ? a : b;
        const PatternLane source = ChannelLane(fromRow.Row(), c.from, c.hex);
        PatternLane destination = ChannelLane(toRow.Row(), c.to, c.hex);
        const std::vector<int> before = Values(source);
        const std::vector<std::uint8_t> rowBefore(toRow.bytes.begin(), toRow.bytes.begin() + kLen);
        logic::CopyPatternChannel(source, destination, c.offset);
        const auto n = static_cast<std::int64_t>(kLen);
        for (std::size_t d = 0; d < kLen; ++d) {
            const auto at =
                static_cast<std::size_t>(((c.offset + static_cast<std::int64_t>(d)) % n + n) % n);
            ASSERT_EQ(destination.Get(at), before[d]) << "source sample " << d;
            // Bits of the destination byte other than the channel's stay.
            const std::uint8_t field =
                static_cast<std::uint8_t>(destination.mask << destination.shift);
            // For channel 12 the field is 0x10 and the other seven bits are compared. In hex the
            // field is the whole byte, so nothing is left to compare.
            ASSERT_EQ(toRow.bytes[at] & ~field, rowBefore[at] & ~field) << at;
        }
        EXPECT_TRUE(a.GuardIntact());
        EXPECT_TRUE(b.GuardIntact());
    }
}

TEST(PatternMagnify, EachSampleOfTheFirstHalfFillsTwo) {
    for (const bool hex : {false, true}) {
        GuardedRow r;
        PatternLane lane = ChannelLane(r.Row(), 2, hex);
        // Also serves the second row below, which is filled with the same values.
        const std::vector<int> before = Values(lane);
        logic::MagnifyPattern(lane);
        for (std::size_t i = 0; i < kLen; ++i) {
            // The stretch works in place, so a sample must be read before its place is
            // overwritten: sample 1 moves to 2 and 3, but receives sample 0 itself.
            ASSERT_EQ(lane.Get(i), before[i / 2]) << i;
        }
        // Twice: the first quarter over the whole memory by four.
        GuardedRow again;
        PatternLane twice = ChannelLane(again.Row(), 2, hex);
        logic::MagnifyPattern(twice);
        logic::MagnifyPattern(twice);
        for (std::size_t i = 0; i < kLen; ++i) {
            ASSERT_EQ(twice.Get(i), before[i / 4]) << i;
        }
        EXPECT_TRUE(r.GuardIntact());
        EXPECT_TRUE(again.GuardIntact());
    }
    // An odd length leaves sample 0 and never reads past the end.
    std::vector<std::uint8_t> odd{1, 2, 3, 4, 5, 0xA5};
    // With five samples the pairs line up with the end: sample 1 fills 1 and 2, sample 2 fills 3
    // and 4. The sixth byte lies outside the span and acts as the guard.
    logic::MagnifyPattern(ChannelLane({odd.data(), 5}, 0, true));
    EXPECT_EQ(odd, (std::vector<std::uint8_t>{1, 2, 2, 3, 3, 0xA5}));
}

// s and l are the first and last source sample, d and e the first and last destination sample, all
// inclusive. done is the expected return value.
struct BlockCase {
    const char* what;
    std::int64_t s, l, d, e;
    bool done;
};

TEST(PatternBlock, TheSourceBlockRepeatsOverTheDestinationAsItWas) {
    const std::vector<BlockCase> cases{
        {"first 32 samples over the memory", 0, 31, 0, kLen - 1, true},
        {"start after last repeats start", 9, 2, 0, kLen - 1, true},
        {"overlapping, destination after the source", 0, 31, 16, kLen - 1, true},
        {"overlapping, destination before the source", 20, 40, 10, 50, true},
        {"end past the memory is cut", 5, 7, 60, 1000, true},
        {"the last sample alone", kLen - 1, kLen - 1, 0, 3, true},
        {"start outside", kLen, kLen + 3, 0, 10, false},
        {"last outside", 0, kLen, 0, 10, false},
        {"destination outside", 0, 3, kLen, kLen + 4, false},
        {"negative destination", 0, 3, -1, 4, false},
        {"destination after its end", 0, 3, 10, 9, false},
    };
    for (const bool hex : {false, true}) {
        for (const BlockCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (hex ? " (hex)" : " (binary)"));
            GuardedRow r;
            PatternLane lane = ChannelLane(r.Row(), 6, hex);
            const std::vector<int> before = Values(lane);
            const std::vector<std::uint8_t> bytesBefore = r.bytes;
            ASSERT_EQ(logic::CopyPatternBlock(lane, c.s, c.l, c.d, c.e), c.done);
            if (!c.done) {
                // A refused copy must leave the row exactly as it was, with no part of the block
                // written.
                EXPECT_EQ(r.bytes, bytesBefore);
                continue;
            }
            // Of the four addresses only the destination's end may lie past the memory. With 60 to
            // 1000 and source 5..7, samples 60..63 receive 5, 6, 7, 5.
            const std::int64_t end = std::min<std::int64_t>(c.e, kLen - 1);
            // A start after the last sample is not refused but counts as a block of one: 9 and 2
            // repeat sample 9.
            const std::int64_t block = c.s > c.l ? 1 : c.l - c.s + 1;
            for (std::int64_t a = 0; a < static_cast<std::int64_t>(kLen); ++a) {
                // Expected values come from the snapshot, because an overlapping copy could read
                // what it has just written. For 0..31 copied to 16, sample 32 must get the old
                // sample 16, although that place now holds sample 0.
                const int expected = a >= c.d && a <= end
                                         ? before[static_cast<std::size_t>(c.s + (a - c.d) % block)]
                                         : before[static_cast<std::size_t>(a)];
                ASSERT_EQ(lane.Get(static_cast<std::size_t>(a)), expected) << a;
            }
            EXPECT_TRUE(r.GuardIntact());
        }
    }
}

// The result is the smaller of memory and row length. It is unsigned, so a negative memory length
// has to become 0 before conversion or it would turn into a huge count.
TEST(PatternLength, TheMemoryStopsAtTheRowEnd) {
    EXPECT_EQ(logic::PatternLength(524288, 525312), 524288U);
    EXPECT_EQ(logic::PatternLength(524288, 263168), 263168U);
    EXPECT_EQ(logic::PatternLength(0, 1024), 0U);
    EXPECT_EQ(logic::PatternLength(-5, 1024), 0U);
}

// A higher value means a lower voltage. The analyzer reads zero at 382 with about 11.7 mV per
// step, the pattern board at 275 with about 17.6 mV. So 319 is 63 steps above zero on one, 739 mV,
// and 44 steps below on the other, -775 mV.
TEST(PodLevels, ReadoutsFromTheZeroPointAndGainOfTheBoardKind) {
    struct Case {
        std::int32_t value;
        bool pattern;
        const char* text;
    };
    for (const Case c :
         {Case{98, false, "03.33V"}, Case{382, false, "0.mV"}, Case{383, false, "-011.mV"},
          Case{319, false, "0739.mV"}, Case{0, false, "04.49V"}, Case{98, true, "03.12V"},
          Case{275, true, "0.mV"}, Case{276, true, "-017.mV"}, Case{319, true, "-0775.mV"}}) {
        EXPECT_EQ(logic::PodThresholdText(c.value, c.pattern), c.text)
            << c.value << (c.pattern ? " pattern" : " analyzer");
    }
}

} // namespace
