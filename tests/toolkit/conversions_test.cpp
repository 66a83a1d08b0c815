/*
 * Checks the conversions between numbers and text, and the rounding to whole numbers, against
 * tables of expected results. Each table row becomes a test of its own through a parameterised
 * suite, so a new case needs only a new row. Hex and CInt have few cases and are called directly.
 */
#include "toolkit/text/conversions.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct StrCase {
    double value;
    const char* expected;
};

const StrCase kStrCases[] = {
    {5, " 5"},
    {-5, "-5"},
    {0, " 0"},
    {1, " 1"},
    {0.5, " .5"},
    {-0.5, "-.5"},
    {1.5, " 1.5"},
    {-1234.5, "-1234.5"},
    {0.1 + 0.2, " .3"},
    {123456789012345.0, " 123456789012345"},
    {1e15, " 1E+15"},
    {1.5e20, " 1.5E+20"},
    {0.0001, " .0001"},
    {0.00001, " 1E-05"},
    {-1.5e-5, "-1.5E-05"},
    {1e100, " 1E+100"},
};

class StrTest : public ::testing::TestWithParam<StrCase> {};

TEST_P(StrTest, WritesWithTheLeadingBlank) {
    EXPECT_EQ(tk::Str(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StrTest, ::testing::ValuesIn(kStrCases));

struct ValCase {
    const char* text;
    double expected;
};

// Blanks are skipped even between digits, so "1 2 3" gives 123, and reading stops at the first
// character that cannot continue the number. Hex up to &HFFFF is a signed 16-bit value: &H8000 is
// -32768 but &H10000 is 65536. Longer values keep their low 32 bits.
const ValCase kValCases[] = {
    {"12abc", 12},       {"  -3.5V", -3.5},  {"abc", 0},         {"", 0},
    {"1 2 3", 123},      {"\t4\n5", 45},     {".5", 0.5},        {"-.5", -0.5},
    {"+7", 7},           {"--1", 0},         {".", 0},           {"12.34.5", 12.34},
    {"1e3", 1000},       {"1.5E+2x", 150},   {"2D2", 200},       {"1e", 1},
    {"25e-1", 2.5},      {"&HFF", 255},      {"&hff", 255},      {"&H7FFF", 32767},
    {"&HFFFF", -1},      {"&H8000", -32768}, {"&H10000", 65536}, {"&HFFFFFFFF", -1},
    {"&H1FFFFFFFF", -1}, {"&H", 0},          {"&HG1", 0},        {"&H1G", 1},
};

class ValTest : public ::testing::TestWithParam<ValCase> {};

TEST_P(ValTest, ReadsTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(tk::Val(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, ValTest, ::testing::ValuesIn(kValCases));

TEST(Hex, WritesUpperCaseDigitsAndTwosComplement) {
    EXPECT_EQ(tk::Hex(0), "0");
    EXPECT_EQ(tk::Hex(255), "FF");
    EXPECT_EQ(tk::Hex(4096), "1000");
    EXPECT_EQ(tk::Hex(-1), "FFFFFFFF");
    EXPECT_EQ(tk::Hex(INT32_MIN), "80000000");
}

struct WholeCase {
    double value;
    int32_t expected;
};

const WholeCase kWholeCases[] = {
    {2.5, 2},          {3.5, 4},           {-2.5, -2},  {-3.5, -4},  {0.5, 0},
    {1.5, 2},          {-0.5, 0},          {2.4999, 2}, {2.5001, 3}, {-196.785, -197},
    {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {kNaN, 0},
};

class WholeTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeTest, RoundsHalvesToEven) {
    const WholeCase& c = GetParam();
    EXPECT_EQ(tk::CLng(c.value), c.expected) << c.value;
    // The clamped rows and the NaN row describe CLng only; their expected values are not roundings
    // of the input.
    if (!std::isnan(c.value) && std::fabs(c.value) < 1e6) {
        EXPECT_DOUBLE_EQ(tk::RoundHalfEven(c.value), c.expected) << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WholeTest, ::testing::ValuesIn(kWholeCases));

TEST(CInt, HoldsTheSixteenBitRange) {
    // The half goes to the even neighbour, 32766, before the range matters; 40000 is clamped, not
    // wrapped.
    EXPECT_EQ(tk::CInt(32766.5), 32766);
    EXPECT_EQ(tk::CInt(40000), 32767);
    EXPECT_EQ(tk::CInt(-40000), -32768);
    EXPECT_EQ(tk::CInt(-2.5), -2);
    EXPECT_EQ(tk::CInt(kNaN), 0);
}

} // namespace
