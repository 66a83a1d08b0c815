#pragma once
// The open timing views painted side by side on the cores. The painting of every view runs on
// the GUI thread in view order as before, reading and writing the records and the widgets, but
// each view's picture box only queues its pixel work (tk::PictureBox's deferred drawing); the
// queues of all views then run at once, one view per thread, into each view's own image. What
// the queued work reads stays in place while it runs: the capture buffer and the records are
// left alone by the waiting GUI thread, and what the painting of a later view changes (the
// slot record's trigger shift, the pen, the drawing work area) is copied into each step.

#include <cstdint>
#include <functional>

#include "render/api/drawing.h"

namespace views {

// Runs paintViews, which paints the open views one after the other, with their pixel work
// done side by side as above, the views that read the most samples started first; then puts
// back the drawing work area as painting the views in order leaves it, and reports their texts
// and repaints their boxes in view order. Paints as before, one view after the other, when
// fewer than two open views are at a step of 5 samples a pixel or more (the threads would cost
// more than the little work they share), or when the painting calls a tool that reads what it
// has just drawn (see PaintingReadsItsDrawing).
void PaintViewsSideBySide(const std::function<void()>& paintViews);

// Notes that the painting of view v reads about `samples` samples or summary blocks.
void NoteSamplesRead(int v, std::int64_t samples);

// The drawing work area into which the painting of view v draws `trace` at zoom `step`: the
// program's DrawWork, or while the views are painted side by side a copy of its own.
outr5::DrawWork& TraceWork(int v, int trace, int step);

} // namespace views
