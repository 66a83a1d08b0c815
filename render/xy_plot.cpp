// The XY plot and the fixed-width plotting primitives over 851 columns.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "render/api/drawing.h"
#include "render/sample_scan.h"

namespace outr5 {

namespace {

using platform::ColorRef;
using platform::DeviceContext;

constexpr int kXyPoints = 512;
constexpr int kXyCentre = 128;
// linedraw joins only values inside [kJoinLow, kJoinHigh), away from the screen edges.
constexpr int kJoinLow = 3;
constexpr int kJoinHigh = 253;

// Display lines of buffer2display.
constexpr int kAnalogLines = 4;
constexpr int kFirstLogicLine = 8;
constexpr int kSecondLogicLine = 16;
constexpr uint8_t kBitSet = 0;
constexpr uint8_t kBitClear = 12;
// The four-channel model codes, which also fill lines 2, 3 and 16..23.
constexpr std::array<uint8_t, 4> kFourChannelModels = {43, 29, 39, 35};

// The bytes buffer[offset + i] for i = 0 .. count - 1 that exist: [first, end) of i.
struct Span {
    int first;
    int end;
};

Span BufferSpan(int32_t offset, int count, int32_t length) {
    // Both ends lie within [0, count]: an offset far before the buffer gives an empty span.
    const int64_t first = std::min<int64_t>(std::max<int64_t>(0, -int64_t{offset}), count);
    const int64_t end = std::min<int64_t>(count, int64_t{length} - offset);
    return {static_cast<int>(first), static_cast<int>(std::max(end, first))};
}

int16_t Wrap16(int v) {
    return static_cast<int16_t>(v);
}

void SpreadBits(const uint8_t* row, int64_t from, int columns, uint8_t* lines) {
    for (int i = 0; i < columns; ++i) {
        const uint8_t byte = row[from + i];
        for (int b = 0; b < 8; ++b) {
            lines[b * kDisplayLineBytes + i] = ((byte >> b) & 1) != 0 ? kBitSet : kBitClear;
        }
    }
}

} // namespace

void DrawXY(DeviceContext* dc, const uint8_t* XySource, const DrawWork& work,
            const int32_t* VOffDex, ColorRef dotColor) noexcept {
    if (dc == nullptr || XySource == nullptr || VOffDex == nullptr) {
        return;
    }
    const int xTrace = XySource[0];
    const int yTrace = XySource[1];
    if (xTrace > kMaximaSlice || yTrace > kMaximaSlice) {
        return;
    }
    const uint8_t* xs = work.data() + kSliceBytes * xTrace;
    const uint8_t* ys = work.data() + kSliceBytes * yTrace;
    // 16-bit arithmetic: a position's low 16 bits, and the sums wrap as 16-bit numbers.
    const int16_t ox = Wrap16(VOffDex[xTrace]);
    const int16_t oy = Wrap16(VOffDex[yTrace]);
    int previousX = Wrap16(ox - xs[0] + kXyCentre);
    int previousY = Wrap16(ys[0] - oy + kXyCentre);
    for (int i = 0; i < kXyPoints; ++i) {
        const int x = Wrap16(ox - xs[i] + kXyCentre);
        const int y = Wrap16(ys[i] - oy + kXyCentre);
        dc->SetPixel(x, y, dotColor);
        dc->MoveToEx(previousX, previousY);
        dc->LineTo(x, y);
        previousX = x;
        previousY = y;
    }
}

void SetPixeltest(DeviceContext* dc, const uint8_t* buffer, int32_t offset, ColorRef color,
                  int32_t length) noexcept {
    if (dc == nullptr || buffer == nullptr) {
        return;
    }
    const Span span = BufferSpan(offset, kPrimitiveColumns, length);
    for (int x = span.first; x < span.end; ++x) {
        dc->SetPixel(x, buffer[int64_t{offset} + x], color);
    }
}

void linedraw(DeviceContext* dc, const uint8_t* buffer, int32_t offset, int32_t length) noexcept {
    if (dc == nullptr || buffer == nullptr) {
        return;
    }
    // Column x reads x and x + 1: one byte more than the columns.
    const Span span = BufferSpan(offset, kPrimitiveColumns + 1, length);
    for (int x = span.first; x + 1 < span.end; ++x) {
        const int v = buffer[int64_t{offset} + x];
        const int next = buffer[int64_t{offset} + x + 1];
        if (v >= kJoinLow && v < kJoinHigh && std::abs(v - next) > 1) {
            dc->MoveToEx(x + 1, v > next ? v : v + 1);
            dc->LineTo(x + 1, next);
        }
    }
}

void linedrawlogic(int32_t top, DeviceContext* dc, const uint8_t* buffer, int32_t offset,
                   int32_t length) noexcept {
    if (dc == nullptr || buffer == nullptr) {
        return;
    }
    const Span span = BufferSpan(offset, kPrimitiveColumns + 1, length);
    if (span.first != 0 || span.end < 1) {
        return; // the trace starts at the buffer's first byte or not at all
    }
    const auto at = [&](int i) { return top + buffer[int64_t{offset} + i]; };
    dc->MoveToEx(1, at(0));
    int last = at(0);
    for (int i = 0; i + 1 < span.end; ++i) {
        if (buffer[int64_t{offset} + i] != buffer[int64_t{offset} + i + 1]) {
            dc->LineTo(i + 1, at(i));
            dc->LineTo(i + 1, at(i + 1));
            last = at(i + 1);
        }
    }
    // The closing line runs to the column of the last byte read (851 for a whole buffer).
    dc->LineTo(std::max(1, span.end - 1), last);
}

void buffer2display(int32_t offset, uint8_t modelCode, const uint8_t* rowA1, const uint8_t* rowA2,
                    const uint8_t* rowA3, const uint8_t* rowA4, const uint8_t* logicRow0,
                    const uint8_t* logicRow1, DisplayLines& lines, const int32_t* startPosition,
                    int32_t rowLen) noexcept {
    if (startPosition == nullptr) {
        return;
    }
    const int64_t from = int64_t{*startPosition} + offset;
    if (from < 0) {
        return;
    }
    const int columns =
        static_cast<int>(std::clamp<int64_t>(int64_t{rowLen} - from, 0, kPrimitiveColumns));
    const bool fourChannels = std::find(kFourChannelModels.begin(), kFourChannelModels.end(),
                                        modelCode) != kFourChannelModels.end();
    const std::array<const uint8_t*, kAnalogLines> analog = {rowA1, rowA2, rowA3, rowA4};
    const int analogLines = fourChannels ? 4 : 2;
    for (int line = 0; line < analogLines; ++line) {
        if (analog[line] != nullptr) {
            std::copy_n(analog[line] + from, columns, lines.begin() + line * kDisplayLineBytes);
        }
    }
    if (logicRow0 != nullptr) {
        SpreadBits(logicRow0, from, columns, lines.data() + kFirstLogicLine * kDisplayLineBytes);
    }
    if (fourChannels && logicRow1 != nullptr) {
        SpreadBits(logicRow1, from, columns, lines.data() + kSecondLogicLine * kDisplayLineBytes);
    }
}

} // namespace outr5
