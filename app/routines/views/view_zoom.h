#pragma once
// The zoom of a timing view: the zoom list's step as pixels per sample, the first sample on
// screen held inside the record, and the object kept in sight (cursor A, B or T 300 pixels from
// the left edge, or the three cursors moved onto the screen).

#include <cstdint>

namespace views {

class form1;

// Pixels per sample of a zoom item's data (pixels per sample x 1000); never 0, so that no
// position is divided by it.
float PixelsPerSampleOf(std::int32_t itemData);

// Samples per pixel of zoom step `index` (1/50 .. 1000); 0 outside the ladder.
double SamplesPerPixelOf(int index);

// The screen start held so that `width` pixels of samples remain before the bar's `max`
// (rounded to a whole sample, halves to even), and then at 0 or above.
std::int32_t ClampScreenStart(std::int32_t start, std::int32_t max, double width,
                              float pixelsPerSample);

// Selects the first zoom step when the zoom list has no step selected, without running the
// list's click handler: every caller applies the zoom itself right after.
void SelectFirstZoomIfNone(form1& w);

// Applies the zoom step of view WinIdx's zoom list, brings its chosen object onto the screen
// and redraws every view.
void ApplyTimingZoom();

} // namespace views
