#pragma once
// Which views are open: the views 0..WinLast (at most 9) whose Timing menu item is checked.

#include <array>

#include "app/model/state/timing_window_table.h"

namespace views {

class form1;

// The last view index a loop over the views may visit: WinLast, within 0..9 (-1 for none).
int LastView();

// True when view v lies within 0..LastView() and its Timing menu item is checked.
bool IsOpen(int v);

std::array<bool, state::kMaxViews> OpenViews();

// The window of open view v, or nullptr when v is not open or has no window.
form1* OpenWindow(int v);

} // namespace views
