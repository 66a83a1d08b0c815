// The state listing's tables: values, bit characters and mnemonic entries of a small capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "render/api/drawing.h"
#include "tests/render/logic_slot_fixture.h"

namespace {

using render_test::LogicSlot;

// The three fill values mark cells that a listing did not write: an untouched value reads
// 0xEEEEEEEE, a character '?' and a map entry -7.
struct Tables {
    Tables() {
        val->fill(0xEE);
        text->fill('?');
        map->fill(-7);
    }
    std::unique_ptr<outr5::StateValTable> val = std::make_unique<outr5::StateValTable>();
    std::unique_ptr<outr5::StateBitTextTable> text = std::make_unique<outr5::StateBitTextTable>();
    std::unique_ptr<outr5::StateGroupMapTable> map = std::make_unique<outr5::StateGroupMapTable>();

    // Each listing row takes 120 bytes, 30 groups of 4, with the low byte first. Row 4, group 3
    // starts at byte 4 * 120 + 3 * 4 = 492.
    uint32_t Value(int r, int g) const {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= uint32_t{(*val)[r * 120 + g * 4 + i]} << (8 * i);
        }
        return v;
    }
    // The bit characters of (r, g), most significant first, for `bits` bits.
    std::string Bits(int r, int g, int bits) const {
        // A row holds 30 groups of 32 characters, and bit 0 is stored first. Walking down from the
        // top bit gives the usual written order.
        std::string s;
        for (int b = bits - 1; b >= 0; --b) {
            s += static_cast<char>((*text)[r * 960 + g * 32 + b]);
        }
        return s;
    }
    int32_t Map(int r, int g) const { return (*map)[r * 30 + g]; }
};

// Lists from sample `start` into the tables, with a null first argument because these tests look
// at the tables and not at pixels.
void List(LogicSlot& slot, Tables& t, int32_t start) {
    outr5::statedraw(nullptr, start, nullptr, nullptr, *slot.userBits, *t.map, nullptr, *slot.base,
                     *slot.width, *slot.bits, *t.val, *t.text, slot.Row(0), nullptr, nullptr,
                     slot.rowLen, slot.laStatus->data());
}

TEST(Statedraw, ListsValuesAndBitCharactersOfEachGroupFromTheStart) {
    LogicSlot slot(64);
    for (int i = 0; i < 64; ++i) {
        // The sample number sits in the top and bottom bytes with 0x05 in between: sample 10 holds
        // 0x0A00050A. Numbers stay below 64, so the bottom byte does not carry into the 0x05.
        slot.SetWord(i, i + 1, 0x01000000u * static_cast<uint32_t>(i) + 0x0500u + i);
    }
    slot.SetGroup(0, outr5::kBaseBin, 1);     // channel 0
    slot.SetGroup(1, outr5::kBaseHex, 12, 8); // channels 8..19
    slot.SetGroup(2, outr5::kBaseDec, 32);    // channels 0..31
    Tables t;
    List(slot, t, 10);
    // The 30 listing rows show samples 10 to 39, all inside the capture of 64. Channels 8 to 19
    // read 0x005 in each of them.
    for (int r = 0; r < 30; ++r) {
        const uint32_t i = 10 + r;
        EXPECT_EQ(t.Value(r, 0), i & 1) << r;
        EXPECT_EQ(t.Bits(r, 0, 1), (i & 1) != 0 ? "1" : "0");
        EXPECT_EQ(t.Value(r, 1), 0x05u);
        EXPECT_EQ(t.Bits(r, 1, 12), "000000000101");
        EXPECT_EQ(t.Value(r, 2), 0x01000000u * i + 0x0500u + i);
    }
    // Characters above a group's width stay as they were; groups without bits list 0.
    EXPECT_EQ((*t.text)[0 * 960 + 1 * 32 + 12], '?');
    EXPECT_EQ(t.Value(4, 3), 0u);
    EXPECT_EQ(t.Bits(4, 3, 32), std::string(32, '?'));
    EXPECT_EQ(t.Map(0, 1), -7); // not a USER group
    // One sample further on shifts every table by one listing row.
    Tables shifted;
    List(slot, shifted, 11);
    // Only 29 rows can be compared, since row r here matches row r + 1 of the first listing.
    for (int r = 0; r < 29; ++r) {
        EXPECT_EQ(shifted.Value(r, 2), t.Value(r + 1, 2));
    }
}

