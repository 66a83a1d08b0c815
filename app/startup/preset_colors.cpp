#include "app/startup/preset_colors.h"

#include <array>
#include <cstdint>

namespace startup {

namespace {

// A colour written #RRGGBB, stored as the table holds it (0x00BBGGRR).
constexpr std::uint32_t Rgb(std::uint32_t rrggbb) {
    return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
}

// Scolor 0..43: background, cursors A and B, bars V1 and V2, trigger bar, tracks 0..37.
constexpr std::array<std::uint32_t, 44> kViewColors{
    Rgb(0x808080), Rgb(0xC0FFFF), Rgb(0xFFC0FF), Rgb(0xFFE0C0), Rgb(0xFF8080), Rgb(0xFF0000),
    // tracks 0..9
    Rgb(0xFFFFFF), Rgb(0xC0C0C0), Rgb(0xFFC0C0), Rgb(0xFF0000), Rgb(0xFFE0C0), Rgb(0xFFFFC0),
    Rgb(0xFFFF00), Rgb(0xC0FFC0), Rgb(0x00FF00), Rgb(0xC0FFFF),
    // tracks 10..19
    Rgb(0x00FFFF), Rgb(0xC0C0FF), Rgb(0x0000FF), Rgb(0xFFC0FF), Rgb(0xFF00FF), Rgb(0x80FF80),
    Rgb(0xC0C0C0), Rgb(0xFF0000), Rgb(0xC0C000), Rgb(0x80FFFF),
    // tracks 20..29
    Rgb(0xFFC0FF), Rgb(0xE0E0E0), Rgb(0xFF8080), Rgb(0xFFC080), Rgb(0xFFFF80), Rgb(0x80FF80),
    Rgb(0x80FFFF), Rgb(0xFF80FF), Rgb(0xC0C0FF), Rgb(0xC0FFFF),
    // tracks 30..37
    Rgb(0xFFFFC0), Rgb(0xFFE0C0), Rgb(0xFFC0C0), Rgb(0xFFFFFF), Rgb(0xFFC0FF), Rgb(0x8080FF),
    Rgb(0x80FF80), Rgb(0x80FFFF)};

// Scolor 423..430: the lines and name boxes of analog channels A1..A8.
constexpr std::array<std::uint32_t, state::kColorPerGroup> kAnalogColors{
    Rgb(0xFFC080), Rgb(0xFFFF00), Rgb(0x00FFFF), Rgb(0xFF00FF),
    Rgb(0x00FF00), Rgb(0xE0E0E0), Rgb(0xFFFFC0), Rgb(0xFFE0C0)};

} // namespace

void SetPresetViewColors(state::ColorTable& table) {
    for (std::size_t i = 0; i < kViewColors.size(); ++i) {
        table.Scolor[i] = kViewColors[i];
    }
    for (std::size_t i = 0; i < kAnalogColors.size(); ++i) {
        table.Scolor[state::kColorLine0 + i] = kAnalogColors[i];
    }
}

} // namespace startup
