#pragma once
// The timing views' zoom ladder: samples per division of zoom steps 0..14 (a division is 50 px).

#include <array>

namespace model {

inline constexpr int kLastZoomStep = 14;
inline constexpr double kPixelsPerDiv = 50;
inline constexpr double kDefaultSaPerDiv = 50; // any index outside the ladder

inline constexpr std::array<double, kLastZoomStep + 1> kZoomSaPerDiv{
    1, 2.5, 5, 10, 25, 50, 100, 250, 500, 1000, 2500, 5000, 10000, 25000, 50000};

// Samples per division of a zoom list index.
constexpr double SaPerDivOf(int zoomIndex) {
    return zoomIndex >= 0 && zoomIndex <= kLastZoomStep
               ? kZoomSaPerDiv[static_cast<std::size_t>(zoomIndex)]
               : kDefaultSaPerDiv;
}

} // namespace model
