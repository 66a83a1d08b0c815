#include "platform/raster_dc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr uint32_t kBlackPixel = PixelFromColorRef(0);

// How many minor-axis steps a GDI line has taken after `k` major-axis steps of `major`, with
// `minor` minor steps over the whole line: k * minor / major rounded to the nearest integer.
// At an exact half the minor coordinate goes to the smaller value, whichever way the line runs
// (`roundUp` is set when the minor coordinate decreases), so that a line drawn from A to B and one
// drawn from B to A light the same pixels.
// The product is taken in 128 bits: both factors can reach 2^32 for lines between far-off points.
int64_t MinorSteps(int64_t k, int64_t major, int64_t minor, bool roundUp) {
    const __int128 twice = static_cast<__int128>(2 * k) * minor;
    return static_cast<int64_t>((twice + major - 1 + (roundUp ? 1 : 0)) / (2 * major));
}

// Four pixels in one register: the compiler's vector type (what a plain loop gets only from the
// vectorizer, which this build's level leaves off).
using Pixels4 = uint32_t __attribute__((vector_size(16)));

// Stores `pixel` into p[0 .. n): four pixels a store, then the rest.
void FillPixels(uint32_t* p, ptrdiff_t n, uint32_t pixel) {
    const Pixels4 four = {pixel, pixel, pixel, pixel};
    ptrdiff_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::memcpy(p + i, &four, sizeof four);
    }
    for (; i < n; ++i) {
        p[i] = pixel;
    }
}

// Stores `pixel` into `rows` pixels down a column from p, `stride` apart: a one-pixel vertical run.
void FillColumn(uint32_t* p, ptrdiff_t stride, int64_t rows, uint32_t pixel) {
    for (int64_t y = 0; y < rows; ++y, p += stride) {
        *p = pixel;
    }
}

// The one-pixel pen's stores down a trace's columns, with the surface's geometry in locals: the
// pixel stores could alias the members, which would then be read again for every column. Rows
// are never above the surface: they are bytes, and runs between them.
struct ColumnStores {
    uint32_t* pixels;
    ptrdiff_t stride;
    int height;
    uint32_t dot;
    uint32_t pen;

    // The dot at row y of column x, where y is a row of the surface (-1: none).
    void Dot(int x, int y) const {
        if (static_cast<unsigned>(y) < static_cast<unsigned>(height)) {
            pixels[y * stride + x] = dot;
        }
    }
    // The pen down rows [top, bottom) of column x, cut at the surface's bottom.
    void Run(int x, int top, int bottom) const {
        bottom = std::min(bottom, height);
        if (top < bottom) {
            FillColumn(pixels + top * stride + x, stride, bottom - top, pen);
        }
    }
};

// Lane k of entry n is all ones where bit k of n is set: four columns' bits as a lane mask.
struct alignas(16) LaneMask {
    uint32_t lanes[4];
};
constexpr std::array<LaneMask, 16> kNibbleLanes = [] {
    std::array<LaneMask, 16> masks{};
    for (uint32_t n = 0; n < 16; ++n) {
        for (uint32_t k = 0; k < 4; ++k) {
            masks[n].lanes[k] = ((n >> k) & 1) != 0 ? ~0u : 0u;
        }
    }
    return masks;
}();

Pixels4 NibbleLanes(uint64_t n) {
    Pixels4 v;
    std::memcpy(&v, &kNibbleLanes[n], sizeof v);
    return v;
}

// The runs of set bits in a word of column bits, lowest first: at most 32 in 64 bits.
struct BitRuns {
    int count = 0;
    std::array<uint8_t, 32> start;
    std::array<uint8_t, 32> length;
};

