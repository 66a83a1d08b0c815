#pragma once
// Math channels: a snapshot of Source1 + Source2 or Source1 - Source2 of two analog channels,
// scaled to a volts/div and an offset row of its own, written into a view's math row.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tools {

// The math window's volts/div list: caption and item data (1000 divided by the volts per
// division).
struct MathVdivItem {
    const char* caption;
    std::int32_t data;
};
inline constexpr std::array<MathVdivItem, 16> kMathVdivItems{{
    {"10mv/div", 100000},
    {"20mv/div", 50000},
    {"50mv/div", 20000},
    {"100mv/div", 10000},
    {"200mv/div", 5000},
    {"500mv/div", 2000},
    {"1 v/div", 1000},
    {"2 v/div", 500},
    {"5 v/div", 200},
    {"10 v/div", 100},
    {"20 v/div", 50},
    {"50 v/div", 20},
    {"100 v/div", 10},
    {"200 v/div", 5},
    {"500 v/div", 2},
    {"1000 v/div", 1},
}};

// One source of the sum: its row (nullptr for "None"), its volts per division and its position
// row. A sample b counts as scale x (position - b): 25 times its voltage in volts.
struct MathSource {
    const std::uint8_t* row = nullptr;
    double voltsPerDiv = 0;
    std::int32_t position = 0;
};

// Writes count samples of out: offset - itemData / 1000 x (s1 +- s2), clamped to 0..255 and
// rounded halves to even. The caller bounds count by the rows' length.
void ComputeMathRow(std::uint8_t* out, const MathSource& s1, const MathSource& s2, bool subtract,
                    std::int32_t itemData, std::int32_t offset, std::size_t count);

} // namespace tools
