#pragma once
// The program's windows that exist once: the main window, the Parameters window, the trigger
// window, the math window, the colour window, the About box and the hardware-debug window. Each
// is created the first time it is touched (the accessors sit beside each form class);
// DestroyWindows ends them all, and must run before the application object ends (at shutdown,
// and at the end of a test program).

namespace mainwindow {

void DestroyWindows();

} // namespace mainwindow
