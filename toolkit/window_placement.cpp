#include "toolkit/window_placement.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QVariant>
#include <QWindow>

namespace tk {

namespace {

// The frame position code last gave a window, and whether the window system has yet to report
// the window there (until it does, the window's own geometry still reads its old place).
constexpr const char* kPlacedProperty = "tkFramePlace";
constexpr const char* kPlacePendingProperty = "tkFramePlacePending";

// The window manager's frame around a top-level window: known once a window has been shown
// with one; until then a title bar and thin borders are assumed.
QMargins& KnownFrame() {
    static QMargins frame(4, 30, 4, 4);
    return frame;
}

// Where a top-level window's frame stands, or is about to stand when code has just placed it.
QPoint PlaceOf(const QWidget* window) {
    const std::optional<QPoint> placed = CodePlace(window);
    if (placed && (window->property(kPlacePendingProperty).toBool() || !window->isVisible())) {
        return *placed;
    }
    return window->isVisible() ? window->frameGeometry().topLeft() : window->pos();
}

// A free window placed where another shown free window of the program already stands moves
// down and right by a title bar's height until its spot is its own.
QPoint Cascaded(const QWidget* window, QPoint place, int step) {
    std::vector<QPoint> taken;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window && w->isVisible() && qobject_cast<const QMainWindow*>(w) != nullptr &&
            (w->windowFlags() & Qt::WindowType_Mask) == Qt::Window) {
            taken.push_back(PlaceOf(w));
        }
    }
    step = std::max(step, 1);
    while (std::find(taken.begin(), taken.end(), place) != taken.end()) {
        place += QPoint(step, step);
    }
    return place;
}

} // namespace

bool HasKnownFrame(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return window->isVisible() && outer != inner && outer.contains(inner);
}

QMargins FrameOf(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const bool offscreen = QGuiApplication::platformName() == "offscreen";
    if (HasKnownFrame(window)) {
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (!offscreen) {
            KnownFrame() = frame;
        }
        return frame;
    }
    return offscreen ? QMargins() : KnownFrame(); // offscreen: no window manager, no frame
}

std::optional<QPoint> CodePlace(const QWidget* window) {
    const QVariant placed = window->property(kPlacedProperty);
    return placed.isValid() ? std::optional<QPoint>(placed.toPoint()) : std::nullopt;
}

void PlaceReported(QWidget* window) {
    window->setProperty(kPlacePendingProperty, false);
}

QRect AvailableAreaFor(const QRect& frame, const QWidget* window) {
    QScreen* best = nullptr;
    int bestArea = -1;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->geometry().intersected(frame);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    if (bestArea <= 0 && window->screen() != nullptr) {
        best = window->screen();
    }
    return best != nullptr ? best->availableGeometry() : QRect();
}

void PlaceFrame(QMainWindow* window, QPoint place) {
    window->setProperty(kPlacedProperty, place);
    window->setProperty(kPlacePendingProperty, true);
    if (QGuiApplication::platformName() == "offscreen") {
        window->move(place); // no window manager: the window is its frame
        return;
    }
    window->winId();
    QWindow* handle = window->windowHandle();
    if (handle == nullptr) {
        window->move(place);
    } else if (!window->isVisible()) {
        // Showing a window hands the widget's own geometry to its native window where the two
        // differ, and the window manager then takes the place as the inner window's (the title
        // bar above it may land off the screen). Both are made to agree, the frame's place
        // given last.
        window->move(place);
        handle->resize(window->size());
        handle->setFramePosition(place);
    } else if (HasKnownFrame(window)) {
        // Framed: its frame is known, so the inner window is put where the frame leaves it (a
        // window mapped with its inner corner as its place keeps that rule for later moves).
        const QMargins frame = FrameOf(window);
        handle->setPosition(place + QPoint(frame.left(), frame.top()));
    } else {
        handle->setFramePosition(place);
    }
}

void KeepInsideScreen(QMainWindow* window, FormKind kind) {
    if (window->isMaximized() || window->isMinimized()) {
        return;
    }
    // The window's position is its frame's; its size the inner one.
    const QMargins margins = FrameOf(window);
    const QPoint place = PlaceOf(window);
    const QRect frame(place, window->size().grownBy(margins));
    const QRect area = AvailableAreaFor(frame, window);
    if (area.isEmpty()) {
        return;
    }
    // Right and bottom edges first, so that a window larger than the area keeps its title
    // bar and left edge on screen.
    QPoint inside = kind == FormKind::Free ? Cascaded(window, place, margins.top()) : place;
    inside.setX(std::max(area.left(), std::min(inside.x(), area.right() + 1 - frame.width())));
    inside.setY(std::max(area.top(), std::min(inside.y(), area.bottom() + 1 - frame.height())));
    if (inside != place) {
        PlaceFrame(window, inside);
    }
}


} // namespace tk
