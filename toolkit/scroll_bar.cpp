#include "toolkit/scroll_bar.h"

#include <algorithm>
#include <climits>

#include <QScrollBar>
#include <QSignalBlocker>

namespace tk {

ScrollBar::ScrollBar(Container& parent, Qt::Orientation orientation)
    : Control(parent, new QScrollBar(orientation), kSysButtonText, kSysButtonFace) {
    // A click takes the keyboard, so the arrow keys move the bar the user works with, not
    // the list that had the focus before.
    Widget()->setFocusPolicy(Qt::StrongFocus);
    QScrollBar* bar = Bar();
    // Without tracking a thumb drag reports positions through sliderMoved and commits the value
    // once, at the release.
    bar->setTracking(false);
    Sync();
    QObject::connect(bar, &QScrollBar::valueChanged, bar,
                     [this](int position) { CommitUserValue(ValueAt(position)); });
    QObject::connect(bar, &QScrollBar::sliderMoved, bar, [this](int position) {
        dragging_ = true;
        dragValue_ = ValueAt(position);
        Scroll();
    });
    QObject::connect(bar, &QScrollBar::sliderReleased, bar, [this] { dragging_ = false; });
}

QScrollBar* ScrollBar::Bar() const {
    return static_cast<QScrollBar*>(Widget());
}

bool ScrollBar::InRange(int32_t v) const {
    return v >= std::min(min_, max_) && v <= std::max(min_, max_);
}

// The widget runs 0..|Max - Min| from the Min end; a span beyond int is held at INT_MAX.
int ScrollBar::PositionOf(int32_t v) const {
    const int64_t d = static_cast<int64_t>(v) - min_;
    return static_cast<int>(std::min<int64_t>(d < 0 ? -d : d, INT_MAX));
}

int32_t ScrollBar::ValueAt(int position) const {
    const int64_t v = min_ <= max_ ? static_cast<int64_t>(min_) + position
                                   : static_cast<int64_t>(min_) - position;
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::min(min_, max_), std::max(min_, max_)));
}

void ScrollBar::Sync() {
    QScrollBar* bar = Bar();
    const QSignalBlocker block(bar);
    const int64_t span = static_cast<int64_t>(max_) - min_;
    bar->setRange(0, static_cast<int>(std::min<int64_t>(span < 0 ? -span : span, INT_MAX)));
    bar->setSingleStep(small_);
    bar->setPageStep(large_);
    bar->setValue(PositionOf(value_));
}

bool ScrollBar::SetValue(int32_t v) {
    if (!InRange(v)) {
        return false;
    }
    if (v != value_) {
        value_ = v;
        Sync();
        Change();
    }
    return true;
}

void ScrollBar::ApplyRange() {
    const int32_t held = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    const bool moved = held != value_;
    value_ = held;
    Sync();
    if (moved) {
        Change();
    }
}

void ScrollBar::SetMin(int32_t v) {
    min_ = v;
    ApplyRange();
}

void ScrollBar::SetMax(int32_t v) {
    max_ = v;
    ApplyRange();
}

void ScrollBar::SetSmallChange(int32_t v) {
    small_ = std::max(1, v);
    Sync();
}

void ScrollBar::SetLargeChange(int32_t v) {
    large_ = std::max(1, v);
    Sync();
}

void ScrollBar::CommitUserValue(int32_t v) {
    if (v != value_) {
        value_ = v;
        Change();
    }
}

} // namespace tk
