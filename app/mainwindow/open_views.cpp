/*
 * Runs a callback on each view that has a window and a checked Timing item, and looks up a view's
 * window by number.
 */
#include "app/mainwindow/open_views.h"

#include <algorithm>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"

namespace model {

void ForEachOpenView(const std::function<void(int v, views::form1& view)>& f) {
    state::TimingWindowTable& t = state::Program().views;
    const int saved = t.WinIdx;
    const int last = std::min(t.WinLast, mainwindow::kTimingItems - 1);
    for (int v = 0; v <= last; ++v) {
        views::form1* view = ViewWindow(v);
        if (view != nullptr && mainwindow::MainWindow().munTiming[v].Checked()) {
            // Makes the view current while the callback runs; the earlier index returns after the
            // loop.
            t.WinIdx = v;
            f(v, *view);
        }
    }
    t.WinIdx = saved;
}

views::form1* ViewWindow(int v) {
    const auto& wins = state::Program().views.Wins;
    if (v < 0 || v >= static_cast<int>(wins.size())) {
        return nullptr;
    }
    return wins[static_cast<std::size_t>(v)];
}

} // namespace model
