#pragma once
// Placing a tool window at a fixed place on the screen, above the program's other windows,
// before its caller shows it.

#include <cstdint>

namespace tk {
class Form;
}

namespace views {

// Moves `window` to screen pixel (x, y), keeping its size, and keeps it above the other
// windows while `onTop` is true.
void KeepOnTop(tk::Form& window, std::int16_t x, std::int16_t y, bool onTop);

// The same, after bringing the Parameters window (created hidden if it does not exist) back
// to its normal state.
void ShowOnTop(tk::Form& window, std::int16_t x, std::int16_t y, bool onTop);

} // namespace views
