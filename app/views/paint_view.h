#pragma once
// The painting of one timing view: the grid, the analog and math traces with their captions,
// the logic tracks, the state listing and the status line of view WinIdx, drawn into its trace
// area by the drawing library and the picture box's printing. The analysis tools that work on
// the same capture refresh themselves through their hooks on the way.

namespace views {

// Paints view WinIdx into its Picture1; does nothing when the view has no window.
void DrawTimingWindow();

} // namespace views