// Collects the runs of `bits` into `runs`; false, the runs unfinished, once there are more than
// `most` of them.
bool CollectRuns(uint64_t bits, int most, BitRuns& runs) {
    runs.count = 0;
    while (bits != 0) {
        if (runs.count == most) {
            return false;
        }
        const int a = std::countr_zero(bits);
        runs.start[static_cast<size_t>(runs.count)] = static_cast<uint8_t>(a);
        runs.length[static_cast<size_t>(runs.count)] =
            static_cast<uint8_t>(std::countr_one(bits >> a));
        ++runs.count;
        // Adding the run's lowest bit carries through the run and clears it (to zero at the top).
        bits &= bits + (bits & (~bits + 1));
    }
    return true;
}

// A word with more runs than this is stored as blended groups of four columns, every row the same
// sixteen stores, rather than run by run.
constexpr int kFewRuns = 12;

// Stores `pixel` into the columns of the set bits of `bits` (bit b: column at + b, all of them on
// the surface) on `rows` rows from `row` down, `stride` apart; the other pixels stay. Runs of
// columns one store each, a lone column straight down; a word of many short runs (a busy track)
// blended four columns a store, without a branch on each that would mispredict, where all its
// 64 columns lie on the surface (`whole`).
void StoreColumnBits(uint32_t* row, int64_t at, ptrdiff_t stride, int64_t rows, uint64_t bits,
                     bool whole, uint32_t pixel) {
    BitRuns runs;
    if (CollectRuns(bits, whole ? kFewRuns : 32, runs)) {
        for (int r = 0; r < runs.count; ++r) {
            uint32_t* p = row + (at + runs.start[static_cast<size_t>(r)]);
            const int n = runs.length[static_cast<size_t>(r)];
            if (n == 1) {
                FillColumn(p, stride, rows, pixel);
                continue;
            }
            for (int64_t y = 0; y < rows; ++y, p += stride) {
                FillPixels(p, n, pixel);
            }
        }
        return;
    }
    // The groups' masks are the same on every row: taken once.
    const Pixels4 pixels = {pixel, pixel, pixel, pixel};
    std::array<Pixels4, 16> keep;
    std::array<Pixels4, 16> put;
    for (size_t g = 0; g < keep.size(); ++g) {
        const Pixels4 m = NibbleLanes((bits >> (4 * g)) & 15);
        keep[g] = ~m;
        put[g] = pixels & m;
    }
    uint32_t* p = row + at;
    for (int64_t y = 0; y < rows; ++y, p += stride) {
        for (size_t g = 0; g < keep.size(); ++g) {
            Pixels4 v;
            std::memcpy(&v, p + 4 * g, sizeof v);
            v = (v & keep[g]) | put[g];
            std::memcpy(p + 4 * g, &v, sizeof v);
        }
    }
}

} // namespace

RasterDeviceContext::RasterDeviceContext(int width, int height)
    : pixels_(nullptr), width_(std::max(width, 0)), height_(std::max(height, 0)), stride_(width_),
      penPixel_(kBlackPixel) {
    own_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kBlackPixel);
    pixels_ = own_.data();
}

RasterDeviceContext::RasterDeviceContext(uint32_t* pixels, int width, int height, int stridePixels)
    : pixels_(nullptr), width_(0), height_(0), stride_(0), penPixel_(kBlackPixel) {
    Rebind(pixels, width, height, stridePixels);
}

void RasterDeviceContext::Rebind(uint32_t* pixels, int width, int height, int stridePixels) {
    own_.clear();
    pixels_ = pixels;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = stridePixels;
    // A surface without memory, or rows that would overlap, draws nothing.
    if (pixels_ == nullptr || stride_ < width_) {
        width_ = 0;
        height_ = 0;
    }
}

void RasterDeviceContext::SetPixel(int x, int y, ColorRef color) {
    if (Inside(x, y)) {
        Row(y)[x] = PixelFromColorRef(color);
    }
}

void RasterDeviceContext::SetPixelV(int x, int y, ColorRef color) {
    SetPixel(x, y, color);
}

void RasterDeviceContext::MoveToEx(int x, int y) {
    curX_ = x;
    curY_ = y;
}

