// The system's single-byte code page, Windows-1252, at the edge of the program's UTF-8 texts.
// Codes 0x00..0x7F are ASCII and 0xA0..0xFF Latin-1; 0x80..0x9F hold the code page's own
// characters (euro sign, quotes, dashes, ...), and its five unassigned codes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the control characters of the same number, so every byte round-trips.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tk {

// The code of every character of `utf8`; std::nullopt when one has no code in the code page
// or the text is not valid UTF-8.
std::optional<std::string> ToWindows1252(std::string_view utf8);

// The code of every character of `utf8`; a character without a code, or a malformed
// sequence, becomes `unmapped`.
std::string ToWindows1252Or(std::string_view utf8, char unmapped);

// Whether a character may be typed into a text that reaches the system's files: it has a code
// in the code page and is no control character (0x00..0x1F), which would break the files' lines
// and items.
bool IsStorableCharacter(char32_t c);

// Whether every character of `utf8` is storable; false for malformed UTF-8.
bool IsStorableText(std::string_view utf8);

// The UTF-8 text of single-byte codes.
std::string FromWindows1252(std::string_view codes);

} // namespace tk
