#pragma once
// What the timing views' routines call of parts built elsewhere: the painter of one view and
// the channel-row layout (the views' painting), the XY plot window, and the check marks of the
// Timing menu's two routing items (the main window). Their owners install them at start-up; a
// hook not installed does nothing, and an unanswered routing item reads as unchecked.

#include <functional>

namespace views {

struct ViewServices {
    std::function<void()> RefreshTimingWindow; // repaints the current view WinIdx
    std::function<void()> LayoutChannelRows;   // names, colours and places every view's rows
    std::function<void()> XYplot;              // redraws the XY plot window
    std::function<bool()> PointRouting;        // "Data1-10 to timing by &point" is checked
    std::function<bool()> AutoRouting;         // "Data1-10 to timing by &auto" is checked
};

ViewServices& ViewHooks();

// The answer of a check-mark hook; false when it is not installed.
inline bool Ask(const std::function<bool()>& hook) {
    return hook ? hook() : false;
}

} // namespace views
