#pragma once
// The refresh of one view: its painting, then the objects drawn over it (cursors A, B and T,
// the V1/V2 bars, the trigger-level mark and the channel markers) and the marks of the cursors
// and of the visible screen on the overview bar. Each overlay may be drawn alone, after the
// view exists, to put one object back on top while it moves.

namespace views {

// Repaints view WinIdx with its overlays, throttled during a drag and following the software
// capture's display phase while it runs.
void RefreshTimingWindow();

void DrawCursorA(int v);
void DrawCursorB(int v);
void DrawCursorT(int v);
void DrawScreenMark(int v);
void DrawV1Bar(int v);
void DrawV2Bar(int v);
// The arrow at the trigger level of the current sequencer level and, while the level marker
// is on, the level line across the view; nothing without a level or for a channel the model
// does not have.
void DrawTrigLevelMark(int v);
void DrawChannelMarkers(int v);

} // namespace views
