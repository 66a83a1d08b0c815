#include "app/routines/views/view_resize_redraw.h"

#include <algorithm>
#include <vector>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/views/form1.h"

namespace views {

namespace {

// While a routine holds the busy flag the redraw waits, and looks again after this long.
constexpr int kBusyRetryMs = 20;

struct ResizedViews {
    QTimer timer;
    std::vector<QPointer<QWidget>> windows; // the views that changed, while they exist
    int redrawsAtLastResize = 0;
};

void RedrawIfStillNeeded(ResizedViews& g) {
    std::erase_if(g.windows,
                  [](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); });
    if (g.windows.empty() || RedrawCount() != g.redrawsAtLastResize) {
        g.windows.clear(); // gone, hidden, or painted since they changed
        return;
    }
    if (state::Program().ui.BusyFlag != 0) {
        g.timer.start(kBusyRetryMs);
        return;
    }
    g.windows.clear();
    RefreshAllViews();
}

ResizedViews& Resized() {
    // Made with the first view that changes, after the application; kept for the process.
    static ResizedViews* resized = [] {
        auto* g = new ResizedViews;
        g->timer.setSingleShot(true);
        QObject::connect(&g->timer, &QTimer::timeout, [g] { RedrawIfStillNeeded(*g); });
        return g;
    }();
    return *resized;
}

} // namespace

void RedrawResizedView(form1& view) {
    ResizedViews& g = Resized();
    QWidget* window = view.Outer();
    if (std::find(g.windows.begin(), g.windows.end(), window) == g.windows.end()) {
        g.windows.emplace_back(window);
    }
    g.redrawsAtLastResize = RedrawCount();
    if (!g.timer.isActive()) {
        g.timer.start(0);
    }
}

} // namespace views
