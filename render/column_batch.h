// Collects a trace's per-column dots and strokes and hands them to the surface in batches,
// in drawing order, so that a column costs no call of its own.
#pragma once

#include <array>
#include <cstddef>

#include "platform/gdi.h"

namespace outr5 {

class ColumnBatch {
  public:
    ColumnBatch(platform::DeviceContext& dc, platform::ColorRef dotColor)
        : dc_(dc), dotColor_(dotColor) {}
    ColumnBatch(const ColumnBatch&) = delete;
    ColumnBatch& operator=(const ColumnBatch&) = delete;
    ~ColumnBatch() { Flush(); }

    // SetPixelV(x, y, dot colour).
    void Dot(int x, int y) { Add({x, y, y, true}); }
    // MoveToEx(x, from) and LineTo(x, to) in the pen.
    void Stroke(int x, int from, int to) { Add({x, from, to, false}); }

    void Flush() {
        if (count_ > 0) {
            dc_.DrawColumnMarks(marks_.data(), count_, dotColor_);
            count_ = 0;
        }
    }

  private:
    void Add(const platform::ColumnMark& mark) {
        if (count_ == marks_.size()) {
            Flush();
        }
        marks_[count_++] = mark;
    }

    // Enough for a few hundred columns a call; the batch lives on the caller's stack.
    static constexpr size_t kCapacity = 1024;

    platform::DeviceContext& dc_;
    platform::ColorRef dotColor_;
    std::array<platform::ColumnMark, kCapacity> marks_;
    size_t count_ = 0;
};

} // namespace outr5
