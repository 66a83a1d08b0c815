// The trigger program's record operations and the level arithmetic, without windows.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/setup/group_to_word.h"
#include "app/setup/trigger_level.h"
#include "app/setup/trigger_program.h"

namespace {

using setup::kBitAny;
using setup::kBitHigh;
using setup::kBitLow;

// The records are large; each case gets its own on the heap.
std::unique_ptr<state::TriggerProgram> DefaultProgram() {
    // Every call builds a new record, so what one case edits cannot reach the next. The defaults
    // go in here because the tests below change just the few fields they are about and count on
    // the rest, such as words whose lanes are all X.
    auto t = std::make_unique<state::TriggerProgram>();
    setup::SetTriggerProgramDefaults(*t);
    return t;
}

// A channel map with the lane groups `lanes` of board 1 enabled (bit k: lane k).
std::array<std::uint8_t, 521> EnabledLanes(unsigned lanes) {
    // The map starts at zero, so a lane not named in `lanes` stays disabled. Lane k owns entries
    // 8k to 8k + 7: 0b0010 sets entries 8 to 15 and nothing else. Entries from 32 up, which belong
    // to the other boards, stay 0.
    std::array<std::uint8_t, 521> e{};
    for (int k = 0; k < 4; ++k) {
        if ((lanes >> k) & 1u) {
            for (int c = 0; c < 8; ++c) {
                e[static_cast<std::size_t>(8 * k + c)] = 1;
            }
        }
    }
    return e;
}

// A word takes 256 entries of TrigBits, 32 lanes of 8 channel bits. The result runs from bit 0
// upwards, while a lane's text starts with bit 7, so the two read in opposite directions:
// "1XXXXXX0" comes back as "0xxxxxx1".
std::string Row(const state::TriggerProgram& t, int w, int lane) {
    std::string s;
    for (int c = 0; c < 8; ++c) {
        s += static_cast<char>(t.TrigBits[static_cast<std::size_t>(w * 256 + lane * 8 + c)]);
    }
    return s; // channel bit 0 first
}

// TrigTableBuilt ends at 1 when the enabled lanes hold nothing but X or x. The flag follows the
// text and not the bits made from it: the ? in "xxxxxxx?" gives a don't-care bit, yet the flag
// drops to 0.
TEST(TriggerBitTable, EachLaneIsReadOnItsOwn) {
    struct Case {
        const char* lane0;
        const char* lane1;
        unsigned enabled;
        const char* bits0; // channel bits 0..7 of lane 0
        const char* bits1;
        std::uint8_t built;
    };
    // In "1a0x" the characters belong to bits 7, 6, 5 and 4. The a is no digit and reads as
    // don't-care, and bits 3 to 0 have no character and read the same, which gives "xxxxx0x1" from
    // bit 0 up.
    const Case cases[] = {
        {"XXXXXXXX", "XXXXXXXX", 0b0011, "xxxxxxxx", "xxxxxxxx", 1},
        {"1XXXXXX0", "XXXXXXXX", 0b0001, "0xxxxxx1", "xxxxxxxx", 0},
        {"xxxxxxxx", "xxxxxxxx", 0b0011, "xxxxxxxx", "xxxxxxxx", 1},
        {"xxxxxxx?", "XXXXXXXX", 0b0001, "xxxxxxxx", "xxxxxxxx", 0},
        // A short lane: its characters are the high bits; it never shifts lane 1.
        {"1a0x", "01XXXXXX", 0b0011, "xxxxx0x1", "xxxxxx10", 0},
        {"", "1XXXXXXX", 0b0011, "xxxxxxxx", "xxxxxxx1", 0},
        // A long lane: characters past the eighth are ignored.
        {"0000000011111111", "XXXXXXXX", 0b0011, "00000000", "xxxxxxxx", 0},
        // A disabled lane group is don't-care whatever it holds, and leaves the flag at 1.
        {"XXXXXXXX", "11110000", 0b0001, "xxxxxxxx", "xxxxxxxx", 1},
        {"10101010", "11110000", 0b0000, "xxxxxxxx", "xxxxxxxx", 1},
    };
    for (const Case& c : cases) {
        auto t = DefaultProgram();
        t->trigword[3 * 32 + 0] = c.lane0;
        t->trigword[3 * 32 + 1] = c.lane1;
        const auto enable = EnabledLanes(c.enabled);
        setup::BuildTriggerBitTable(*t, enable);
        const std::string at = std::string(c.lane0) + " / " + c.lane1;
        EXPECT_EQ(Row(*t, 3, 0), c.bits0) << at;
        EXPECT_EQ(Row(*t, 3, 1), c.bits1) << at;
        EXPECT_EQ(t->TrigTableBuilt, c.built) << at;
        // Words 2 and 4 lie on either side of the edited word 3, and 0 and 511 are the ends of the
        // table. A wrong stride or an overrun would leave a 0 or 1 in one of these rows.
        for (int w : {0, 2, 4, 511}) {
            for (int lane = 0; lane < 32; ++lane) {
                EXPECT_EQ(Row(*t, w, lane), "xxxxxxxx") << at << " word " << w;
            }
        }
    }
}

// The channel map has 40 entries per board, though a board has 32 channels in the trigger words.
// Word lane 31 is board index 7, lane 3, so its first entry is 40 * 7 + 24 = 304. Setting that one
// entry is enough for the lane to be read.
TEST(TriggerBitTable, BoardsBeyondTheFirstUseTheirOwnChannelMapEntries) {
    auto t = DefaultProgram();
    t->trigword[7 * 32 + 4] = "1XXXXXXX";  // board 2, channels 7..0
    t->trigword[7 * 32 + 31] = "XXXXXXX0"; // board 8, channels 31..24
    std::array<std::uint8_t, 521> enable{};
    enable[40] = 1;          // board 2, lane 0
    enable[40 * 7 + 24] = 1; // board 8, lane 3
    setup::BuildTriggerBitTable(*t, enable);
    EXPECT_EQ(t->TrigBits[7 * 256 + 4 * 8 + 7], kBitHigh);
    EXPECT_EQ(t->TrigBits[7 * 256 + 31 * 8 + 0], kBitLow);
    EXPECT_EQ(t->TrigTableBuilt, 0);
}

TEST(TriggerBitTable, AllDontCareFillsTheWholeTable) {
    auto t = DefaultProgram();
    // Zero is not a value the builder writes, so an entry it skipped would still be 0 below. Lanes
    // 4 to 31 are disabled in this map and must be filled all the same.
    t->TrigBits.fill(0);
    setup::BuildTriggerBitTable(*t, EnabledLanes(0b1111));
    for (std::uint8_t b : t->TrigBits) {
        // ASSERT stops at the first wrong entry; with EXPECT a broken fill could report one
        // failure for each of the table's many thousand entries.
        ASSERT_EQ(b, kBitAny);
    }
    EXPECT_EQ(t->TrigTableBuilt, 1);
}

// Characters are counted from 1, so bit 7 is the first and bit 0 the eighth. A position past the
// end of the text is don't-care. Spaces are not trimmed: in " 0" the blank takes bit 7, which puts
// the 0 on bit 6.
TEST(LaneBit, ReadsCharacterEightMinusBit) {
    EXPECT_EQ(setup::LaneBit("1XXXXXX0", 7), kBitHigh);
    EXPECT_EQ(setup::LaneBit("1XXXXXX0", 0), kBitLow);
    EXPECT_EQ(setup::LaneBit("1", 7), kBitHigh);
    EXPECT_EQ(setup::LaneBit("1", 6), kBitAny);
    EXPECT_EQ(setup::LaneBit("", 0), kBitAny);
    EXPECT_EQ(setup::LaneBit(" 0", 6), kBitLow);
}

// Level columns 0 to 4 start at 110 and those from 5 on at 0, in the saved banks as well as in the
// live table.
TEST(TriggerProgramRecord, DefaultsAndClearing) {
    auto t = DefaultProgram();
    EXPECT_EQ(t->trigseq[0], 1);
    EXPECT_EQ(t->trigseq[1], 0);
    EXPECT_EQ(t->WordLevel[4][512], 110);
    EXPECT_EQ(t->WordLevel[5][0], 0);
    EXPECT_EQ(t->WordLevelSave[1][0][17], 110);
    EXPECT_EQ(t->LvUnit[300], 5);

    // The values set here differ from the defaults, so the checks after the call can tell a field
    // that was reset from one that was kept. Clearing resets the sequence and the word texts; the
    // time unit, the word's inversion, its source and its level survive.
    t->LvMode[3] = setup::kLvModeDelay;
    t->LvEdge[3] = 1;
    t->trigseq[3] = 9;
    t->LvCount[3] = 77;
    t->LvElse[3] = 1;
    t->LvUnit[3] = 20;
    t->WordNot[3] = 1;
    t->WordSrc[8] = 2;
    t->WordLevel[1][8] = 33;
    t->trigword[8 * 32 + 5] = "1";
    setup::ClearTriggerRecord(*t);
    EXPECT_EQ(t->trigseq[0], 1);
    EXPECT_EQ(t->trigseq[3], 0);
    EXPECT_EQ(t->LvMode[3], setup::kLvModeEvent);
    EXPECT_EQ(t->LvEdge[3], 0);
    EXPECT_EQ(t->LvCount[3], 1);
    EXPECT_EQ(t->LvElse[3], 0);
    EXPECT_EQ(t->LvUnit[3], 20);
    EXPECT_EQ(t->WordNot[3], 1);
    EXPECT_EQ(t->WordSrc[8], 2);
    EXPECT_EQ(t->WordLevel[1][8], 33);
    EXPECT_EQ(t->trigword[8 * 32 + 5], "XXXXXXXX");
}

// trigseq holds a word number plus 1, and 0 means the level has no word. The search result is the
// highest level that has a word and is not a delay, or 0 when there is none.
TEST(TriggerProgramRecord, CurrentLevelIsTheLastWordLevelThatIsNoDelay) {
    auto t = DefaultProgram();
    t->trigseq[0] = 0;
    EXPECT_EQ(setup::LastTriggerLevel(*t), 0);
    t->trigseq[4] = 3;
    t->trigseq[9] = 1;
    t->LvMode[9] = setup::kLvModeDelay;
    EXPECT_EQ(setup::LastTriggerLevel(*t), 4);
    t->LvMode[9] = setup::kLvModePulseLonger;
    EXPECT_EQ(setup::LastTriggerLevel(*t), 9);
    // 600 stands for word 599, past the last word, 511. WordOfLevel answers -1 for it, so a caller
    // has to test the result before using it as an index.
    t->trigseq[9] = 600; // a word outside the table
    EXPECT_EQ(setup::WordOfLevel(*t, 9), -1);
    EXPECT_EQ(setup::WordOfLevel(*t, 512), -1);
}

// WordLevel is the live copy. A swap stores it in the bank named first and then loads the bank
// named second, so the first argument must be the bank now in use. Here 40 goes to bank 0 and 110
// comes in; 200 goes to bank 1 and 40 returns.
TEST(TriggerProgramRecord, BankSwapKeepsEachBoardsLevels) {
    auto t = DefaultProgram();
    t->WordLevel[2][5] = 40;
    setup::SwapLevelBanks(*t, 0, 1);
    EXPECT_EQ(t->WordLevel[2][5], 110);
    t->WordLevel[2][5] = 200;
    setup::SwapLevelBanks(*t, 1, 0);
    EXPECT_EQ(t->WordLevel[2][5], 40);
    setup::SwapLevelBanks(*t, 0, 1);
    EXPECT_EQ(t->WordLevel[2][5], 200);
}

// The leading number is read, rounded with halves going to the even neighbour, and then held to
// 1..4095. So 12.5 gives 12 and 13.5 gives 14, while 0.5 rounds to 0 and is raised to 1. Text
// without a leading number also gives 1.
TEST(SequencerCounts, TypedCountTexts) {
    struct Case {
        const char* text;
        std::int32_t count;
    };
    const Case cases[] = {
        {"5", 5},       {"12.5", 12},    {"13.5", 14}, {"4095", 4095}, {"4095.6", 4095},
        {"4096", 4095}, {"99999", 4095}, {"0", 1},     {"0.4", 1},     {"0.5", 1},
        {"-3", 1},      {"abc", 1},      {"", 1},      {"7x", 7},      {"1e3", 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setup::CountOfText(c.text), c.count) << c.text;
    }
}

// A count is held to 1..4095, or to 1..63 when the level's word uses a logic source and the level
// is no delay. Source 4 counts as logic on eight channels too, although it is below the channel
// count.
TEST(SequencerCounts, LimitsHoldForEveryLevelAndEveryLogicSourceNumber) {
    struct Case {
        int analogCount;
        int source;
        int mode;
        std::int32_t stored;
        std::int32_t limited;
    };
    const Case cases[] = {
        {4, 0, setup::kLvModeEvent, 5000, 4095},    {4, 3, setup::kLvModeEvent, 4095, 4095},
        {4, 4, setup::kLvModeEvent, 5000, 63},      {4, 4, setup::kLvModeEvent, 64, 63},
        {4, 4, setup::kLvModeEvent, 63, 63},        {4, 4, setup::kLvModePulseShorter, 100, 63},
        {4, 4, setup::kLvModeDelay, 100, 100},      {2, 2, setup::kLvModeEvent, 100, 63},
        {2, 4, setup::kLvModePulseLonger, 100, 63}, {2, 1, setup::kLvModeEvent, 100, 100},
        {8, 4, setup::kLvModeEvent, 100, 63},       {8, 8, setup::kLvModeEvent, 100, 63},
        {8, 3, setup::kLvModeEvent, 0, 1},          {4, 4, setup::kLvModeEvent, -7, 1},
    };
    for (const Case& c : cases) {
        auto t = DefaultProgram();
        // 21 refers to word 20, whose source is set next. Level 7 has no word and therefore no
        // source to look up, so it gets the general limit of 4095.
        t->trigseq[300] = 21;
        t->WordSrc[20] = c.source;
        t->LvMode[300] = c.mode;
        t->LvCount[300] = c.stored;
        t->LvCount[7] = 9999; // a level without a word
        setup::LimitLevelCounts(*t, c.analogCount);
        EXPECT_EQ(t->LvCount[300], c.limited)
            << c.analogCount << " channels, source " << c.source << ", mode " << c.mode;
        EXPECT_EQ(t->LvCount[7], 4095);
    }
}

// Position 250 is the centre line and smaller positions lie above it: the level is (250 -
// position) * uvPerPixel microvolts. At 251 and 12500 that is -12.5 mV. The text puts a fixed 0
// before a number that has no leading zero of its own, hence "0.4mV" but "-012.5mV". Zero takes no
// sign.
TEST(LevelReadout, SignNumberAndUnit) {
    struct Case {
        int position;
        double uvPerPixel;
        std::string_view above;
        const char* text;
    };
    const Case cases[] = {
        {250, 40000, setup::kSignAbove, "0.mV"},
        {251, 12500, setup::kSignAbove, "-012.5mV"},
        {249, 400, setup::kSignAbove, "0.4mV"},
        {249, 400, setup::kSignAbovePlus, "+0.4mV"},
        {251, 500, setup::kSignAbovePlus, "-0.5mV"},
        {249, 12500, setup::kSignAbovePlus, "+012.5mV"},
        {249, 1500000, setup::kSignAbovePlus, "+01.5V"},
        {0, 40000, setup::kSignAbove, "010.V"},
        {500, 40000, setup::kSignAbove, "-010.V"},
        {0, 160000000, setup::kSignAbove, "040000.V"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setup::LevelReadout(c.position, c.uvPerPixel, c.above), c.text)
            << c.position << " at " << c.uvPerPixel;
    }
}

// The first argument is the channel's offset, and the centre position 250 gives back the offset
// itself. The loop requires an exact round trip, so a level stored and shown again does not creep
// by a pixel.
TEST(LevelPosition, ConvertsBothWaysAndNamesTheColumn) {
    for (int position = 0; position <= 500; position += 7) {
        EXPECT_EQ(setup::PositionOfLevel(100, setup::LevelOfPosition(100, position)), position);
    }
    EXPECT_EQ(setup::LevelOfPosition(128, 250), 128);
    EXPECT_EQ(setup::LevelColumn(2, true), 4);
    EXPECT_EQ(setup::LevelColumn(1, true), 1);
    EXPECT_EQ(setup::LevelColumn(2, false), 2);
    EXPECT_EQ(setup::LevelChannel(3, 0), 3);
    EXPECT_EQ(setup::LevelChannel(3, 1), 7);
}

// Reading stops at the first character that does not fit the radix, so "1G" is 1, while "G5" has
// nothing to read. No value is kept apart from 0, because an empty group must leave its channels
// as don't-care.
TEST(GroupValues, HexAndDecimalTexts) {
    struct Case {
        const char* text;
        std::uint8_t radix;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"FF", setup::kGroupRadixHex, 255u},
        {"1G", setup::kGroupRadixHex, 1u},
        {"G5", setup::kGroupRadixHex, std::nullopt},
        {"", setup::kGroupRadixHex, std::nullopt},
        {"0", setup::kGroupRadixHex, 0u},
        {"12", setup::kGroupRadixHex, 0x12u},
        {"FFFFFFFF", setup::kGroupRadixHex, 0xFFFFFFFFu},
        {"5", setup::kGroupRadixDecimal, 5u},
        {"12.5", setup::kGroupRadixDecimal, 12u},
        // The value is a 32-bit pattern: two's complement below 0, the low 32 bits above.
        {"-1", setup::kGroupRadixDecimal, 0xFFFFFFFFu},
        {"-2", setup::kGroupRadixDecimal, 0xFFFFFFFEu},
        {"4294967301", setup::kGroupRadixDecimal, 5u},
        {"1E20", setup::kGroupRadixDecimal, 0x63100000u},
        {"123456789", setup::kGroupRadixHex, 0x23456789u},
        {"FF", setup::kGroupRadixDecimal, std::nullopt},
        {" 7 ", setup::kGroupRadixDecimal, 7u},
        {"4294967295", setup::kGroupRadixDecimal, 4294967295u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setup::GroupValue(c.text, c.radix), c.value)
            << c.text << " radix " << int(c.radix);
    }
}

