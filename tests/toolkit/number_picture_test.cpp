#include "toolkit/text/number_picture.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>

#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct Case {
    double value;
    const char* picture;
    const char* expected;
};

const Case kCases[] = {
    // Ties round away from zero on the 15-digit decimal value, not on the binary one.
    {196.785, "###.##", "196.79"},
    {0.125, "###.##", ".13"},
    {-2.5, "#####", "-3"},
    {2.5, "#####", "3"},
    {1.005, "###.##", "1.01"},
    {-12.345, "###.##", "-12.35"},
    {0.005, "###.##", ".01"},
    {0.0049, "###.##", "."},
    // Zero, no leading zero, the point always written, trailing zeros dropped.
    {0, "###.##", "."},
    {0, "########", ""},
    {0, "#####.##", "."},
    {5, "###.##", "5."},
    {12, "###.##", "12."},
    {12.5, "###.##", "12.5"},
    {0.5, "###.###", ".5"},
    {500, "###.###", "500."},
    {12.5, "#####", "13"},
    {1.234567, "###.#####", "1.23457"},
    {-0.4, "###.###", "-.4"},
    {-1234.5678, "####.##", "-1234.57"},
    // A carry through every digit adds one.
    {999.995, "###.##", "1000."},
    {9.9999, "###.###", "10."},
    // Integer digits beyond the picture are all shown.
    {123456.789, "###.##", "123456.79"},
    {4096000, "###.###", "4096000."},
    {123456789012.0, "######", "123456789012"},
    {1e17, "########", "100000000000000000"},
    // Small magnitudes round to zero and lose their sign.
    {-0.001, "###.##", "."},
    {1e-20, "###.###", "."},
    {-0.0, "###.##", "."},
    // "0" places always show a digit.
    {0, "00000#", "00000"},
    {1, "00000#", "000001"},
    {999999, "00000#", "999999"},
    {1234567, "00000#", "1234567"},
    {7, "0000000000000000", "0000000000000007"},
    {1.5, "###.00", "1.50"},
    // Grouping by three.
    {8388608, "###,###,###", "8,388,608"},
    {512, "###,###,###", "512"},
    {1234, "###,###,###", "1,234"},
    {0, "###,###,###", ""},
    {-1234567, "###,###,###", "-1,234,567"},
};

class NumberPictureTest : public ::testing::TestWithParam<Case> {};

TEST_P(NumberPictureTest, FormatsAsThePictureSays) {
    const Case& c = GetParam();
    EXPECT_EQ(tk::FormatNumber(c.value, c.picture), c.expected) << c.value << " with " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(Table, NumberPictureTest, ::testing::ValuesIn(kCases));

TEST(NumberPicture, NonFiniteValuesGiveAnEmptyText) {
    EXPECT_EQ(tk::FormatNumber(std::numeric_limits<double>::quiet_NaN(), "###.##"), "");
    EXPECT_EQ(tk::FormatNumber(std::numeric_limits<double>::infinity(), "###.##"), "");
}

TEST(NumberPicture, GroupSeparatorIsTheCallersChoice) {
    EXPECT_EQ(tk::FormatNumber(8388608, "###,###,###", "."), "8.388.608");
}

// A decimal comma as the C library, the C++ library and Qt would use it.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(NumberPicture, CommaDecimalLocaleStillWritesAPoint) {
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    const std::locale oldCpp =
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const QLocale oldQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    bool cLocale = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            cLocale = true;
            break;
        }
    }
    if (cLocale) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        EXPECT_STREQ(buf, "1,5"); // the locale is really in force
    }
    for (const Case& c : kCases) {
        EXPECT_EQ(tk::FormatNumber(c.value, c.picture), c.expected)
            << c.value << " with " << c.picture;
    }
    std::setlocale(LC_ALL, oldC.c_str());
    std::locale::global(oldCpp);
    QLocale::setDefault(oldQt);
}

} // namespace
