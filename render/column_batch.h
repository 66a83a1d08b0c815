// Collects a trace's per-column dots and strokes and hands them to the surface in batches,
// in drawing order, so that a column costs no call of its own.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/gdi.h"

namespace outr5 {

// Writes one mark with a single 16-byte store built in registers: four narrow stores a mark made
// the stores, not the pixels, the bound of a trace's batching.
inline void PutMark(platform::ColumnMark& m, int x, int y0, int y1, bool dot) {
    using Ints4 = int __attribute__((vector_size(16)));
    static_assert(sizeof(platform::ColumnMark) == sizeof(Ints4) &&
                  offsetof(platform::ColumnMark, dot) == 3 * sizeof(int));
    if constexpr (std::endian::native == std::endian::little) {
        // The dot flag's byte is the low byte of the fourth lane; the padding after it is zero.
        const Ints4 v = {x, y0, y1, dot ? 1 : 0};
        std::memcpy(&m, &v, sizeof v);
    } else {
        m.x = x;
        m.y0 = y0;
        m.y1 = y1;
        m.dot = dot;
    }
}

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
    // Either of them, chosen by `dot`.
    void Add(int x, int y0, int y1, bool dot) {
        if (count_ == marks_.size()) [[unlikely]] {
            Flush();
        }
        PutMark(marks_[count_++], x, y0, y1, dot);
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

    // Dots of i = 0 .. n - 1 (dots(i) gives column and row), counted in a local so that the
    // stores into the marks do not make the count be read back for every dot.
    template <typename Dots> void AddDots(size_t n, Dots dots) {
        AddRun(n, [&](size_t i, platform::ColumnMark& m) {
            const auto [x, y] = dots(i);
            PutMark(m, x, y, y, true);
        });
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