void RasterDeviceContext::LineTo(int x, int y) {
    const int x0 = curX_;
    const int y0 = curY_;
    curX_ = x;
    curY_ = y;
    // Horizontal and vertical lines, nearly all the library draws, fill their run at once; in
    // the one-pixel pen, a channel track's steps and runs, straight into the pixels.
    if (penWidth_ == 1 && (x0 == x || y0 == y)) {
        const bool vertical = x0 == x;
        const int64_t from = vertical ? y0 : x0;
        const int64_t to = vertical ? y : x;
        // The end point is left out: the run is [from, to) or (to, from].
        const int64_t first = from <= to ? from : to + 1;
        const int64_t end = from <= to ? to : from + 1;
        const int64_t across = vertical ? x : y;
        if (across < 0 || across >= (vertical ? width_ : height_)) {
            return;
        }
        const int64_t lo = std::max<int64_t>(first, 0);
        const int64_t hi = std::min<int64_t>(end, vertical ? height_ : width_);
        if (lo >= hi) {
            return;
        }
        if (vertical) {
            FillColumn(Row(static_cast<int>(lo)) + x, stride_, hi - lo, penPixel_);
        } else {
            FillPixels(Row(y) + lo, hi - lo, penPixel_);
        }
        return;
    }
    if (x0 == x) {
        if (y0 < y) {
            StrokeRect(x, y0, int64_t{x} + 1, y);
        } else if (y0 > y) {
            StrokeRect(x, int64_t{y} + 1, int64_t{x} + 1, int64_t{y0} + 1);
        }
    } else if (y0 == y) {
        if (x0 < x) {
            StrokeRect(x0, y, x, int64_t{y} + 1);
        } else {
            StrokeRect(int64_t{x} + 1, y, int64_t{x0} + 1, int64_t{y} + 1);
        }
    } else {
        DrawSlantedLine(x0, y0, x, y);
    }
}

void RasterDeviceContext::DrawSlantedLine(int x0, int y0, int x1, int y1) {
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int64_t majorStart = xMajor ? x0 : y0;
    const int64_t minorStart = xMajor ? y0 : x0;
    const int64_t majorInc = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t minorInc = (xMajor ? dy : dx) > 0 ? 1 : -1;
    const bool roundUp = minorInc < 0;

    // Only the steps whose major coordinate can touch the surface (pen included) are walked, so
    // a line reaching far outside costs no more than one across the surface.
    const int64_t reach = penWidth_;
    const int64_t limit = (xMajor ? width_ : height_) + reach;
    int64_t kFirst = 0;
    int64_t kEnd = major; // the end point is left out
    if (majorInc > 0) {
        kFirst = std::max(kFirst, -reach - majorStart);
        kEnd = std::min(kEnd, limit - majorStart);
    } else {
        kFirst = std::max(kFirst, majorStart - limit);
        kEnd = std::min(kEnd, majorStart + reach + 1);
    }
    for (int64_t k = kFirst; k < kEnd; ++k) {
        const int64_t a = majorStart + k * majorInc;
        const int64_t b = minorStart + MinorSteps(k, major, minor, roundUp) * minorInc;
        if (xMajor) {
            StrokeRect(a, b, a + 1, b + 1);
        } else {
            StrokeRect(b, a, b + 1, a + 1);
        }
    }
}

void RasterDeviceContext::StrokeRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    // A pen wider than one pixel widens the stroke around its centre line.
    const int64_t before = (penWidth_ - 1) / 2;
    const int64_t after = penWidth_ - 1 - before;
    FillClipped(left - before, top - before, right + after, bottom + after, penPixel_);
}

