// The drawing surface the drawing library paints into: the few GDI primitives it uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// A colour as the system stores it: 0x00BBGGRR.
using ColorRef = uint32_t;

inline constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) |
           (static_cast<ColorRef>(b) << 16);
}

// One step of a batched column drawing (DeviceContext::DrawColumnMarks): a dot at (x, y0), or a
// stroke from (x, y0) toward (x, y1).
struct ColumnMark {
    int x;
    int y0;
    int y1;
    bool dot;
};

// The rows of a channel track zoomed out (DeviceContext::DrawLevelColumns): a uniform column's
// dot on its level's row, any other column a stroke from strokeFrom toward strokeTo.
struct LevelRows {
    int high;
    int low;
    int strokeFrom;
    int strokeTo;
};

// Bit i of a run of column bits: bit i % 64 of word i / 64.
inline bool ColumnBit(const uint64_t* words, size_t i) {
    return ((words[i / 64] >> (i % 64)) & 1) != 0;
}

class DeviceContext {
  public:
    virtual ~DeviceContext() = default;

    virtual void SetPixel(int x, int y, ColorRef color) = 0;
    virtual void SetPixelV(int x, int y, ColorRef color) = 0;
    // Sets the current position.
    virtual void MoveToEx(int x, int y) = 0;
    // Draws from the current position to (x, y) in the current pen, leaving out the end point as
    // GDI does, and makes (x, y) the current position.
    virtual void LineTo(int x, int y) = 0;
    // Writes text with its top left corner at (x, y).
    virtual void TextOutA(int x, int y, std::string_view text) = 0;
    // The pen that LineTo draws with; a width below 1 draws as 1.
    virtual void SetPen(ColorRef color, int width) = 0;

    // A batch of the per-column work of a trace, in order: each dot is SetPixelV(x, y0,
    // dotColor), each stroke MoveToEx(x, y0) then LineTo(x, y1). The pixels and the final
    // current position are exactly those of these calls; a surface that writes memory directly
    // overrides this to save the calls, which at a thousand columns per trace cost more than
    // the pixels.
    virtual void DrawColumnMarks(const ColumnMark* marks, size_t count, ColorRef dotColor) {
        for (size_t i = 0; i < count; ++i) {
            const ColumnMark& m = marks[i];
            if (m.dot) {
                SetPixelV(m.x, m.y0, dotColor);
            } else {
                MoveToEx(m.x, m.y0);
                LineTo(m.x, m.y1);
            }
        }
    }

    // A channel track zoomed out, columns x0 .. x0 + count - 1 in order (all of them within the
    // int range): column x0 + i, where bit i of `uniform` is set, is SetPixelV(x, rows.high or,
    // where bit i of `high` is clear, rows.low, dotColor), any other MoveToEx(x, rows.strokeFrom)
    // and LineTo(x, rows.strokeTo). The pixels and the final current position are exactly those
    // of these calls. A surface that writes memory directly overrides this: it stores the track a
    // row at a time, where a column at a time its quiet and busy stretches cost a mark each.
    virtual void DrawLevelColumns(int x0, size_t count, const uint64_t* uniform,
                                  const uint64_t* high, const LevelRows& rows, ColorRef dotColor) {
        for (size_t i = 0; i < count; ++i) {
            const int x = x0 + static_cast<int>(i);
            if (ColumnBit(uniform, i)) {
                SetPixelV(x, ColumnBit(high, i) ? rows.high : rows.low, dotColor);
            } else {
                MoveToEx(x, rows.strokeFrom);
                LineTo(x, rows.strokeTo);
            }
        }
    }

    // A zoomed-out trace, column x spanning minima[x] .. maxima[x] for 0 <= x < count, the
    // column after it spanning minima[x + 1] .. maxima[x + 1] where x + 1 < computed (else its
    // own span). Each column is, in order: where its span is one row, the dot SetPixelV(x, start,
    // dotColor); the stroke MoveToEx(x, start), LineTo(x, end), from the maximum to the minimum,
    // or from the minimum to the maximum where the next column lies wholly below (its minimum
    // above this maximum); with `joins`, where the next column lies wholly above or below, the
    // join MoveToEx(x, end), LineTo(x, one row short of the next column's nearest end). The
    // pixels and the final current position are exactly those of these calls. A surface that
    // writes memory directly overrides this: a column is one run of the pen and a dot.
    virtual void DrawRangeColumns(const uint8_t* minima, const uint8_t* maxima, int count,
                                  int computed, bool joins, ColorRef dotColor) {
        for (int x = 0; x < count; ++x) {
            const int mn = minima[x];
            const int mx = maxima[x];
            const bool hasNext = x + 1 < computed;
            const int nextMn = hasNext ? minima[x + 1] : mn;
            const int nextMx = hasNext ? maxima[x + 1] : mx;
            const bool nextBelow = mn <= nextMx && mx < nextMn;
            const int start = nextBelow ? mn : mx;
            const int end = nextBelow ? mx : mn;
            if (mn == mx) {
                SetPixelV(x, start, dotColor);
            }
            MoveToEx(x, start);
            LineTo(x, end);
            if (joins && (mn > nextMx || nextBelow)) {
                MoveToEx(x, end);
                LineTo(x, nextBelow ? nextMn + 1 : nextMx - 1);
            }
        }
    }

    // A zoomed-in trace, column x showing values[x + shift]: the dots SetPixelV(x, shown,
    // dotColor) for dotsFrom <= x < dotsEnd, then the joins MoveToEx(x, previous column's shown)
    // and LineTo(x, shown) for joinsFrom <= x < joinsEnd. The pixels and the final current
    // position are exactly those of these calls, and values is read only where they read it. A
    // surface that writes memory directly overrides this: a column's dot and short join cost it
    // less than describing them would.
    virtual void DrawTraceColumns(const uint8_t* values, ptrdiff_t shift, int dotsFrom, int dotsEnd,
                                  int joinsFrom, int joinsEnd, ColorRef dotColor) {
        for (int x = dotsFrom; x < dotsEnd; ++x) {
            SetPixelV(x, values[x + shift], dotColor);
        }
        for (int x = joinsFrom; x < joinsEnd; ++x) {
            MoveToEx(x, values[x - 1 + shift]);
            LineTo(x, values[x + shift]);
        }
    }
};

} // namespace platform
