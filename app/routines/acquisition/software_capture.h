// The software-paced capture of the slowest rates: the oscilloscope is armed once, then read a
// few points at a time through the library's software read-out until the record is full or a
// stop is requested, while the current view scrolls along and a five-stage display cycle runs,
// one stage per step. The steps are paced by Timer3, so the window stays responsive between
// them at every rate.
#pragma once

#include <cstdint>
#include <optional>

namespace acquisition {

// "go" runs the software-paced capture above this sample-clock index when the menu item
// "Software capture,rate<=100hz" is checked.
inline constexpr std::uint8_t kLastTriggeredRateIdx = 34;

struct SoftStep {
    std::int32_t points;   // points the library reads per step
    std::int32_t interval; // ms of Timer3 per step
    std::int32_t periodMs; // ms between two points, across steps too
};
// The step of a sample-clock index 34..41; none for any other.
std::optional<SoftStep> SoftStepFor(std::uint8_t rateIdx);

// Samples per pixel column of zoom list index 0..15 (1/50 .. 2000); 0 for any other index.
double ZoomSamplesPerPixel(int zoomIndex);

// Display stages of the cycle, one per step.
inline constexpr std::int32_t kStageClear = 0;
inline constexpr std::int32_t kStageGrid = 1;
inline constexpr std::int32_t kStagePaint = 2;    // the views paint their traces only
inline constexpr std::int32_t kStageOverlays = 3; // and then their overlays only
inline constexpr std::int32_t kStageEvents = 4;

void SoftwareCapture();

} // namespace acquisition
