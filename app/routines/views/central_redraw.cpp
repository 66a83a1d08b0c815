/*
 * Repaints the open views and spreads data slots and trigger cursors over them. The functions take
 * the current view from the shared WinIdx and the routing mode from the Timing menu's marks.
 * Routing only writes state and controls, so a redraw is a separate call to RefreshAllViews.
 */
#include "app/routines/views/central_redraw.h"

#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/parallel_paint.h"
#include "app/routines/tools/tool_menus.h"
#include "app/routines/views/view_overlays.h"
#include "app/views/form1.h"
#include "app/views/open_view_set.h"

namespace views {

namespace {
int redraws = 0;
} // namespace

void RefreshAllViews() {
    ++redraws;
    model::BusyScope busy(model::BusyScope::LowerAtEnd);
    // The current-view index is the loop variable: the painter works on WinIdx.
    PaintViewsSideBySide([] {
        model::ForEachOpenView([](int, form1&) { RefreshTimingWindow(); });
    });
    // Runs after the views are painted but still inside the busy scope.
    tools::RefreshXyPlot();
}

int RedrawCount() {
    return redraws;
}

// Closed views keep their slot and use up no turn. With winLast 2, autoSlot 0 and views 0 to 2
// open, the slots become 1, 2, 0; with view 1 closed, view 0 gets 1 and view 2 gets 2.
void RotateDataSlots(const std::array<bool, state::kMaxViews>& open, int winLast,
                     std::int32_t autoSlot, std::array<std::int32_t, 20>& dataSlot) {
    // Starting at -1 makes the first slot 0 when autoSlot is at or past the last one.
    std::int32_t running = autoSlot >= winLast ? -1 : autoSlot;
    for (int v = 0; v <= winLast && v < state::kMaxViews; ++v) {
        if (!open[static_cast<std::size_t>(v)]) {
            continue;
        }
        dataSlot[static_cast<std::size_t>(v)] = running + 1;
        ++running;
        if (running >= winLast) {
            running = -1;
        }
    }
}

void NextAutoDataSlot() {
    if (!mainwindow::MainWindow().data2timingbyauto.Checked()) {
        return;
    }
    state::ProgramState& p = state::Program();
    RotateDataSlots(OpenViews(), LastView(), p.data.AutoSlot, p.data.DataSlot);
}

void SyncTriggerCursorToViews() {
    model::BusyScope busy(model::BusyScope::LowerAtEnd);
    if (mainwindow::MainWindow().data2timing.Checked()) {
        return;
    }
    state::ProgramState& p = state::Program();
    const int v = p.views.WinIdx;
    form1* current = model::ViewWindow(v);
    if (current == nullptr || v >= state::kMaxViews) {
        return; // no current view to copy from
    }
    const bool delay = p.acquisition.tridelay != 0;
    const int item = delay ? state::kTrigDelay : state::kCursorT;
    // A pointer to member picks the bar once, so the loop below serves both modes.
    tk::ScrollBar form1::*bar = delay ? &form1::HScroll7 : &form1::HScroll6;
    // Position, bar value and caption are read before the loop, which also writes the current view
    // itself.
    const std::int32_t position = p.cursors.Cursor[static_cast<std::size_t>(v)][item];
    const std::int32_t value = (current->*bar).Value();
    const std::string caption = current->Label8.Caption();
    for (int i = 0; i <= LastView(); ++i) {
        form1* view = OpenWindow(i);
        if (view == nullptr) {
            continue;
        }
        p.cursors.Cursor[static_cast<std::size_t>(i)][item] = position;
        (view->*bar).SetValue(value);
        view->Label8.SetCaption(caption);
    }
}

} // namespace views
