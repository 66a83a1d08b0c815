#pragma once
// The loop of every routine that works on all open timing views.

#include <functional>

namespace views {
class form1;
}

namespace model {

// Runs `f` for each view 0..WinLast whose Timing menu item is checked and whose window exists,
// with WinIdx set to that view, and restores WinIdx afterwards.
void ForEachOpenView(const std::function<void(int v, views::form1& view)>& f);

// The window of view v, or nullptr when the index is outside the table or the view has none.
views::form1* ViewWindow(int v);

} // namespace model