TEST(GroupToWord, RowsWriteTheirGroupsChannels) {
    struct Case {
        const char* text;
        std::uint8_t radix;
        int width; // GrpWidth: width minus 1
        const char* lane0;
    };
    const Case cases[] = {
        {"5", setup::kGroupRadixDecimal, 2, "XXXXX101"},
        {"FF", setup::kGroupRadixHex, 7, "11111111"},
        {"", setup::kGroupRadixHex, 7, "XXXXXXXX"},
        {"0", setup::kGroupRadixHex, 3, "XXXX0000"},
        // Bits 0 .. GrpWidth of the value are written, whatever lies above them.
        {"1FF", setup::kGroupRadixHex, 7, "11111111"},
        {"1F0", setup::kGroupRadixHex, 3, "XXXX0000"},
        {"-1", setup::kGroupRadixDecimal, 7, "11111111"},
        {"-2", setup::kGroupRadixDecimal, 3, "XXXX1110"},
    };
    for (const Case& c : cases) {
        auto t = DefaultProgram();
        state::LaGroupTable groups{};
        groups.GrpWidth[2] = c.width;
        // Value bit b goes to channel b, so the expected lane is the value in binary with its
        // highest bit first. For "5" and GrpWidth 2, bits 0 to 2 are written as 101 and the other
        // five stay X.
        for (int b = 0; b < 32; ++b) {
            groups.GrpBit[2 * 32 + b] = b;
        }
        t->GroupEditSel[0 * state::kGroupEditWords + 6] = 2;
        t->GroupEditText[0 * state::kGroupEditWords + 6] = c.text;
        t->GroupEditRadix[6] = c.radix;
        setup::GroupToWord(*t, groups, 6);
        EXPECT_EQ(t->trigword[6 * 32], c.lane0) << c.text;
    }
}

// The stored "1" is first widened to "1XXXXXXX". Value bits 0 to 3 then go to channels 8 to 11 and
// bits 6 and 7 to channels 12 and 13. Bits 4 and 5 name channels 300 and -1 and are dropped
// without shifting the later ones. Channel 14 stays X and channel 15 keeps its 1.
TEST(GroupToWord, ShortLanesAreWidenedAndChannelsBeyondTheTableSkipped) {
    auto t = DefaultProgram();
    state::LaGroupTable groups{};
    groups.GrpWidth[0] = 7;
    const int channels[] = {8, 9, 10, 11, 300, -1, 12, 13};
    for (int b = 0; b < 8; ++b) {
        groups.GrpBit[b] = channels[b];
    }
    t->trigword[1 * 32 + 1] = "1";
    t->GroupEditText[1] = "FF";
    setup::GroupToWord(*t, groups, 1);
    EXPECT_EQ(t->trigword[1 * 32 + 1], "1X111111");
}

} // namespace
