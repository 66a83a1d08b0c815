// Whether the window manager's frame around a shown top-level window is known. Right after a
// window is mapped or reparented, the window system can report a frame that does not enclose
// the window (even a 1 x 0 one); such a reading is not a frame yet.
#pragma once

class QWidget;

namespace tk {

bool HasKnownFrame(const QWidget* window);

} // namespace tk
