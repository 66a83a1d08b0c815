// The drawing surface the drawing library paints into: the few GDI primitives it uses.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// A colour as the system stores it: 0x00BBGGRR.
using ColorRef = uint32_t;

inline constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) |
           (static_cast<ColorRef>(b) << 16);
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
};

} // namespace platform
