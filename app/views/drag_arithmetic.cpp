#include "app/views/drag_arithmetic.h"

#include <algorithm>

#include "toolkit/text/conversions.h"

namespace views {

namespace {

// A level scroll position is the level row plus this, less the trigger channel's position.
constexpr double kLevelOffset = 250;

} // namespace

std::int32_t FitScreenStart(double moved, std::int32_t barMax, double visibleSamples) {
    std::int32_t s = tk::CLng(moved);
    const double last = barMax - visibleSamples;
    if (s > last) {
        s = tk::CLng(last);
    }
    return std::max(s, 0);
}

std::int32_t CursorAtColumn(std::int32_t screenStart, double x, double pxPerSample,
                            std::int32_t barMax) {
    return std::min(tk::CLng(screenStart + x / pxPerSample), barMax);
}

double SamplesPerOverviewPixel(std::int32_t barMax, double barWidth, double margin) {
    const double pixels = barWidth - margin;
    return pixels > 0 ? barMax / pixels : 0;
}

std::int32_t LevelScrollPosition(double y, std::int32_t sourceRow, std::int32_t min,
                                 std::int32_t max) {
    const double row = std::clamp<double>(y, kLowestLevelRow, kHighestLevelRow);
    const double v = row + kLevelOffset - sourceRow;
    return tk::CLng(std::clamp<double>(v, std::min(min, max), std::max(min, max)));
}

void ShiftLevels(std::span<std::int32_t> column, std::int32_t oldPosition, double newRow) {
    // The whole sum is rounded once, so a position between rows moves every level alike. The
    // levels are not held to the level rows: a drag out and back gives the user's levels back,
    // and what reaches the hardware is held to its range where the capture hands it over.
    for (std::int32_t& level : column) {
        level = tk::CLng((newRow - kLevelOffset) + (level - oldPosition + kLevelOffset));
    }
}

} // namespace views
