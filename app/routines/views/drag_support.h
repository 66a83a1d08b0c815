#pragma once
// What the drag steps of the trace area and of the overview bar share: the locks a step holds,
// taking an overlay off the picture without a repaint, the controls that belong to each
// cursor, and the zoom a step works at.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "app/views/form1.h"

namespace views {

// ViewLock while a drag step sets the view's scroll bars: their own handlers stay out.
inline constexpr std::uint8_t kDragStepLock = 33;

// One move step in the trace area, from its start to every way out of it: DragBusy is 1 and
// DragMoves one higher while it runs (the repaints it asks for are throttled); at its end
// ViewLock and DragBusy are 0 and so is BusyFlag, whatever a nested handler left there.
class TraceDragStep {
  public:
    TraceDragStep();
    ~TraceDragStep();
    TraceDragStep(const TraceDragStep&) = delete;
    TraceDragStep& operator=(const TraceDragStep&) = delete;
};

// ViewLock held at kDragStepLock for one move step on the overview bar, 0 on every way out.
class OverviewStepLock {
  public:
    OverviewStepLock();
    ~OverviewStepLock();
    OverviewStepLock(const OverviewStepLock&) = delete;
    OverviewStepLock& operator=(const OverviewStepLock&) = delete;
};

// Takes an overlay of view v off the trace area without a repaint: the controls whose fore
// colour the overlay is drawn in are given the timing background colour, `draw` runs once,
// and their colours come back. Trace pixels under it return with the next full repaint.
void EraseOverlay(int v, std::initializer_list<tk::Control*> colourSources, void (*draw)(int));

// The controls of cursor A, B or T (by cursor index 0..2).
struct CursorParts {
    tk::Label form1::*colour;  // the overlay's colour source
    tk::ScrollBar form1::*bar; // the cursor's scroll bar
    tk::Label form1::*caption; // the position readout
    tk::LineItem form1::*mark; // the overview mark
    void (*draw)(int);         // the overlay routine
};
extern const std::array<CursorParts, 3> kCursorParts;

// Pixels per sample of the zoom list's selected item (of its first item while none is).
double SelectedZoom(const tk::ComboBox& zoom);

// The pixels per sample stored for view v, 0 read as 1 as the painting reads it.
double StoredPxPerSample(int v);

// Ticks "&Wide Parameters window", unticks "&Tall Parameters window" and shows the Parameters
// window in that arrangement.
void OpenWideParameters();

} // namespace views
