#pragma once
// Texts in the program's files are Windows-1252; the program holds them as UTF-8. The
// conversion happens here, at the file's edge.

#include <string>
#include <string_view>

namespace files {

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map to the
// characters of the same number, so every byte survives a round trip.
std::string FromCodePage(std::string_view bytes);

// UTF-8 to Windows-1252. A character the code page cannot hold, or a malformed sequence,
// becomes "?".
std::string ToCodePage(std::string_view utf8);

} // namespace files