void RasterDeviceContext::FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom,
                                      uint32_t pixel) {
    const int l = static_cast<int>(std::max<int64_t>(left, 0));
    const int t = static_cast<int>(std::max<int64_t>(top, 0));
    const int r = static_cast<int>(std::min<int64_t>(right, width_));
    const int b = static_cast<int>(std::min<int64_t>(bottom, height_));
    if (l >= r || t >= b) {
        return;
    }
    if (r - l == 1) {
        // A vertical run, the commonest stroke of a trace: one store per row.
        FillColumn(Row(t) + l, stride_, b - t, pixel);
        return;
    }
    // The first row is filled, the others copied from it (the copy is the faster store).
    FillPixels(Row(t) + l, r - l, pixel);
    for (int y = t + 1; y < b; ++y) {
        std::memcpy(Row(y) + l, Row(t) + l, static_cast<size_t>(r - l) * sizeof(uint32_t));
    }
}

void RasterDeviceContext::DrawColumnMarks(const ColumnMark* marks, size_t count,
                                          ColorRef dotColor) {
    const uint32_t dotPixel = PixelFromColorRef(dotColor);
    // The surface's geometry in locals: the pixel stores could alias the members, which would
    // then be read again for every mark.
    uint32_t* const pixels = pixels_;
    const ptrdiff_t stride = stride_;
    const int64_t width = width_;
    const int64_t height = height_;
    const uint32_t penPixel = penPixel_;
    const ColumnMark* lastStroke = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const ColumnMark& m = marks[i];
        if (m.dot) {
            // Dots on one row in the columns that follow (a quiet stretch of a channel track)
            // are one run, stored at once.
            size_t last = i;
            while (last + 1 < count && int64_t{marks[last + 1].x} - marks[last].x == 1 &&
                   marks[last + 1].y0 == m.y0 && marks[last + 1].dot) {
                ++last;
            }
            if (static_cast<uint64_t>(m.y0) < static_cast<uint64_t>(height)) {
                const int64_t left = std::max<int64_t>(m.x, 0);
                const int64_t right = std::min<int64_t>(int64_t{marks[last].x} + 1, width);
                uint32_t* row = pixels + m.y0 * stride;
                if (right - left == 1) {
                    row[left] = dotPixel;
                } else if (left < right) {
                    FillPixels(row + left, right - left, dotPixel);
                }
            }
            i = last;
            continue;
        }
        if (penWidth_ != 1) {
            // A wide pen widens the stroke sideways: the general line code does that.
            curX_ = m.x;
            curY_ = m.y0;
            LineTo(m.x, m.y1);
            continue;
        }
        // The one-pixel pen, what traces are drawn with: the vertical run LineTo would fill (end
        // point left out, so empty for a stroke of no length), clipped here and stored straight
        // down the column. The pen's position is set once, after the last stroke.
        // Strokes alike in the columns that follow (a busy channel track) are one block, stored
        // a row at a time: the same pixels in fewer, wider stores.
        size_t last = i;
        while (last + 1 < count && !marks[last + 1].dot && marks[last + 1].y0 == m.y0 &&
               marks[last + 1].y1 == m.y1 && int64_t{marks[last + 1].x} - marks[last].x == 1) {
            ++last;
        }
        lastStroke = &marks[last];
        const int64_t left = std::max<int64_t>(m.x, 0);
        const int64_t right = std::min<int64_t>(int64_t{marks[last].x} + 1, width);
        i = last;
        if (left >= right) {
            continue;
        }
        const int64_t first = m.y0 < m.y1 ? int64_t{m.y0} : int64_t{m.y1} + 1;
        const int64_t end = m.y0 < m.y1 ? int64_t{m.y1} : int64_t{m.y0} + 1;
        const int64_t top = std::clamp<int64_t>(first, 0, height);
        const int64_t bottom = std::clamp<int64_t>(end, top, height);
        uint32_t* p = pixels + top * stride + left;
        if (right - left > 1) {
            for (int64_t y = top; y < bottom; ++y, p += stride) {
                FillPixels(p, right - left, penPixel);
            }
            continue;
        }
        FillColumn(p, stride, bottom - top, penPixel);
    }
    if (lastStroke != nullptr) {
        curX_ = lastStroke->x;
        curY_ = lastStroke->y1;
    }
}

