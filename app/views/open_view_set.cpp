/*
 * Reads which views are open from WinLast and the Timing menu on each call and keeps no copy.
 */
#include "app/views/open_view_set.h"

#include <algorithm>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"

namespace views {

int LastView() {
    return std::clamp(state::Program().views.WinLast, -1, state::kMaxViews - 1);
}

bool IsOpen(int v) {
    // The range test comes first, so munTiming is never indexed outside 0..LastView().
    return v >= 0 && v <= LastView() && mainwindow::MainWindow().munTiming[v].Checked();
}

std::array<bool, state::kMaxViews> OpenViews() {
    std::array<bool, state::kMaxViews> open{};
    for (int v = 0; v < state::kMaxViews; ++v) {
        open[static_cast<std::size_t>(v)] = IsOpen(v);
    }
    return open;
}

form1* OpenWindow(int v) {
    return IsOpen(v) ? model::ViewWindow(v) : nullptr;
}

} // namespace views
