/*
 * Converts text in both directions one character at a time. FromCodePage sends bytes 0x80 to 0x9F
 * through a table, takes the others as their own number and encodes the result as UTF-8.
 * ToCodePage decodes with NextChar, which moves the index on, and ByteOf searches the same table
 * backwards, so a change to the table reaches both directions.
 */
#include "app/files/code_page.h"

#include <array>
#include <cstdint>

namespace files {

namespace {

// Characters of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr unsigned char kFirstHigh = 0x80;
constexpr unsigned char kLastHigh = 0x9F;
constexpr char kUnmapped = '?';

// Three bytes are enough because the callers pass only bytes and table entries, all below 0x10000.
// For example, 0x20AC becomes 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The next character of `s` from `i`, advancing `i`; U+FFFD for a malformed sequence.
char32_t NextChar(std::string_view s, std::size_t& i) {
    constexpr char32_t kBad = 0xFFFD;
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) {
        return b0;
    }
    int extra = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        return kBad;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The byte that breaks the sequence is not consumed, so decoding resumes with it: 0xC3
            // followed by "A" ends up as "?A".
            return kBad;
        }
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

char ByteOf(char32_t c) {
    // Numbers 0x80 to 0x9F must go through the search: 0x81 is found at k = 1 and keeps its
    // number, while 0x80 is not in the table and becomes "?".
    if (c < kFirstHigh || (c > kLastHigh && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t k = 0; k < kHighControls.size(); ++k) {
        if (kHighControls[k] == c) {
            return static_cast<char>(kFirstHigh + k);
        }
    }
    return kUnmapped;
}

} // namespace

std::string FromCodePage(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, a high byte would be negative without the cast and pass the test
        // below as ASCII.
        const auto b = static_cast<unsigned char>(ch);
        if (b < kFirstHigh) {
            out.push_back(ch);
        } else if (b <= kLastHigh) {
            AppendUtf8(out, kHighControls[b - kFirstHigh]);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string ToCodePage(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        out.push_back(ByteOf(NextChar(utf8, i)));
    }
    return out;
}

} // namespace files
