// Where the toolkit puts top-level windows under a window manager: the frame around a window,
// the place code gave it, and keeping a window inside its screen's available area, title bar
// included (free windows placed on one spot cascade). Used by the forms; HasKnownFrame also by
// tests that look at windows on a desktop.
#pragma once

#include <optional>

#include <QMargins>
#include <QPoint>
#include <QRect>

#include "toolkit/form.h"

class QMainWindow;
class QWidget;

namespace tk {

// Whether the window manager's frame around a shown top-level window is known. Right after a
// window is mapped or reparented, the window system can report a frame that does not enclose
// the window (even a 1 x 0 one); such a reading is not a frame yet.
bool HasKnownFrame(const QWidget* window);

// The frame's widths around a top-level window: its own once known, else the last frame known
// (a title bar and thin borders before any); none offscreen, where no window manager frames it.
QMargins FrameOf(const QWidget* window);

// The frame position code last gave the window, if any.
std::optional<QPoint> CodePlace(const QWidget* window);

// Called when the window system reports a window moved: from then on its own geometry says
// where it stands (the window manager may have put it elsewhere than code asked).
void PlaceReported(QWidget* window);

// The available area of the screen that holds most of `frame`.
QRect AvailableAreaFor(const QRect& frame, const QWidget* window);

// Puts the window's frame (title bar included) at `place`, mapped or not: the window manager
// is told the frame's corner (Qt's own move places the inner window there on some window
// managers).
void PlaceFrame(QMainWindow* window, QPoint place);

// Moves a top-level window inside its screen's available area, frame included; a free window
// cascades off the places of the program's other shown free windows.
void KeepInsideScreen(QMainWindow* window, FormKind kind);

} // namespace tk
