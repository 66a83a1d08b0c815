#pragma once
// Where a drag step puts what it moves: the screen start, a cursor, the trigger level's scroll
// position and the trigger levels that follow a channel's position. Whole numbers are rounded
// to the nearest, halves to even.

#include <cstdint>
#include <span>

namespace views {

// Trigger levels and the rows the level may be dragged to.
inline constexpr int kLowestLevelRow = 3;
inline constexpr int kHighestLevelRow = 253;

// A screen start moved to `moved` samples, held where `visibleSamples` still fit before the
// screen bar's maximum `barMax`, and never below 0.
std::int32_t FitScreenStart(double moved, std::int32_t barMax, double visibleSamples);

// The sample under trace-area column x (x >= 0) at `pxPerSample`, at most `barMax`.
std::int32_t CursorAtColumn(std::int32_t screenStart, double x, double pxPerSample,
                            std::int32_t barMax);

// Samples per overview pixel: the bar's maximum over its width less `margin`; 0 when the bar
// is no wider than the margin.
double SamplesPerOverviewPixel(std::int32_t barMax, double barWidth, double margin);

// The level scroll position that puts the trigger level at row y, for a trigger channel whose
// position is `sourceRow`: y is held to the level rows, the result to min..max.
std::int32_t LevelScrollPosition(double y, std::int32_t sourceRow, std::int32_t min,
                                 std::int32_t max);

// Moves every level of a channel's column by the distance its position moves, from
// `oldPosition` to row `newRow`; levels may leave the level rows (the capture holds what it
// hands to the hardware to the converter's range).
void ShiftLevels(std::span<std::int32_t> column, std::int32_t oldPosition, double newRow);

} // namespace views
