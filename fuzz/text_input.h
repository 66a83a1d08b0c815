// What the text fuzz targets share: the input cut into newline-ended texts, and a check that
// ends the run as a crash when it fails.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// The next text of the input, up to a newline.
inline std::string NextText(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    std::string text(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return text;
}

inline void Trap(bool failed) {
    if (failed) {
        __builtin_trap();
    }
}

} // namespace fuzz
