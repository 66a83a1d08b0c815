#include "toolkit/text/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* utf8;
    std::string codes;
};

TEST(CodePage, CharactersOfTheCodePageMapToTheirCodes) {
    const Case cases[] = {
        {"Chan LA 5", "Chan LA 5"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},               // Latin-1 range
        {"\xE2\x82\xAC 5", std::string("\x80 5")},        // euro sign
        {"\xE2\x80\x94\xC5\xBD\xC5\xB8", "\x97\x8E\x9F"}, // dash, Z caron, Y diaeresis
        {"\xC3\xBF", "\xFF"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        ASSERT_EQ(tk::ToWindows1252(c.utf8), c.codes);
        EXPECT_EQ(tk::FromWindows1252(c.codes), c.utf8);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageAreRefused) {
    const char* refused[] = {
        "\xE4\xB8\xAD",       // a CJK character
        "ab\xF0\x9F\x98\x80", // an emoji after valid text
        "\xC4\x80",           // A macron, Latin Extended-A but not in the code page
        "\xC3",               // truncated sequence
        "\xC0\xAF",           // overlong encoding of "/"
        "\x80",               // a lone continuation byte
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(tk::ToWindows1252(text).has_value());
    }
}

// The lenient form puts the stand-in where the strict one refuses, one per character or
// broken sequence, and keeps the text around it.
TEST(CodePage, LenientFormReplacesEachCharacterWithoutACode) {
    const struct {
        const char* utf8;
        const char* codes;
    } cases[] = {
        {"a\xE4\xB8\xAD"
         "b",
         "a?b"},                                   // a CJK character between letters
        {"\xF0\x9F\x98\x80\xE2\x82\xAC", "?\x80"}, // an emoji then the euro sign
        {"x\xC3", "x?"},                           // truncated sequence at the end
        {"\x80\x80", "??"},                        // two lone continuation bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(tk::ToWindows1252Or(c.utf8, '?'), c.codes);
    }
}

TEST(CodePage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(tk::ToWindows1252(tk::FromWindows1252(all)), all);
}

} // namespace
