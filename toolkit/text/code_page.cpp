/*
 * Converts between UTF-8 and single-byte codes, and checks whether text can be stored in those
 * codes. Encoding decodes one code point at a time and looks up its code; the two public encoders
 * share that loop and differ only in what an unmappable character does. Decoding goes the other
 * way through the same table, so both directions agree by construction. The functions keep no
 * state.
 */
#include "toolkit/text/code_page.h"

#include <array>
#include <cstdint>

namespace tk {

namespace {

// Unicode code points of codes 0x80..0x9F.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kFirstHigh = 0x80;
constexpr char32_t kLastHigh = 0x9F;
constexpr char32_t kLastByte = 0xFF;

// Codes below 0x80 and from 0xA0 to 0xFF equal their code points. The rest are searched in the
// table, where the index gives the code: U+2019 sits at index 18, so its code is 0x80 + 18 = 0x92.
// U+0080 is not in the table and has no code.
std::optional<char> CodeOf(char32_t c) {
    if (c < kFirstHigh || (c > kLastHigh && c <= kLastByte)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) {
            return static_cast<char>(kFirstHigh + i);
        }
    }
    return std::nullopt;
}

// Decodes one UTF-8 sequence at `pos`, advancing it; std::nullopt for a malformed one.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(s[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    // The smallest code point that needs this sequence length, used to reject overlong forms.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so it is read next as a new lead: E2 followed by "A"
        // gives one malformed sequence, then "A".
        if (pos >= s.size() || (static_cast<std::uint8_t>(s[pos]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (static_cast<std::uint8_t>(s[pos++]) & 0x3F);
    }
    // C0 80 would decode to 0, which fits in one byte, and is refused here.
    if (c < least) {
        return std::nullopt;
    }
    return c;
}

// Three bytes are enough because callers pass only byte values or table entries, the largest being
// 0x2122. The euro sign, 0x20AC, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Encodes `utf8`; a character without a code (or a malformed sequence) becomes `unmapped`,
// or ends the conversion with std::nullopt when there is none.
std::optional<std::string> Encode(std::string_view utf8, std::optional<char> unmapped) {
    std::string codes;
    // Each code uses up at least one input byte, so the result never outgrows this.
    codes.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto c = NextCodePoint(utf8, pos);
        const auto code = c ? CodeOf(*c) : std::nullopt;
        if (!code && !unmapped) {
            return std::nullopt;
        }
        codes += code ? *code : *unmapped;
    }
    return codes;
}

} // namespace

std::optional<std::string> ToWindows1252(std::string_view utf8) {
    return Encode(utf8, std::nullopt);
}

std::string ToWindows1252Or(std::string_view utf8, char unmapped) {
    // Dereferencing is valid because Encode returns std::nullopt only when it has no replacement.
    return *Encode(utf8, unmapped);
}

bool IsStorableCharacter(char32_t c) {
    constexpr char32_t kFirstPrintable = 0x20;
    return c >= kFirstPrintable && CodeOf(c).has_value();
}

// Stops at the first character that fails; empty text is storable.
bool IsStorableText(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto c = NextCodePoint(utf8, pos);
        if (!c || !IsStorableCharacter(*c)) {
            return false;
        }
    }
    return true;
}

std::string FromWindows1252(std::string_view codes) {
    std::string out;
    out.reserve(codes.size() * 2);
    for (const char ch : codes) {
        // Goes through an unsigned byte because char may be signed, and codes from 0x80 up would
        // then compare as negative.
        const auto b = static_cast<std::uint8_t>(ch);
        const bool high = b >= kFirstHigh && b <= kLastHigh;
        AppendUtf8(out, high ? kHighControls[b - kFirstHigh] : static_cast<char32_t>(b));
    }
    return out;
}

} // namespace tk
