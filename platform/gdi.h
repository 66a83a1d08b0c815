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
