/*
 * Converts a pixel position to twips, moves the window there at its present size and then sets its
 * topmost state; ShowOnTop restores the Parameters window beforehand.
 */
#include "app/mainwindow/tool_placement.h"

#include "app/setup/form2.h"
#include "toolkit/form.h"

namespace views {

void KeepOnTop(tk::Form& window, std::int16_t x, std::int16_t y, bool onTop) {
    window.Move(x * tk::kTwipsPerPixel, y * tk::kTwipsPerPixel, window.Width(), window.Height());
    window.SetOnTop(onTop);
}

void ShowOnTop(tk::Form& window, std::int16_t x, std::int16_t y, bool onTop) {
    setup::Form2Window().SetWindowState(tk::WindowState::Normal);
    KeepOnTop(window, x, y, onTop);
}

} // namespace views
