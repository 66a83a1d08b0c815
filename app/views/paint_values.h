#pragma once
// The values the painting of a view works out from the records alone: the width that holds
// data, the line flag, the state listing's column places and the text of one listing cell.

#include <array>
#include <cstdint>
#include <string>

#include "app/model/state/la_records.h"

namespace views {

inline constexpr int kStateColumns = 16; // state columns 0..15 have a header and cells
inline constexpr int kFirstStateTab = 17;

// Pixel columns holding data: pxPerSample x (recLen - screenStart - margin) - 2 rounded, the
// margin 100 samples (400 at depth code 9), held within 1..visW.
int DataDrawWidth(double pxPerSample, std::int32_t recLen, std::int32_t screenStart,
                  std::uint8_t depth, int visW);

// The line flag for a line style: 0 dots, 255 lines; other styles keep `current`.
std::uint8_t DotFlagFor(std::uint8_t lineStyle, std::uint8_t current);

// Tab columns of the state columns 0..16 of view v (a hidden column takes no room).
std::array<std::int32_t, kStateColumns + 1> StateColumnTabs(const state::LaGroupTable& g, int v);

// The text of group g in listing row r, in the group's base.
std::string StateCellText(const state::LaGroupTable& g, int r, int group);

} // namespace views