TEST(Statedraw, UserGroupMapsEachRowToTheFirstMatchingEntry) {
    LogicSlot slot(64);
    // The base offset and the first argument of SetUserEntry are both 2, so the group uses the
    // entries set below.
    slot.SetGroup(4, outr5::kBaseUser0 + 2, 12);
    // Bits 0..3 any, bits 4..11 must read 0xA5 (bit 4 first).
    slot.SetUserEntry(2, 0, "............", "EMPTY");
    // The character's index is the bit number. Bits 4, 6, 9 and 11 must be set and 5, 7, 8 and 10
    // clear, so 0xA53 and 0xA5F fit, while 0x5A3 has 0x5A in those bits.
    slot.SetUserEntry(2, 1, "....10100101", "A5");
    slot.SetWord(0, 1, 0xA53);
    slot.SetWord(1, 2, 0xA5F);
    slot.SetWord(2, 3, 0x5A3);
    Tables t;
    List(slot, t, 0);
    EXPECT_EQ(t.Map(0, 4), 1);
    EXPECT_EQ(t.Map(1, 4), 1);
    EXPECT_EQ(t.Map(2, 4), outr5::kNoMnemonic);
    EXPECT_EQ(t.Map(3, 4), outr5::kNoMnemonic); // value 0: only the skipped empty entry fits
}

TEST(Statedraw, ChannelModesReadTheirOwnRows) {
    LogicSlot slot(8);
    for (int r = 0; r < 8; ++r) {
        // Each byte names the row it came from, so a listed value shows which rows were read and
        // in which order.
        std::fill_n(slot.Row(r), 8, static_cast<uint8_t>(0x10 + r));
    }
    slot.SetGroup(0, outr5::kBaseHex, 32);     // word 0
    slot.SetGroup(1, outr5::kBaseHex, 32, 32); // word 1
    struct Case {
        uint8_t mode;
        uint32_t low;
        uint32_t high;
    };
    // Mode 0 takes four rows for each word, mode 1 takes rows 0 and 1 and rows 4 and 5, and mode 2
    // takes only rows 0 and 4. Bytes without a row read as 0.
    for (const Case c :
         {Case{0, 0x13121110, 0x17161514}, Case{1, 0x1110, 0x1514}, Case{2, 0x10, 0x14}}) {
        slot.SetMode(c.mode);
        // New tables for each mode keep values of the previous one from passing the check.
        Tables t;
        List(slot, t, 0);
        EXPECT_EQ(t.Value(0, 0), c.low) << int{c.mode};
        EXPECT_EQ(t.Value(0, 1), c.high) << int{c.mode};
    }
}

TEST(Statedraw, GroupWiderThanTheTablesWritesOnlyItsThirtyTwoCharacters) {
    LogicSlot slot(64);
    slot.SetGroup(29, outr5::kBaseBin, 40);
    slot.SetWord(0, 64, 0xFFFFFFFF);
    Tables t;
    List(slot, t, 0);
    // Row 29, group 29 is the last cell of the layout. Its characters end at 29 * 960 + 29 * 32 +
    // 32 = 28800, so writing all 40 would run past the 30 rows.
    EXPECT_EQ(t.Value(29, 29), 0xFFFFFFFFu);
    EXPECT_EQ(t.Bits(29, 29, 32), std::string(32, '1'));
    EXPECT_EQ(t.Bits(0, 0, 32), std::string(32, '?')); // the next cell in memory is untouched
}

TEST(Statedraw, ListingRowsPastTheCaptureRowKeepTheirContents) {
    LogicSlot slot(20);
    slot.SetGroup(0, outr5::kBaseHex, 8);
    slot.SetWord(0, 20, 0x42);
    Tables t;
    // Listing row r shows sample 5 + r, so row 15 would need sample 20, the first one past the
    // capture.
    List(slot, t, 5);
    EXPECT_EQ(t.Value(14, 0), 0x42u); // sample 19, the row's last
    EXPECT_EQ(t.Value(15, 0), 0xEEEEEEEEu);
    EXPECT_EQ(t.Bits(15, 0, 8), "????????");
}

} // namespace
