// The raster drawing surface: a DeviceContext that writes pixels and lines straight into a
// 32-bit pixel buffer, its own or one it is handed (the program hands it a picture box's image
// memory). Pixels are stored as 0xFFRRGGBB, the layout of a 32-bit RGB image; colours arrive as
// ColorRef (0x00BBGGRR). Text goes to a TextSink: tests record it, the program draws it in the
// picture box's font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gdi.h"
#include "platform/platform_export.h"

namespace platform {

class TextSink {
  public:
    virtual ~TextSink() = default;
    virtual void Text(int x, int y, std::string_view text, ColorRef color) = 0;
};

// Converts a ColorRef to the stored pixel value and back.
inline constexpr uint32_t PixelFromColorRef(ColorRef c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline constexpr ColorRef ColorRefFromPixel(uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

class PLATFORM_API RasterDeviceContext final : public DeviceContext {
  public:
    // A surface with its own buffer, cleared to black.
    RasterDeviceContext(int width, int height);
    // A surface over `pixels`, `stridePixels` apart per row; the memory stays the caller's.
    RasterDeviceContext(uint32_t* pixels, int width, int height, int stridePixels);

    void SetPixel(int x, int y, ColorRef color) override;
    void SetPixelV(int x, int y, ColorRef color) override;
    void MoveToEx(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOutA(int x, int y, std::string_view text) override;
    void SetPen(ColorRef color, int width) override;
    void DrawColumnMarks(const ColumnMark* marks, size_t count, ColorRef dotColor) override;
    void DrawTraceColumns(const uint8_t* values, ptrdiff_t shift, int dotsFrom, int dotsEnd,
                          int joinsFrom, int joinsEnd, ColorRef dotColor) override;
    void DrawRangeColumns(const uint8_t* minima, const uint8_t* maxima, int count, int computed,
                          bool joins, ColorRef dotColor) override;
    void DrawLevelColumns(int x0, size_t count, const uint64_t* uniform, const uint64_t* high,
                          const LevelRows& rows, ColorRef dotColor) override;

    // Moves a surface over caller's memory to new memory (a resized image); pen, text colour,
    // sink and current position stay. A reference to the context stays valid.
    void Rebind(uint32_t* pixels, int width, int height, int stridePixels);

    void SetTextSink(TextSink* sink) { textSink_ = sink; }
    void SetTextColor(ColorRef color) { textColor_ = color; }

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel at (x, y) as a ColorRef; 0 outside the surface.
    ColorRef Pixel(int x, int y) const;
    // Fills the whole surface with one colour.
    void Clear(ColorRef color);

  private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t* Row(int y) const { return pixels_ + static_cast<ptrdiff_t>(y) * stride_; }
    void DrawSlantedLine(int x0, int y0, int x1, int y1);
    // Fills [left, right) x [top, bottom) in the pen, widened by the pen width, clipped.
    void StrokeRect(int64_t left, int64_t top, int64_t right, int64_t bottom);
    void FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t pixel);

    std::vector<uint32_t> own_;
    uint32_t* pixels_;
    int width_;
    int height_;
    int stride_;
    int curX_ = 0;
    int curY_ = 0;
    uint32_t penPixel_;
    int penWidth_ = 1;
    ColorRef textColor_ = 0;
    TextSink* textSink_ = nullptr;
};

} // namespace platform
