#pragma once
// The layout of the open timing views: window, places of the controls, positions against the
// record length, bars, readouts and lists restored from the records, boxes shown by model and
// channel count, and the switch between the timing and the state-list layouts.

#include <cstdint>
#include <string>

namespace views {

// Lays out every open view from the records. `view` (0..WinLast; another index counts as 0)
// is the current view on return; BusyFlag ends at 0; nothing is repainted.
void ArrangeTimingViews(int view);

// "Timing view " and the view number v + 1 with its leading blank.
std::string ViewCaption(int v);

// How many analog and math check and name boxes a model shows, and whether it has channel rows.
struct BoxesShown {
    int analog; // Check1, Text17 0..analog-1
    int math;   // Check2, Text18 0..math-1
    bool rows;  // Text1, LabelV1, LabelV2, LabelTrig
};
BoxesShown BoxesShownFor(int modelCode, int analogCount);

} // namespace views
