// Waiting for the window manager: the program's shown windows, and a wait until each is exposed
// and framed and none moves any more.
#pragma once

#include <set>

class QWidget;

namespace layout_test {

// The program's top-level windows that are shown.
std::set<QWidget*> ShownWindows();

// Under a window manager, waits until every shown window is exposed and framed and none has
// moved for a few looks: the manager frames and places them, and the program checks each
// framed window against the screen once more, both a moment after the window is shown.
// Offscreen it lets the pending events run.
void LetWindowsSettle();

} // namespace layout_test
