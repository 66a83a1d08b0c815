#include "tests/app/layout/window_settle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWindow>

#include <map>
#include <optional>

#include "tests/app/layout/layout_check.h"

namespace layout_test {

namespace {

// How often, and how long at most, the shown windows are looked at until they settle.
constexpr int kSettlePollMs = 50;
constexpr int kSettleLimitMs = 5000;
// Looks in a row that must find every window where it was to call them settled.
constexpr int kSteadyLooks = 4;

// Where each shown window stands, frame included; empty while one is not yet exposed or its
// frame is not known.
std::map<QWidget*, QRect> FramesIfAllFramed() {
    std::map<QWidget*, QRect> frames;
    for (QWidget* w : ShownWindows()) {
        const QWindow* handle = w->windowHandle();
        const std::optional<QRect> frame = SeenFrame(w);
        if (handle == nullptr || !handle->isExposed() || !frame) {
            return {};
        }
        frames[w] = *frame;
    }
    return frames;
}

} // namespace

std::set<QWidget*> ShownWindows() {
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow()) {
            shown.insert(w);
        }
    }
    return shown;
}

void LetWindowsSettle() {
    QApplication::processEvents();
    if (QGuiApplication::platformName() == "offscreen") {
        return;
    }
    std::map<QWidget*, QRect> last;
    int steady = 0;
    for (QDeadlineTimer limit(kSettleLimitMs); steady < kSteadyLooks && !limit.hasExpired();) {
        QTest::qWait(kSettlePollMs);
        const std::map<QWidget*, QRect> now = FramesIfAllFramed();
        steady = !now.empty() && now == last ? steady + 1 : 0;
        last = now;
    }
    QApplication::processEvents();
}

} // namespace layout_test
