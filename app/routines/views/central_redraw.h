#pragma once
// The one redraw entry of the program, and the routing of data slots and trigger cursors to the
// open timing views.
//
// Routing follows the Timing menu's two items: with neither checked every view shows slot 0,
// with "by point" checked view i shows slot i (both written by the menu and
// SetParameterCaptions), with "by auto" checked the slots rotate over the open views on every
// capture (NextAutoDataSlot). Unless "by point" is checked all views share one trigger cursor.

#include <array>
#include <cstdint>

#include "app/model/state/timing_window_table.h"

namespace views {

// Repaints every open view, WinIdx being each view in turn, then the XY plot when its window
// is open. WinIdx ends as it was, BusyFlag at 0. The views' pixel work runs side by side on the
// cores (PaintViewsSideBySide); the pictures are those of painting them one after the other.
void RefreshAllViews();

// How many times RefreshAllViews has run since the program started, so that a caller can tell
// whether a step redrew the views.
int RedrawCount();

// With auto routing on, gives the open views, in index order, the slots after AutoSlot,
// wrapping from WinLast to 0; AutoSlot itself is left as it was.
void NextAutoDataSlot();

// Unless point routing is on, copies the current view's trigger cursor (in trigger-delay mode
// its trigger-delay cursor), bar value and trigger readout to every open view. Redraws nothing.
void SyncTriggerCursorToViews();

// The rotation of NextAutoDataSlot over the records alone: `open` says which views 0..9 are
// open, `winLast` is the highest view in use.
void RotateDataSlots(const std::array<bool, state::kMaxViews>& open, int winLast,
                     std::int32_t autoSlot, std::array<std::int32_t, 20>& dataSlot);

} // namespace views
