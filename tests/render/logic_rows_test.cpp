// Logic tracks: single channels at the interpolating and decimating steps, buses with their
// labels in each display base, the cursor bits, and the bounds of the line buffers and tables.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "render/api/drawing.h"
#include "tests/render/logic_slot_fixture.h"
#include "tests/render/raster_fixture.h"

namespace {

using namespace render_test;

// Track geometry used throughout: top 10, height code 0, so h = 6: high at 16, low at 28.
constexpr int16_t kTop = 10;
constexpr int kHigh = 16;
constexpr int kLow = 28;

// Tests fill this by position, so the field order is part of its use: {30, 1, 5, 10} is channel 0
// from start 1 at step 5, 10 columns wide. The last two fields default to 0, and a trigger shift
// can be given by position only after a height code.
struct TrackCall {
    uint8_t code; // 30 + channel, or a group number
    int32_t start;
    uint8_t step;
    int16_t width;
    int8_t heightCode = 0;
    int32_t trigShift = 0;
};

// Draws one track through DrawLa with the slot's tables. The bit argument is fixed at 0, so a
// channel track drawn this way shows bit 0 of row 0; a test that needs another bit has to call
// DrawLa itself.
void DrawTrack(Surface& s, LogicSlot& slot, const TrackCall& c) {
    std::array<int32_t, outr5::kSlotRecordSize> record{};
    // The other entries of the record stay zero, so the trigger shift is the only record setting
    // that differs between calls.
    record[outr5::kSlotTriggerShift] = c.trigShift;
    outr5::DrawLa(&s.dc, slot.Row(0), c.start, 0, c.step, record.data(), c.heightCode, kDot,
                  c.width, kTop, 0, 0, nullptr, nullptr, *slot.userBits, nullptr, nullptr,
                  *slot.base, *slot.width, *slot.bits, nullptr, nullptr, &c.code, *slot.mnemonics,
                  slot.Row(0), nullptr, nullptr, slot.rowLen, slot.laStatus->data());
}

// Both ends are included, and x1 below x0 gives an empty set.
Pixels HLine(int x0, int x1, int y) {
    Pixels p;
    for (int x = x0; x <= x1; ++x) {
        p.insert({x, y});
    }
    return p;
}

Pixels VLine(int x, int y0, int y1) {
    Pixels p;
    for (int y = y0; y <= y1; ++y) {
        p.insert({x, y});
    }
    return p;
}

// Shared pixels count once, so the parts may overlap at corners. For example, HLine(0, 3, kHigh),
// VLine(3, kHigh, kLow - 1) and HLine(3, 5, kLow) together fill column 3 from 16 to 28.
Pixels Union(std::initializer_list<Pixels> parts) {
    Pixels all;
    for (const Pixels& p : parts) {
        all.insert(p.begin(), p.end());
    }
    return all;
}

// Channel D0 (row 0, bit 0) from sample 0: high for samples 0..3, low for 4..6, high from 7.
LogicSlot ChannelSlot() {
    LogicSlot slot(64);
    for (int i = 0; i < 64; ++i) {
        // 0xFE is the exact inverse of 0x01: while bit 0 is low the other seven bits are high.
        // Reading a wrong bit would therefore draw the trace upside down instead of passing
        // unnoticed.
        slot.Row(0)[i] = (i >= 4 && i < 7) ? 0xFE : 0x01;
    }
    return slot;
}

TEST(DrawLaChannel, OneToOneStepsAtEachChangeAndRunsToTheWidth) {
    LogicSlot slot = ChannelSlot();
    Surface s(40, 40);
    DrawTrack(s, slot, {30, 1, 5, 10});
    // Column x shows sample x + 1: low from column 3, high again from column 6.
    EXPECT_EQ(s.Lit(kPen), Union({HLine(0, 3, kHigh), VLine(3, kHigh, kLow - 1), HLine(3, 5, kLow),
                                  VLine(6, kHigh + 1, kLow), HLine(6, 9, kHigh)}));
    EXPECT_TRUE(s.Lit(kDot).empty()); // the opening dot lies under the line
}

TEST(DrawLaChannel, ZoomedInStretchesEachSampleOverItsColumns) {
    LogicSlot slot = ChannelSlot();
    Surface s(60, 40);
    // Column x shows sample 1 + x / 5. Column 15 is the first to show sample 4, where the low run
    // starts, and column 30 the first to show sample 7, where it ends.
    DrawTrack(s, slot, {30, 1, 3, 40}); // five columns per sample
    EXPECT_EQ(s.Lit(kPen),
              Union({HLine(0, 15, kHigh), VLine(15, kHigh, kLow - 1), HLine(15, 29, kLow),
                     VLine(30, kHigh + 1, kLow), HLine(30, 39, kHigh)}));
}

TEST(DrawLaChannel, ZoomedOutMarksColumnsWithAChangeIncludingOneAtTheirBoundary) {
    LogicSlot slot(64);
    for (int i = 0; i < 64; ++i) {
        slot.Row(0)[i] = (i / 4) % 2 == 0 ? 1 : 0; // changes at samples 4, 8, 12, ..
    }
    Surface s(20, 40);
    DrawTrack(s, slot, {30, 1, 6, 5}); // column c looks at samples 2c .. 2c + 2
    // Column 0 sees samples 0..2, all high, and gets one dot. Column 1 sees 2 and 3 high but 4
    // low, so it is filled from high to low in the pen colour. Column 2 sees 4..6, all low, and
    // column 4 sees 8..10, all high.
    std::map<std::pair<int, int>, ColorRef> expected = {
        {{0, kHigh}, kDot}, {{2, kLow}, kDot}, {{4, kHigh}, kDot}};
    for (int y = kHigh; y <= kLow; ++y) {
        expected[{1, y}] = kPen;
        expected[{3, y}] = kPen; // samples 6, 7 low, 8 high: the next column's first sample
    }
    // Comparing the whole map checks colours as well as positions: a dot drawn with the pen would
    // fail here.
    EXPECT_EQ(s.All(), expected);
}

TEST(DrawLaChannel, ChannelThatNeverChangesIsOneLineOrOneDotPerColumn) {
    LogicSlot slot(200000); // 80 columns of 2000 samples
    std::fill_n(slot.Row(0), slot.rowLen, 0x01);
    for (uint8_t step = 0; step <= 15; ++step) {
        Surface s(40, 40);
        DrawTrack(s, slot, {30, 1, step, 30});
        // Steps up to 5 join the samples with the pen, while larger steps set one dot per column
        // in the track's own colour. Either way the total of 30 pixels rules out strays in another
        // colour.
        if (step <= 5) {
            EXPECT_EQ(s.All().size(), 30u) << int{step};
            EXPECT_EQ(s.Lit(kPen), HLine(0, 29, kHigh)) << int{step};
        } else {
            EXPECT_EQ(s.Lit(kDot), HLine(0, 29, kHigh)) << int{step};
            EXPECT_EQ(s.All().size(), 30u) << int{step};
        }
    }
}

TEST(DrawLaChannel, HeightCodeThatPutsTheHighLevelAtOneIsNotTakenForAChange) {
    LogicSlot slot(64);
    std::fill_n(slot.Row(0), slot.rowLen, 0x01);
    Surface s(20, 40);
    // A column with a change would be filled with the pen, so the empty pen set below is what
    // shows that no change was seen at this small height.
    DrawTrack(s, slot, {30, 1, 6, 5, -5}); // h = 1: high at top + 1
    EXPECT_EQ(s.Lit(kDot), HLine(0, 4, kTop + 1));
    EXPECT_TRUE(s.Lit(kPen).empty());
}

// The expected picture is worked out sample by sample from the row itself, then compared with the
// drawing for two starts and two bits at each decimating step.
TEST(DrawLaChannel, ZoomedOutColumnsMatchAPlainReferenceOnGeneratedRecords) {
    // Runs of random length, so that columns hold no change, one, or many, at every factor.
    constexpr int32_t kLength = 160001;
    LogicSlot slot(kLength);
    // The fixed seed gives the same record on each run, so a failing column can be reproduced.
    std::mt19937 random(99);
    uint8_t byte = 0;
    for (int32_t i = 0; i < kLength; ++i) {
        // A new byte is drawn for about one sample in 97. At two samples per column most columns
        // then hold no change, while large factors gather several in one column.
        if (random() % 97 == 0) {
            byte = static_cast<uint8_t>(random());
        }
        slot.Row(0)[i] = byte;
    }
    for (uint8_t step = 6; step <= 15; ++step) {
        const int f = outr5::kZoomFactor[step];
        // The second start puts the row's end inside the track. With f = 2 it is 159404: column
        // 298 begins at sample 159999 and has two samples left instead of three, and column 299
        // begins at 160001, past the end. The maximum keeps the start at 1 where 299 columns span
        // more than the record.
        for (const int32_t start : {1, std::max(1, kLength - 299 * f + f / 2)}) {
            for (const uint8_t bit : {uint8_t{0}, uint8_t{5}}) {
                Surface s(320, 40);
                std::array<int32_t, outr5::kSlotRecordSize> record{};
                // The code stays at channel 0 for both bits: the level expected below follows the
                // bit argument, not the code.
                const uint8_t code = 30;
                outr5::DrawLa(&s.dc, slot.Row(0), start, bit, step, record.data(), 0, kDot, 300,
                              kTop, 0, 0, nullptr, nullptr, *slot.userBits, nullptr, nullptr,
                              *slot.base, *slot.width, *slot.bits, nullptr, nullptr, &code,
                              *slot.mnemonics, slot.Row(0), nullptr, nullptr, slot.rowLen,
                              slot.laStatus->data());
                for (int x = 0; x < 300; ++x) {
                    // Column x: the F + 1 samples from start - 1 + x F, cut at the row's end.
                    const int64_t from = start - 1 + int64_t{x} * f;
                    // Stays empty for a column that begins past the row's end, where nothing may
                    // be drawn.
                    std::set<int> expected;
                    if (from < kLength) {
                        // The extra sample is the first one of the next column, so a change
                        // exactly on the boundary marks the earlier column.
                        const int64_t to = std::min<int64_t>(from + f + 1, kLength);
                        std::set<int> levels;
                        for (int64_t i = from; i < to; ++i) {
                            levels.insert((slot.Row(0)[i] >> bit) & 1);
                        }
                        expected = levels.size() > 1
                                       ? Rows(kHigh, kLow)
                                       : std::set<int>{*levels.begin() ? kHigh : kLow};
                    }
                    // The assertion ends the test at the first wrong column, which keeps one fault
                    // from printing hundreds of messages.
                    ASSERT_EQ(s.Column(x), expected)
                        << "step " << int{step} << " start " << start << " column " << x;
                }
            }
        }
    }
}

// ---- Buses ---------------------------------------------------------------------------------

TEST(DrawLaBus, LinesCrossAtAChangeAndTheEndedSegmentIsLabelled) {
    LogicSlot slot(200);
    slot.SetGroup(0, outr5::kBaseHex, 8);
    // Column x shows sample x + 1, so columns 0..19 show 5 and column 20 is the first to show
    // 0x3C.
    slot.SetWord(0, 21, 5);
    slot.SetWord(21, 200, 0x3C);
    Surface s(200, 40);
    DrawTrack(s, slot, {0, 1, 5, 30});
    // Both lines run 150 columns past the width.
    EXPECT_EQ(s.Lit(kPen), Union({HLine(0, 19, kHigh), HLine(0, 19, kLow), VLine(20, kHigh, kLow),
                                  HLine(20, 179, kHigh), HLine(20, 179, kLow)}));
    // The label stands two pixels right of its segment's start. The 0x3C segment never ends within
    // the track, so it gets none.
    EXPECT_EQ(s.text.calls, (std::vector<TextCall>{{2, kTop + 12 - 6, "05"}}));
}

TEST(DrawLaBus, ValueThatNeverChangesDrawsTwoParallelLinesAndNoLabel) {
    LogicSlot slot(400);
    slot.SetGroup(3, outr5::kBaseDec, 16);
    // The 400 samples reach past the 180 columns drawn, so the end of the row cannot close the
    // segment either.
    slot.SetWord(0, 400, 0x1234);
    Surface s(200, 40);
    DrawTrack(s, slot, {3, 1, 5, 30});
    EXPECT_EQ(s.Lit(kPen), Union({HLine(0, 179, kHigh), HLine(0, 179, kLow)}));
    EXPECT_TRUE(s.text.calls.empty());
}

// One value shown in one base. A base of kBaseUser0 + n takes its texts from user table n, which
// is why the test fills table 1 for the kBaseUser0 + 1 cases.
struct LabelCase {
    const char* name;
    int32_t base;
    int bits;
    uint32_t value;
    std::string text; // empty: no label
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LabelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class BusLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(BusLabels, PrintTheSegmentValueInTheGroupsBase) {
    const LabelCase& c = GetParam();
    LogicSlot slot(600);
    slot.SetGroup(7, c.base, c.bits);
    slot.SetUserEntry(1, 0, "", "EMPTY");  // all "any": skipped for narrow groups
    slot.SetUserEntry(1, 1, "10", "FIVE"); // bit 0 set, bit 1 clear
    // The entries are tried in order. Value 5 fits both FIVE and ODD and takes FIVE; 7 has bit 1
    // set, so it falls through to ODD; 6 has bit 0 clear and fits neither.
    slot.SetUserEntry(1, 2, "1", "ODD");
    // The value for 250 columns, then another value.
    slot.SetWord(0, 251, c.value);
    // The complement differs in each bit, so the segment ends at column 250 whatever the group's
    // width. This second segment is still open at the end of the track and adds no label.
    slot.SetWord(251, 600, ~c.value);
    Surface s(600, 40);
    DrawTrack(s, slot, {7, 1, 5, 400});
    const std::vector<TextCall> expected =
        c.text.empty() ? std::vector<TextCall>{} : std::vector<TextCall>{{2, kTop + 6, c.text}};
    EXPECT_EQ(s.text.calls, expected);
}

// Hex labels are padded to one digit per four bits, so 5 in 8 bits reads 05. A full 32-bit decimal
// is signed, but 200 in 8 bits is not. User texts are padded to eight characters. The names become
// part of the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    DrawLaBus, BusLabels,
    testing::Values(LabelCase{"Hex8", outr5::kBaseHex, 8, 5, "05"},
                    LabelCase{"Hex12", outr5::kBaseHex, 12, 0xABC, "ABC"},
                    LabelCase{"Hex32", outr5::kBaseHex, 32, 0xFFFFFFFF, "FFFFFFFF"},
                    LabelCase{"Dec8", outr5::kBaseDec, 8, 200, "200"},
                    LabelCase{"Dec32Signed", outr5::kBaseDec, 32, 0xFFFFFFFF, "-1"},
                    LabelCase{"Asc16", outr5::kBaseAsc, 16, 0x4142, "AB"},
                    LabelCase{"AscControl", outr5::kBaseAsc, 8, 0x07, "\x07"},
                    LabelCase{"Bin4", outr5::kBaseBin, 4, 0x5, "0101"},
                    LabelCase{"Bin32", outr5::kBaseBin, 32, 0x80000001,
                              "10000000000000000000000000000001"},
                    LabelCase{"UserSkipsEmptyEntry", outr5::kBaseUser0 + 1, 8, 5, "FIVE    "},
                    LabelCase{"UserFirstMatch", outr5::kBaseUser0 + 1, 8, 7, "ODD     "},
                    LabelCase{"UserNoMatch", outr5::kBaseUser0 + 1, 8, 6, ""},
                    // Wider than 24 bits, the empty entry matches any value.
                    LabelCase{"UserWideMatchesEmpty", outr5::kBaseUser0 + 1, 28, 6, "EMPTY   "}),
    [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

TEST(DrawLaBus, SegmentGetsItsLabelOnlyWhenLongerThanTheMinimum) {
    // An 8-bit HEX label needs more than 14 pixels.
    for (const auto& [length, labelled] : {std::pair{14, false}, std::pair{15, true}}) {
        LogicSlot slot(100);
        slot.SetGroup(0, outr5::kBaseHex, 8);
        // Samples 1..length appear in columns 0..length - 1, so the segment is exactly length
        // columns long. Sample 0 lies before the first column.
        slot.SetWord(0, length + 1, 0xA1);
        slot.SetWord(length + 1, 100, 0xB2);
        Surface s(300, 40);
        DrawTrack(s, slot, {0, 1, 5, 60});
        EXPECT_EQ(s.text.calls.size(), labelled ? 1u : 0u) << length;
    }
}

TEST(DrawLaBus, ZoomedOutLabelTakesTheFirstSampleOfTheSegmentsNextColumn) {
    LogicSlot slot(400);
    slot.SetGroup(0, outr5::kBaseHex, 8);
    // Samples 0 and 1 come before the one that column 0 shows. A label 99 would mean that the text
    // was taken from ahead of the segment.
    slot.SetWord(0, 2, 0x99);
    slot.SetWord(2, 60, 0x11);
    slot.SetWord(60, 120, 0x22);
    slot.SetWord(120, 400, 0x33);
    Surface s(300, 40);
    // Two samples per column; column x shows sample 2 x + 2.
    DrawTrack(s, slot, {0, 1, 6, 100});
    // The 0x22 segment opens at column 29, because 2 x 29 + 2 = 60, and its label follows two
    // pixels later at 31. The 0x33 segment has no later change to close it.
    EXPECT_EQ(s.text.calls, (std::vector<TextCall>{{2, kTop + 6, "11"}, {31, kTop + 6, "22"}}));
}

TEST(DrawLaBus, SixteenChannelModeBuildsTheWordFromRowsZeroOneFourAndFive) {
    LogicSlot slot(100);
    slot.SetMode(1);
    // Bits 0..7 from channels 32..39 (row 4), bits 8..15 from channels 8..15 (row 1).
    slot.SetGroup(0, outr5::kBaseHex, 16);
    // This must follow SetGroup, so that these channels are the ones left in the table for group
    // 0, whose bits start at entry 0.
    for (int b = 0; b < 8; ++b) {
        (*slot.bits)[b] = 32 + b;
    }
    std::fill_n(slot.Row(1), 50, 0x12);
    // Row 2 plays no part in this mode. It is filled over the whole length so that any use of it
    // would spoil the label without adding a change of its own.
    std::fill_n(slot.Row(2), 100, 0xEE);
    // Rows 1 and 4 are both filled only up to sample 50, so the word changes there and the 1234
    // segment closes and gets its label.
    std::fill_n(slot.Row(4), 50, 0x34);
    Surface s(300, 40);
    DrawTrack(s, slot, {0, 1, 5, 100});
    EXPECT_EQ(s.text.calls, (std::vector<TextCall>{{2, kTop + 6, "1234"}}));
}

TEST(DrawLaBus, GroupWiderThanTheTablesUsesItsThirtyTwoBits) {
    LogicSlot slot(200);
    slot.SetGroup(29, outr5::kBaseHex, 41); // the last group: its bits end the table
    // The label has eight digits, 32 bits, although the group claims 41. The value stops at sample
    // 100, inside the track, because a segment that stays open is not labelled.
    slot.SetWord(0, 100, 0xCAFEF00D);
    Surface s(400, 40);
    DrawTrack(s, slot, {29, 1, 5, 150});
    EXPECT_EQ(s.text.calls, (std::vector<TextCall>{{2, kTop + 6, "CAFEF00D"}}));
}

TEST(DrawLa, TrackWiderThanTheLineBuffersAndHugeTriggerShiftsStopAtTheBuffersEnd) {
    LogicSlot slot(5000);
    slot.SetGroup(0, outr5::kBaseHex, 8);
    for (int i = 0; i < 5000; ++i) {
        // The value changes every seven samples, so the bus keeps opening and closing segments all
        // the way along the track.
        slot.Row(0)[i] = static_cast<uint8_t>(i / 7);
    }
    for (const uint8_t code : {uint8_t{0}, uint8_t{30}}) {
        for (const int32_t shift : {0, -100000, 100000}) {
            for (const uint8_t step : {uint8_t{0}, uint8_t{5}, uint8_t{9}}) {
                // The surface is wider than the track, so column 3001 exists and a pixel drawn
                // there would be recorded.
                Surface s(3300, 40);
                DrawTrack(s, slot, {code, 1, step, 3200, 0, shift});
                // Nothing lies past the 3000 columns the buffers hold (plus the closing line).
                EXPECT_TRUE(s.Column(3001).empty());
            }
        }
    }
}

// ---- Cursor bits ---------------------------------------------------------------------------

struct VbarCase {
    const char* name;
    uint8_t mode;
    uint8_t code;
    uint8_t expected;
};

void PrintTo(const VbarCase& c, std::ostream* os) {
    *os << c.name;
}

class VbarBits : public testing::TestWithParam<VbarCase> {};

TEST_P(VbarBits, ReadTheChannelsRowByChannelMode) {
    const VbarCase& c = GetParam();
    LogicSlot slot(16);
    slot.SetMode(c.mode);
    // At sample 9, row r holds 1 << r: channel 8 r + r is the only set channel of row r.
    for (int r = 0; r < 8; ++r) {
        // Row 4 holds 0x10, for instance, so channel 36 (row 4, bit 4) reads 1 and channel 34 (row
        // 4, bit 2) reads 0. Taking the wrong row gives 0 as well, since no two rows share a bit.
        slot.Row(r)[9] = static_cast<uint8_t>(1 << r);
    }
    std::array<uint8_t, outr5::kVbarTracks> codes{};
    std::array<uint8_t, outr5::kVbarTracks> results;
    // The filler is neither 0 nor 1, so an expected 0 passes only if the call really wrote it.
    results.fill(0xEE);
    // Using a track other than the first checks that codes and results share the same index.
    codes[5] = c.code;
    outr5::GetVbarData(codes.data(), slot.rowLen, slot.laStatus->data(), slot.Row(0), nullptr,
                       nullptr, nullptr, 9, results.data(), 0);
    EXPECT_EQ(results[5], c.expected);
    EXPECT_EQ(results[4], 0); // code 0: a group
}

// Channels 18 and 27 do have their bits set in rows 2 and 3, so their expected 0 in mode 1 comes
// from the mode and not from the data. The same holds for channel 9 in modes 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    GetVbarData, VbarBits,
    testing::Values(VbarCase{"Mode32Row1", 0, 30 + 9, 1}, VbarCase{"Mode32OtherBit", 0, 30 + 8, 0},
                    VbarCase{"Mode32Row7", 0, 30 + 63, 1},
                    VbarCase{"Mode32BeyondTheSlotsRows", 0, 30 + 64, 0},
                    VbarCase{"Group", 0, 29, 0},
                    // 16 channels: channel c in row c \ 8, as the bus tracks read it (rows 0, 1,
                    // 4, 5); channels of rows 2 and 3 are not captured.
                    VbarCase{"Mode16D36ReadsRow4", 1, 30 + 36, 1},
                    VbarCase{"Mode16D34OtherBit", 1, 30 + 34, 0},
                    VbarCase{"Mode16Row1", 1, 30 + 9, 1}, VbarCase{"Mode16Row5", 1, 30 + 45, 1},
                    VbarCase{"Mode16NoRow2", 1, 30 + 18, 0},
                    VbarCase{"Mode16NoRow3", 1, 30 + 27, 0}, VbarCase{"Mode8Row4", 2, 30 + 36, 1},
                    VbarCase{"Mode8NoRow", 2, 30 + 9, 0}, VbarCase{"UnknownMode", 3, 30 + 9, 0}),
    [](const testing::TestParamInfo<VbarCase>& info) { return info.param.name; });

TEST(GetVbarData, SampleBeyondTheRowGivesZeros) {
    LogicSlot slot(16);
    // With all bytes at 0xFF, a zero result cannot have come from the samples.
    std::fill(slot.bytes.begin(), slot.bytes.end(), 0xFF);
    std::array<uint8_t, outr5::kVbarTracks> codes;
    codes.fill(30);
    std::array<uint8_t, outr5::kVbarTracks> results{};
    outr5::GetVbarData(codes.data(), slot.rowLen, slot.laStatus->data(), slot.Row(0), nullptr,
                       nullptr, nullptr, 15, results.data(), 0);
    // Sample 15 is the last of the 16 and still counts. It also leaves a 1 in the results, which
    // the next call, one sample further, has to clear.
    EXPECT_EQ(results[69], 1);
    outr5::GetVbarData(codes.data(), slot.rowLen, slot.laStatus->data(), slot.Row(0), nullptr,
                       nullptr, nullptr, 16, results.data(), 0);
    EXPECT_EQ(results, (std::array<uint8_t, outr5::kVbarTracks>{}));
}

// A row length of 0 with a negative sample: nothing to read, not even through a null row.
TEST(GetVbarData, EmptyRowsWithANegativeSampleGiveZeros) {
    LogicSlot slot(16);
    std::array<uint8_t, outr5::kVbarTracks> codes;
    codes.fill(30);
    std::array<uint8_t, outr5::kVbarTracks> results;
    results.fill(0xEE);
    // A sample of -1 is below the row length of 0, so comparing it with the length alone would let
    // it through to the null row.
    outr5::GetVbarData(codes.data(), 0, slot.laStatus->data(), nullptr, nullptr, nullptr, nullptr,
                       -1, results.data(), 0);
    EXPECT_EQ(results, (std::array<uint8_t, outr5::kVbarTracks>{}));
}

} // namespace
