#pragma once
// Zoom steps and time/div captions of the timing views.

namespace model {

// Zoom, samples per division and per pixel of the current view from its zoom list.
void SetZoomFactor();

// The time/div caption (Label27 and TimeDivText) of every open view.
void SetTimeDivCaptions();

} // namespace model
