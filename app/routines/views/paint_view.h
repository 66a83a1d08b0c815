#pragma once
// The painting of one timing view: the grid, the analog and math traces with their captions,
// the logic tracks, the state listing and the status line of view WinIdx, drawn into its trace
// area by the drawing library and the picture box's printing. On the way it refreshes the
// analysis tools that work on the same capture: the jitter traces, the FFT window and the
// frequency counter.

namespace views {

// Paints view WinIdx into its Picture1; does nothing when the view has no window.
void DrawTimingWindow();

// Whether the painting calls a tool that reads what it has just drawn or rewrites rows it
// draws: the jitter traces (rows recomputed before the grid) and the FFT window (it draws into
// the drawing work area). The views are then painted one after the other.
bool PaintingReadsItsDrawing();

// Whether a repaint of the views leaves nothing of the one before: each view cleared before it
// is painted (a finished capture, no persistence, no software capture drawing in phases) and
// no FFT window fed, whose averaging would count the repaint.
bool RepaintReplacesViews();

} // namespace views
