// A scroll bar with the program's value rules.
//
// - `Change` runs whenever the value changes, by the user (arrow, page click, end of a thumb
//   drag) or by code, at once and nested in the code that set it; the handler already reads
//   the new value. Setting the value it already holds runs nothing.
// - `Scroll` runs while the thumb is dragged; during the drag `Value()` reads the thumb's
//   position, and the drag ends with one `Change` when the position differs from the value.
// - SetValue outside Min..Max is refused: the value stays, nothing runs, and it returns false so
//   that the caller applies its own error rule.
// - Min may be greater than Max: the bar then runs from Min at its left (top) end down to Max.
// - Setting Min or Max so that the value falls outside the new range moves the value to the
//   nearest bound and runs `Change`.
// Defaults: Min 0, Max 32767, SmallChange 1, LargeChange 1, Value 0.
#pragma once

#include <cstdint>

#include "toolkit/control.h"
#include "toolkit/event.h"

class QScrollBar;

namespace tk {

class ScrollBar : public Control {
  public:
    ScrollBar(Container& parent, Qt::Orientation orientation);

    int32_t Value() const { return dragging_ ? dragValue_ : value_; }
    // False, and nothing changed, when `v` lies outside Min..Max.
    bool SetValue(int32_t v);
    int32_t Min() const { return min_; }
    void SetMin(int32_t v);
    int32_t Max() const { return max_; }
    void SetMax(int32_t v);
    int32_t SmallChange() const { return small_; }
    void SetSmallChange(int32_t v);
    int32_t LargeChange() const { return large_; }
    void SetLargeChange(int32_t v);

    QScrollBar* Bar() const;

    Event<> Change;
    Event<> Scroll;

  private:
    bool InRange(int32_t v) const;
    int PositionOf(int32_t v) const;
    int32_t ValueAt(int position) const;
    void Sync();
    void ApplyRange();
    void CommitUserValue(int32_t v);

    int32_t value_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 32767;
    int32_t small_ = 1;
    int32_t large_ = 1;
    bool dragging_ = false;
    int32_t dragValue_ = 0;
};

} // namespace tk
