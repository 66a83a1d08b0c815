// Collects the graticule's dots and hands them to the surface in batches, in drawing order, so
// that a dot costs no call of its own; a channel track's columns as two bits each.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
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

// What a zoomed-out channel track shows in a column: a dot at its level where the column's
// samples are uniform, else a stroke over the track's height (`high` then unused).
struct ColumnLevel {
    bool uniform;
    bool high;
};

// The columns 0 .. kColumns - 1 of a channel track as bits, 64 a word, handed to the surface
// in one call (DrawLevelColumns): a column costs two bits, not a mark.
template <size_t kColumns> class LevelColumns {
  public:
    // Columns 0 .. count - 1 (count <= kColumns), none set: only their words are cleared.
    explicit LevelColumns(int64_t count) : count_(count) {
        const auto words = static_cast<size_t>((count + 63) / 64);
        std::fill_n(uniform_.begin(), words, 0);
        std::fill_n(high_.begin(), words, 0);
    }

    // Sets the columns from .. end - 1, none of them set before, column x to levelOf(x); the
    // bits of a word are gathered in registers and stored once.
    template <typename LevelOf> void Set(int64_t from, int64_t end, LevelOf levelOf) {
        for (int64_t x = from; x < end;) {
            const int64_t wordEnd = std::min(end, (x | 63) + 1);
            const auto w = static_cast<size_t>(x >> 6);
            uint64_t uniform = 0;
            uint64_t high = 0;
            for (; x < wordEnd; ++x) {
                const ColumnLevel c = levelOf(x);
                uniform |= uint64_t{c.uniform} << (x & 63);
                high |= uint64_t{c.high} << (x & 63);
            }
            uniform_[w] |= uniform;
            high_[w] |= high;
        }
    }

    // Sets the n <= 64 columns from x on (x + n <= kColumns, none of them set before): column
    // x + i uniform where bit i of `uniform` is set, high where bit i of `high` is; the bits from
    // n up are clear.
    void SetBits(int64_t x, int n, uint64_t uniform, uint64_t high) {
        const auto w = static_cast<size_t>(x >> 6);
        const int offset = static_cast<int>(x & 63);
        uniform_[w] |= uniform << offset;
        high_[w] |= high << offset;
        if (offset + n > 64) {
            uniform_[w + 1] |= uniform >> (64 - offset);
            high_[w + 1] |= high >> (64 - offset);
        }
    }

    // Draws the columns at surface columns 0 .. count - 1.
    void Draw(platform::DeviceContext& dc, const platform::LevelRows& rows,
              platform::ColorRef dotColor) const {
        dc.DrawLevelColumns(0, static_cast<size_t>(count_), uniform_.data(), high_.data(), rows,
                            dotColor);
    }

  private:
    int64_t count_;
    std::array<uint64_t, (kColumns + 63) / 64> uniform_;
    std::array<uint64_t, (kColumns + 63) / 64> high_;
};

} // namespace outr5