void RasterDeviceContext::DrawTraceColumns(const uint8_t* values, ptrdiff_t shift, int dotsFrom,
                                           int dotsEnd, int joinsFrom, int joinsEnd,
                                           ColorRef dotColor) {
    if (penWidth_ != 1) {
        // A wide pen widens the joins sideways: the general line code does that.
        DeviceContext::DrawTraceColumns(values, shift, dotsFrom, dotsEnd, joinsFrom, joinsEnd,
                                        dotColor);
        return;
    }
    // The one-pixel pen: the columns on the surface only, each dot one store and each join the
    // vertical run LineTo would fill (end point left out), straight down its column.
    const ColumnStores stores{pixels_, stride_, height_, PixelFromColorRef(dotColor), penPixel_};
    for (int x = std::max(dotsFrom, 0), end = std::min(dotsEnd, width_); x < end; ++x) {
        stores.Dot(x, values[x + shift]);
    }
    for (int x = std::max(joinsFrom, 0), end = std::min(joinsEnd, width_); x < end; ++x) {
        const int from = values[x - 1 + shift];
        const int to = values[x + shift];
        stores.Run(x, from < to ? from : to + 1, from < to ? to : from + 1);
    }
    if (joinsFrom < joinsEnd) {
        curX_ = joinsEnd - 1;
        curY_ = values[joinsEnd - 1 + shift];
    }
}

// The pixels of one zoomed-out trace column in the one-pixel pen: its stroke and join as one run
// of rows [top, bottom) (LineTo's runs, end points left out, meet), its dot where the span is one
// row (drawn first, so the run covers it where it reaches that row), and the row the pen ends on.
struct RangeColumn {
    int top;
    int bottom;
    int dot; // -1: none
    int end;
};

RangeColumn RangeColumnOf(int mn, int mx, int nextMn, int nextMx, bool joins) {
    const int dot = mn == mx ? mx : -1;
    if (mn > nextMx) {
        // The next column wholly above: the stroke falls from the maximum, the join reaches on up
        // to one row below the next column's lowest point.
        return joins ? RangeColumn{nextMx, mx + 1, dot, nextMx - 1}
                     : RangeColumn{mn + 1, mx + 1, dot, mn};
    }
    if (mx >= nextMn) {
        return {mn + 1, mx + 1, dot, mn};
    }
    // The next column wholly below: the stroke rises from the minimum, the join reaches on down
    // to one row above the next column's highest point.
    return joins ? RangeColumn{mn, nextMn + 1, dot, nextMn + 1} : RangeColumn{mn, mx, dot, mx};
}

void RasterDeviceContext::DrawRangeColumns(const uint8_t* minima, const uint8_t* maxima, int count,
                                           int computed, bool joins, ColorRef dotColor) {
    if (penWidth_ != 1) {
        // A wide pen widens the strokes sideways: the general line code does that.
        DeviceContext::DrawRangeColumns(minima, maxima, count, computed, joins, dotColor);
        return;
    }
    if (count <= 0) {
        return;
    }
    const ColumnStores stores{pixels_, stride_, height_, PixelFromColorRef(dotColor), penPixel_};
    const auto column = [&](int x) {
        const bool hasNext = x + 1 < computed;
        return RangeColumnOf(minima[x], maxima[x], hasNext ? minima[x + 1] : minima[x],
                             hasNext ? maxima[x + 1] : maxima[x], joins);
    };
    for (int x = 0, end = std::min(count, width_); x < end; ++x) {
        const RangeColumn c = column(x);
        stores.Dot(x, c.dot);
        stores.Run(x, c.top, c.bottom);
    }
    curX_ = count - 1;
    curY_ = column(count - 1).end;
}

