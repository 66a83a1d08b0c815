#pragma once
// What the view window's handlers share: the view number a window carries in its Tag, the
// common start of a handler (busy test, view number, current view), the view lock of the
// scroll bars held for a span, and setting a bar from a computed position.

#include <cstdint>
#include <optional>

#include "app/model/state/program_state.h"

namespace tk {
class ScrollBar;
}

namespace views {

class form1;

// ViewLock: who is setting the views' scroll bars from code.
inline constexpr std::uint8_t kLockIdle = 0;
inline constexpr std::uint8_t kLockDrag = 33;   // a mouse drag moves the screen or a cursor
inline constexpr std::uint8_t kLockCursor = 55; // a cursor bar copies its value
inline constexpr std::uint8_t kLockThumb = 88;  // the screen bar's thumb is dragged
inline constexpr std::uint8_t kLockScreen = 99; // code writes the screen start into its bar

// The view number in the window's Tag ("0" .. "9"); none for an empty or foreign Tag.
std::optional<int> ViewNumberOf(const form1& w);

// The view number made current (WinIdx) and returned; a window without one is hidden instead
// and nothing is returned.
std::optional<int> MakeViewCurrent(form1& w);

// The common start: none while BusyFlag is up; else MakeViewCurrent.
std::optional<int> BeginViewHandler(form1& w);

// ViewLock held at `value` for a span and idle again on every way out of it, so that no path
// leaves the bars frozen.
class ViewLockScope {
  public:
    explicit ViewLockScope(std::uint8_t value) { state::Program().views.ViewLock = value; }
    ~ViewLockScope() { state::Program().views.ViewLock = kLockIdle; }
    ViewLockScope(const ViewLockScope&) = delete;
    ViewLockScope& operator=(const ViewLockScope&) = delete;
};

// Sets the bar to `position` rounded to a whole sample (halves to even) when that lies within
// the bar's range; false, and nothing set, otherwise.
bool SetBarTo(tk::ScrollBar& bar, double position);

// Position k of view v's cursor record.
std::int32_t& CursorOf(int v, int k);

} // namespace views
