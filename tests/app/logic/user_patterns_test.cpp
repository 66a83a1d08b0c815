// USER entries as the Group Setup window stores them: lane cleaning, the bit codes by character
// position, and the mnemonic's printed bytes in the single-byte code page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/logic/user_patterns.h"

namespace {

// Checks how typed patterns and mnemonics are turned into the stored tables. A pattern is up to
// three lanes of eight characters, highest lane first, and each character becomes one code in a
// flat array. A mnemonic is kept twice, as its full text and as exactly eight bytes. The tests
// read the flat arrays directly, so neighbouring entries can be checked for stray writes.
TEST(NormalizeLaneText, KeepsPatternCharactersAndTheLength) {
    // Only 0, 1, X and x are kept; any other character becomes one X. The literal "1\xC3\xA9" is
    // split before "0" because a hex escape would take that digit in as well.
    const std::pair<const char*, const char*> cases[] = {
        {"10a1", "10X1"},
        {"01xX10x0", "01xX10x0"},
        {"", ""},
        {"2 -?", "XXXX"},
        {"1\xC3\xA9"
         "0",
         "1X0"}, // a two-byte character is one
        {"\xE2\x82\xAC", "X"},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(logic::NormalizeLaneText(typed), expected) << typed;
    }
}

class UserEntry : public testing::Test {
  protected:
    std::unique_ptr<state::LaGroupTable> t = std::make_unique<state::LaGroupTable>();
    // Each table has 256 entries of 24 codes: table 1, entry 7, bit 23 lies at (256 + 7) * 24 + 23
    // = 6335.
    std::uint8_t Code(int table, int m, int bit) const {
        return t->UserBits[(table * 256 + m) * 24 + bit];
    }
    // Returns all eight bytes, padding included, so expected strings must spell out their trailing
    // blanks.
    std::string Bytes(int table, int m) const {
        const auto from = t->UserMnemBytes.begin() + (table * 256 + m) * 8;
        return std::string(from, from + 8);
    }
};

// The character at position i belongs to bit 23 - i. The stored codes are the characters
// themselves, 48 for '0' and 49 for '1', while X and x both give 0.
TEST_F(UserEntry, FullLanesGiveOneCodePerBit) {
    logic::StoreUserPattern(*t, 1, 7,
                            "1XXXXXXX"
                            "XXXXXXXX"
                            "XXXX0x01");
    EXPECT_EQ(Code(1, 7, 23), 49);
    EXPECT_EQ(Code(1, 7, 22), 0);
    EXPECT_EQ(Code(1, 7, 3), 48);
    EXPECT_EQ(Code(1, 7, 2), 0);
    EXPECT_EQ(Code(1, 7, 1), 48);
    EXPECT_EQ(Code(1, 7, 0), 49);
    EXPECT_EQ(Code(1, 6, 0), 0); // the neighbours stay
    EXPECT_EQ(Code(1, 8, 23), 0);
}

// Codes go by position in the joined text, not by lane: "101" at positions 16 to 18 gives bits 7
// to 5. The 255 written beforehand shows that the missing bits 4 to 0 are cleared rather than
// skipped.
TEST_F(UserEntry, AShortLaneMovesTheLowerBitsUp) {
    // Lanes of 8, 8 and 3 characters: the three of lane 0 give bits 7..5.
    t->UserBits.fill(255);
    logic::StoreUserPattern(*t, 0, 4,
                            "XXXXXXXX"
                            "XXXXXXXX"
                            "101");
    EXPECT_EQ(t->UserPattern[0][4].size(), 19u);
    EXPECT_EQ(Code(0, 4, 7), 49);
    EXPECT_EQ(Code(0, 4, 6), 48);
    EXPECT_EQ(Code(0, 4, 5), 49);
    for (int b = 0; b <= 4; ++b) {
        EXPECT_EQ(Code(0, 4, b), 0) << b;
    }
    // Lane n starts at character (2 - n) * 8, so lane 2 is the first eight characters and a lane
    // beyond the text is empty.
    EXPECT_EQ(logic::LaneOf(t->UserPattern[0][4], 0), "101");
    EXPECT_EQ(logic::LaneOf("XXXXXXXX", 1), "");
    EXPECT_EQ(logic::LaneOf("XXXXXXXX", 2), "XXXXXXXX");
}

TEST_F(UserEntry, MnemonicBytesAreTheFirstEightCodesBlankPadded) {
    t->UserMnemBytes.fill('#');
    ASSERT_TRUE(logic::StoreUserMnemonic(*t, 2, 10, "ABCDEFGHIJ"));
    EXPECT_EQ(t->UserMnem[2][10], "ABCDEFGHIJ");
    EXPECT_EQ(Bytes(2, 10), "ABCDEFGH");
    EXPECT_EQ(Bytes(2, 11), "########");
    // The shorter name must also blank out what the longer one left in bytes 3 to 7.
    ASSERT_TRUE(logic::StoreUserMnemonic(*t, 2, 10, "ack"));
    EXPECT_EQ(Bytes(2, 10), "ack     ");
    EXPECT_EQ(Bytes(2, 9), "########");
    // Characters of the code page are stored as its single bytes.
    ASSERT_TRUE(logic::StoreUserMnemonic(*t, 3, 255,
                                         "\xE2\x82\xAC"
                                         "5 \xC3\xA9t\xC3\xA9"));
    // Six characters, ten bytes as UTF-8, become six single bytes and two blanks.
    EXPECT_EQ(Bytes(3, 255), "\x80"
                             "5 \xE9t\xE9  ");
}

// The refusal has to come before either copy is written, so that the text and its bytes still
// belong together.
TEST_F(UserEntry, MnemonicOutsideTheCodePageIsRefusedAndNothingChanges) {
    ASSERT_TRUE(logic::StoreUserMnemonic(*t, 0, 0, "IDLE"));
    EXPECT_FALSE(logic::StoreUserMnemonic(*t, 0, 0,
                                          "\xE4\xB8\xAD"
                                          "x"));
    EXPECT_EQ(t->UserMnem[0][0], "IDLE");
    EXPECT_EQ(Bytes(0, 0), "IDLE    ");
}

} // namespace
