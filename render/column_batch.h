// Collects a trace's per-column dots and strokes and hands them to the surface in batches,
// in drawing order, so that a column costs no call of its own.
#pragma once

#include <algorithm>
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
    void Dot(int x, int y) { Add(x, y, y, true); }
    // MoveToEx(x, from) and LineTo(x, to) in the pen.
    void Stroke(int x, int from, int to) { Add(x, from, to, false); }
    // Either of them, chosen by `dot`. The fields are stored one by one: a whole mark built
    // elsewhere and copied in would be read back before its parts had reached memory.
    void Add(int x, int y0, int y1, bool dot) {
        if (count_ == marks_.size()) [[unlikely]] {
            Flush();
        }
        platform::ColumnMark& m = marks_[count_++];
        m.x = x;
        m.y0 = y0;
        m.y1 = y1;
        m.dot = dot;
    }

    // Adds n marks in order, write(i, mark) filling the i-th: a long run of columns costs no
    // check of the room left per mark.
    template <typename Write> void AddRun(size_t n, Write write) {
        for (size_t i = 0; i < n;) {
            if (count_ == marks_.size()) {
                Flush();
            }
            const size_t room = std::min(n - i, marks_.size() - count_);
            platform::ColumnMark* marks = marks_.data() + count_;
            for (size_t k = 0; k < room; ++k) {
                write(i + k, marks[k]);
            }
            count_ += room;
            i += room;
        }
    }

    // Strokes of columns i = 0 .. n - 1 (joins(i) gives column, from and to), leaving out those
    // of no length, which light nothing, but the last, which leaves the pen where it ends. Stored
    // whole and kept or not by the count, without a branch: a zoomed-in trace's flat stretches
    // come and go with the signal.
    template <typename Joins> void AddJoins(size_t n, Joins joins) {
        size_t count = count_;
        for (size_t i = 0; i < n; ++i) {
            if (count == marks_.size()) [[unlikely]] {
                count_ = count;
                Flush();
                count = 0;
            }
            const auto [x, from, to] = joins(i);
            platform::ColumnMark& m = marks_[count];
            m.x = x;
            m.y0 = from;
            m.y1 = to;
            m.dot = false;
            count += static_cast<size_t>((from != to) | (i + 1 == n));
        }
        count_ = count;
    }

    void Flush() {
        if (count_ > 0) {
            dc_.DrawColumnMarks(marks_.data(), count_, dotColor_);
            count_ = 0;
        }
    }

  private:
    // Enough for a few hundred columns a call; the batch lives on the caller's stack.
    static constexpr size_t kCapacity = 1024;

    platform::DeviceContext& dc_;
    platform::ColorRef dotColor_;
    std::array<platform::ColumnMark, kCapacity> marks_;
    size_t count_ = 0;
};

} // namespace outr5
