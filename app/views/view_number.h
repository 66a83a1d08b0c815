#pragma once
// Which view a window is: its Tag holds the view number as decimal text, empty for a window
// that is no registered view.

#include <optional>

namespace views {

class form1;

// The view number 0..9 in the window's Tag; none when the Tag is empty or holds anything else.
std::optional<int> ViewNumber(const form1& w);

// The first step of a view's mouse handlers: makes the window's view current (WinIdx) and
// returns it; a window that is no view is hidden instead and nothing is returned.
std::optional<int> MakeViewCurrent(form1& w);

} // namespace views
