// Whether a typed text is a number, and the value of its leading hexadecimal digits.
#include "toolkit/text/numeric_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct NumericCase {
    const char* text;
    bool numeric;
};

// Blanks around a number pass but one inside it fails, D serves as an exponent letter like E, and
// a point needs a digit on at least one side. Hexadecimal needs the &H prefix, so bare FF fails,
// and nine digits after it are too many.
TEST(IsNumeric, WholeTextMustBeOneNumber) {
    const NumericCase cases[] = {
        {"12", true},           {" 12 ", true}, {"-5", true},     {"+5", true},   {"1.5", true},
        {".5", true},           {"5.", true},   {"1E3", true},    {"1d-2", true}, {"&HFF", true},
        {"&h1a", true},         {"", false},    {"  ", false},    {"12a", false}, {"1 2", false},
        {".", false},           {"-", false},   {"1E", false},    {"E3", false},  {"&H", false},
        {"&H123456789", false}, {"G5", false},  {"1.2.3", false}, {"FF", false},
    };
    for (const NumericCase& c : cases) {
        EXPECT_EQ(tk::IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
    }
}

struct HexCase {
    const char* text;
    std::uint32_t value;
};

// A sign or a leading blank already ends the reading, so "-5" and " 5" give 0. Nine digits keep
// the low 32 bits: 123456789 loses its top 1 and leaves 0x23456789.
TEST(LeadingHexValue, DigitsUpToTheFirstOther) {
    const HexCase cases[] = {
        {"FF", 0xFF},
        {"c4", 0xC4},
        {"1G", 1},
        {"G5", 0},
        {"", 0},
        {"-5", 0},
        {" 5", 0},
        {"80000000", 0x80000000U},
        {"FFFFFFFF", 0xFFFFFFFFU},
        {"123456789", 0x23456789U},
    };
    for (const HexCase& c : cases) {
        EXPECT_EQ(tk::LeadingHexValue(c.text), c.value) << '"' << c.text << '"';
    }
}

} // namespace
