// The trigger program's images, the step records, the trigger addresses and the DAC frame on
// their own.
#include <gtest/gtest.h>

#include <vector>

#include "ladriver/capture_setup.h"
#include "ladriver/sample_clock.h"
#include "ladriver/threshold_dac.h"
#include "ladriver/trigger_program.h"

namespace laj818 {
namespace {

// Checks the pure calculations behind a capture without any device: trigger rows, step records,
// trigger addresses, clock settings and the DAC frame. This helper feeds the row tests with one
// character per lane, 'X' wherever no lane is named, so each expected byte follows from the few
// lanes a test sets. The other tests pass plain numbers and compare the computed bytes or
// addresses.
std::vector<uint8_t> Word(std::initializer_list<std::pair<int, char>> lanes) {
    std::vector<uint8_t> row(kLaneCount, 'X');
    for (auto [lane, c] : lanes)
        row[lane] = static_cast<uint8_t>(c);
    return row;
}

TEST(TriggerImages, CareValueAndMatchRows) {
    // Lane n lands in byte n / 8 at bit n % 8: lane 17 is byte 2 bit 1 (0x02) and lane 255 is byte
    // 31 bit 7 (0x80). A '0' sets the care bit but not the value bit, and a lower-case 'x' counts
    // as open.
    const std::vector<uint8_t> row = Word({{0, '1'}, {1, '0'}, {9, 'x'}, {17, '1'}, {255, '0'}});
    const MemoryRow care = CareRow(row.data(), kMode32Channels);
    const MemoryRow value = ValueRow(row.data());
    EXPECT_EQ(care[0], 0x03);
    EXPECT_EQ(care[1], 0x00);
    EXPECT_EQ(care[2], 0x02);
    EXPECT_EQ(care[31], 0x80);
    EXPECT_EQ(value[0], 0x01);
    EXPECT_EQ(value[2], 0x02);
    EXPECT_EQ(value[31], 0x00);
    // 8 channels: only byte 0 of each slot carries lanes.
    EXPECT_EQ(CareRow(row.data(), kMode8Channels)[2], 0x00);
    EXPECT_EQ(CareRow(row.data(), kMode8Channels)[0], 0x03);

    const MatchRow match = MakeMatchRow(row.data(), kMode16Channels);
    EXPECT_EQ(match.value[0], 0xFD); // "1" and "X" set, the "0" of lane 1 clear
    EXPECT_EQ(match.dontCare[0], 0xFC);
    EXPECT_EQ(match.value[1], 0xFF); // lane 9 "x"
    EXPECT_EQ(match.value[2], 0xFF); // unused in 16-channel mode
    EXPECT_EQ(match.dontCare[2], 0xFF);
    // Lane 255 is '0' and would give 0x7F here if this byte were in use.
    EXPECT_EQ(match.value[31], 0xFF); // slot 7 byte 3: unused in 16-channel mode
}

TEST(TriggerImages, RowsOfTheTextAndDefinedBits) {
    std::vector<uint8_t> bits(kWordCount * kLaneCount, 'X');
    bits[5 * kLaneCount + 3] = '0';
    std::vector<int32_t> words(kLevelCount, 0);
    EXPECT_FALSE(TextHasDefinedBits(words.data(), bits.data()));
    // Word numbers count from 1 and 0 means none, so 6 selects row 5. Until a level refers to it,
    // the '0' in that row does not count; a number past the last word is treated as no word.
    words[100] = 6;
    EXPECT_TRUE(TextHasDefinedBits(words.data(), bits.data()));
    EXPECT_EQ(TriggerRow(words.data(), bits.data(), 100), bits.data() + 5 * kLaneCount);
    words[100] = kWordCount + 1;
    EXPECT_FALSE(TextHasDefinedBits(words.data(), bits.data()));
}

TEST(StepRecords, BytesAndRunningByte) {
    const std::array<int32_t, 2> mode{0, 2};
    const std::array<int32_t, 2> count{1, 0x0F0000};
    const std::array<int32_t, 2> unit{30, 1};
    const std::array<int32_t, 2> elseFlag{1, 1};
    const std::array<int32_t, 2> edge{1, 1};
    const TriggerLevels levels{mode.data(), count.data(), unit.data(), elseFlag.data(),
                               edge.data()};
    // The low five bits of a are unit + 4, so 30 wraps to 2. The count goes out as a 20-bit two's
    // complement: 1 becomes 0xFFFFF, and 0x0F0000 becomes 0x010000, split into nibble 1 and two
    // zero bytes.
    const StepRecord event = MakeStep(levels, 0);
    EXPECT_EQ(event.a, (34 & 0x1F) | 0x40 | 0x20);
    EXPECT_EQ(event.nibble, 0x0F);
    EXPECT_EQ(event.c, 0xFF);
    EXPECT_EQ(event.d, 0xFF);
    const StepRecord timed = MakeStep(levels, 1);
    EXPECT_EQ(timed.a, 0x80 | 5); // else and edge only count for Event levels
    EXPECT_EQ(timed.nibble, 0x01);
    EXPECT_EQ(timed.c, 0x00);
    EXPECT_EQ(timed.d, 0x00);

    // Bit 6 marks row 0 alone; bit 5 alternates from one sent row to the next.
    uint8_t r = kStepRunningStart;
    // Each result must be passed to the next call, because bit 5 flips from the previous byte and
    // not from the row number: rows 0 and 4 are both even yet differ in it.
    r = NextStepByte(r, 0x3, 0);
    EXPECT_EQ(r, 0x63);
    r = NextStepByte(r, 0x3, 4);
    EXPECT_EQ(r, 0x03);
    r = NextStepByte(r, 0x0, 7);
    EXPECT_EQ(r, 0x20);
}

TEST(TriggerAddresses, ByPositionModeDepthAndCode) {
    struct Case {
        int32_t trigPos;
        uint8_t mode;
        uint8_t deep;
        uint8_t code;
        uint8_t clockCode;
        uint32_t shifted;
        uint32_t loaded;
    };
    // The position is divided by 4 in mode 1 and by 8 in mode 2, rounding toward zero, so -7 gives
    // -1. The shifted address is 0x200000 minus that quotient: 1000 / 4 = 250 gives 0x1FFF06. The
    // loaded address is the immediate address plus the quotient plus an extra that follows the
    // clock code: 0x1FF000 + 250 + 22 = 0x1FF110. The two cases at 4000 differ only in clock code,
    // with extras of 16 and 9.
    for (const Case& c : {
             Case{1000, 1, 0, 3, 5, 0x1FFF06, 0x1FF110},
             Case{0, 0, 0, 3, 5, 0x200000, 0x1FF016},
             Case{4000, 2, 1, 4, 0, 0x1FFE0C, 0x1E0204},
             Case{4000, 2, 1, 4, 7, 0x1FFE0C, 0x1E01FD},
             Case{-7, 1, 1, 9, 5, 0x200001, 0x15},
         }) {
        const TriggerAddresses a =
            ComputeTriggerAddresses(c.trigPos, c.mode, c.deep, c.code, c.clockCode);
        EXPECT_EQ(a.shifted, c.shifted) << c.trigPos;
        EXPECT_EQ(a.loaded, c.loaded) << c.trigPos;
    }
    EXPECT_EQ(ImmediateTriggerAddress(0, 3), 0x1FF000u);
    EXPECT_EQ(ImmediateTriggerAddress(1, 4), 0x1E0000u);
    EXPECT_EQ(ImmediateTriggerAddress(1, 2), 0x1C0000u);
    EXPECT_EQ(ImmediateTriggerAddress(1, 3), 0x180000u);
    EXPECT_EQ(ImmediateTriggerAddress(1, 5), 0u);
}

TEST(SampleClock, LettersFrequencyAndUnlistedFrequency) {
    EXPECT_FLOAT_EQ(SelectClockParams(13, 0, 0).frequency, 1e8f);
    // An index outside the table falls back to the same 100 MHz as index 13.
    EXPECT_FLOAT_EQ(SelectClockParams(99, 0, 0).frequency, 1e8f);
    EXPECT_FLOAT_EQ(SelectClockParams(26, 0, 0).frequency, 500.0f);
    EXPECT_EQ(SelectClockParams(0, 0, 1).edge, 'F');
    EXPECT_EQ(SelectClockParams(0, 3, 0).edge, 'R');
    EXPECT_EQ(SelectClockParams(0, 3, 1).edge, 'F');
    EXPECT_EQ(SelectClockParams(0, 2, 0).clock, 'E');
    EXPECT_EQ(SelectClockParams(0, 7, 0).clock, 'I');
    // A frequency the divider table lacks keeps the shadow's divider bits.
    const ClockSetting kept = ComputeClock(3e8f, 0x1B, 'I', 'R', 3);
    EXPECT_EQ(kept.reg1, 0x1B);
    EXPECT_EQ(kept.result, 0);
    // Lower-case letters are accepted too. The shadow starts at 0, so every bit of the result is
    // set by this call.
    const ClockSetting falling = ComputeClock(1e6f, 0, 'e', 'f', 0);
    EXPECT_EQ(falling.reg1, 30 | 0xC0);
    EXPECT_EQ(falling.result, 6);
    EXPECT_TRUE(falling.clearReg2);
}

TEST(DacFrame, LayoutOfTheFrame) {
    const DacFrame frame = BuildDacFrame(0x98, 18, 12544);
    // Rebuilds a byte, highest bit first, from three entries per bit: data in bit 0 with the clock
    // bit (2) low, high, then low again. A byte therefore takes 24 entries, and the six that
    // follow it are the acknowledge slot, so the byte at 3 is followed by its slot at 27.
    auto byteAt = [&](std::size_t offset) {
        uint8_t b = 0;
        for (std::size_t bit = 0; bit < 8; ++bit) {
            const uint8_t d = frame[offset + 3 * bit];
            EXPECT_EQ(frame[offset + 3 * bit + 1], d | 2);
            EXPECT_EQ(frame[offset + 3 * bit + 2], d);
            b = static_cast<uint8_t>(b << 1 | d);
        }
        return b;
    };
    EXPECT_EQ((std::vector<uint8_t>(frame.begin(), frame.begin() + 3)),
              (std::vector<uint8_t>{3, 2, 0}));
    EXPECT_EQ(byteAt(3), 0x08);
    EXPECT_EQ(byteAt(36), 0x98);
    EXPECT_EQ(byteAt(66), 18);
    // 12544 is 0x3100; its high byte 0x31 appears in both data bytes and as the frame's last
    // entry.
    EXPECT_EQ(byteAt(96), 0x31);
    EXPECT_EQ(byteAt(126), 0x31);
    for (std::size_t ack : {27u, 60u, 90u, 120u, 150u})
        EXPECT_EQ((std::vector<uint8_t>(frame.begin() + ack, frame.begin() + ack + 6)),
                  (std::vector<uint8_t>{0, 2, 0, 0, 0, 0}))
            << ack;
    // A second start sequence separates the first byte from the 0x98 that follows; data falls
    // while the clock is high.
    EXPECT_EQ((std::vector<uint8_t>(frame.begin() + 33, frame.begin() + 36)),
              (std::vector<uint8_t>{3, 2, 0}));
    EXPECT_EQ((std::vector<uint8_t>(frame.begin() + 156, frame.end())),
              (std::vector<uint8_t>{2, 2, 3, 0x31}));
}

} // namespace
} // namespace laj818