void RasterDeviceContext::DrawLevelColumns(int x0, size_t count, const uint64_t* uniform,
                                           const uint64_t* high, const LevelRows& rows,
                                           ColorRef dotColor) {
    if (penWidth_ != 1) {
        // A wide pen widens the strokes sideways: the general line code does that.
        DeviceContext::DrawLevelColumns(x0, count, uniform, high, rows, dotColor);
        return;
    }
    if (count == 0) {
        return;
    }
    // The pen ends where the last stroke ends, on the surface or off it.
    const size_t lastWord = (count - 1) / 64;
    for (size_t w = lastWord + 1; w-- > 0;) {
        uint64_t strokes = ~uniform[w];
        if (w == lastWord && count % 64 != 0) {
            strokes &= (uint64_t{1} << (count % 64)) - 1;
        }
        if (strokes != 0) {
            curX_ = static_cast<int>(x0 + static_cast<int64_t>(w * 64) + 63 -
                                     std::countl_zero(strokes));
            curY_ = rows.strokeTo;
            break;
        }
    }
    const auto n = static_cast<int64_t>(count);
    const int64_t cFirst = std::clamp<int64_t>(-int64_t{x0}, 0, n);
    const int64_t cEnd = std::clamp<int64_t>(int64_t{width_} - x0, cFirst, n);
    if (cFirst >= cEnd) {
        return;
    }
    // The rows a stroke fills (LineTo's run, the end point left out), on the surface, and the dot
    // rows. A column is a stroke or a dot, never both, so the three stores touch other pixels.
    const int64_t from = rows.strokeFrom;
    const int64_t to = rows.strokeTo;
    const int64_t top = std::clamp<int64_t>(from < to ? from : to + 1, 0, height_);
    const int64_t bottom = std::clamp<int64_t>(from < to ? to : from + 1, top, height_);
    const bool highShown = rows.high >= 0 && rows.high < height_;
    const bool lowShown = rows.low >= 0 && rows.low < height_ && rows.low != rows.high;
    const uint32_t dotPixel = PixelFromColorRef(dotColor);
    for (int64_t w = cFirst / 64; w * 64 < cEnd; ++w) {
        const int64_t lo = std::max(cFirst, w * 64) - w * 64;
        const int64_t hi = std::min(cEnd, w * 64 + 64) - w * 64;
        const uint64_t valid =
            (hi == 64 ? ~uint64_t{0} : (uint64_t{1} << hi) - 1) & ~((uint64_t{1} << lo) - 1);
        const bool whole = valid == ~uint64_t{0};
        const int64_t at = x0 + w * 64; // the surface column of the word's bit 0
        const uint64_t u = uniform[static_cast<size_t>(w)];
        const uint64_t strokes = ~u & valid;
        const uint64_t dotsHigh = u & high[static_cast<size_t>(w)] & valid;
        const uint64_t dotsLow = u & ~high[static_cast<size_t>(w)] & valid;
        if (strokes != 0 && top < bottom) {
            StoreColumnBits(Row(static_cast<int>(top)), at, stride_, bottom - top, strokes, whole,
                            penPixel_);
        }
        // Both levels on one row: every uniform column's dot lies there.
        const uint64_t onHigh = rows.low == rows.high ? dotsHigh | dotsLow : dotsHigh;
        if (highShown && onHigh != 0) {
            StoreColumnBits(Row(rows.high), at, stride_, 1, onHigh, whole, dotPixel);
        }
        if (lowShown && dotsLow != 0) {
            StoreColumnBits(Row(rows.low), at, stride_, 1, dotsLow, whole, dotPixel);
        }
    }
}

void RasterDeviceContext::TextOutA(int x, int y, std::string_view text) {
    if (textSink_ != nullptr) {
        textSink_->Text(x, y, text, textColor_);
    }
}

void RasterDeviceContext::SetPen(ColorRef color, int width) {
    penPixel_ = PixelFromColorRef(color);
    penWidth_ = std::max(width, 1);
}

ColorRef RasterDeviceContext::Pixel(int x, int y) const {
    return Inside(x, y) ? ColorRefFromPixel(Row(y)[x]) : 0;
}

void RasterDeviceContext::Clear(ColorRef color) {
    FillClipped(0, 0, width_, height_, PixelFromColorRef(color));
}

} // namespace platform
