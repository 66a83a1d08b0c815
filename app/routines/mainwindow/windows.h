#pragma once
// The program's windows that exist once: the main window, the Parameters window, the trigger
// window, the math window, the colour window, the About box and the hardware-debug window. Each
// is created the first time it is touched (the accessors sit beside each form class);
// DestroyWindows ends them all, and must run before the application object ends (at shutdown,
// and at the end of a test program).
//
// The timing-view windows are created by start-up and held here too, so that they end before
// the main window whose children they may be.

#include <memory>

namespace views {
class form1;
}

namespace mainwindow {

inline constexpr int kViewWindows = 20; // Wins(0..19)

// Holds `window` as view window v (0..19), ending the one held before; returns it.
views::form1& AdoptViewWindow(int v, std::unique_ptr<views::form1> window);
// Ends every view window and empties Wins.
void DestroyViewWindows();

void DestroyWindows();

} // namespace mainwindow
