// The graticule and the analog traces at every zoom step.
#include <algorithm>
#include <array>

#include "render/api/drawing.h"
#include "render/column_batch.h"
#include "render/line_steps.h"
#include "render/sample_scan.h"

namespace outr5 {

namespace {

using platform::ColorRef;
using platform::DeviceContext;

// Graticule: a vertical division is 25 pixels, a horizontal one 50.
constexpr int kGridRows = 11;
constexpr int kGridFirstRow = 3;
constexpr int kGridRowPitch = 25;
constexpr int kGridDotPitch = 10;
constexpr int kGridColumnPitch = 50;
constexpr int kGridColumnDots = 49;
constexpr int kGridColumnFirstDot = 8;
constexpr int kGridColumnDotPitch = 5;

// The interpolating steps fill their slice this many columns past the width.
constexpr int kInterpolationMargin = 50;
static_assert(*std::max_element(kZoomFactor.begin(), kZoomFactor.begin() + kOneToOneStep) <=
              kStepLineMaxFactor);

// What one Drawzoom call works on.
struct Trace {
    DeviceContext* dc;
    SampleRow row;
    int64_t first; // sample index of p[0] in the row
    uint8_t* slice;
    uint8_t* maxima;
    int factor;
    int trigShift; // slot element 3: minus the trigger shift
    ColorRef dotColor;
    bool lines;
    int width;
    const RowSummary* summary; // for the decimating steps, or none
};

// The zoomed-in columns: column x shows slice[x + shift] for xFirst <= x < xEnd, and with lines
// joins the column before to it for x from max(1, xFirst + 1) up to and with xLastJoin.
void DrawShownColumns(const Trace& t, int64_t shift, int64_t xFirst, int64_t xEnd,
                      int64_t xLastJoin) {
    // The bounds are clamped to [0, W + 1] (no column past W is drawn), so they fit an int.
    const auto clamp = [&](int64_t x) {
        return static_cast<int>(std::clamp<int64_t>(x, 0, std::max(t.width, 0) + 1));
    };
    const int dotsFrom = clamp(xFirst);
    const int dotsEnd = std::max(dotsFrom, clamp(xEnd));
    const int joinsFrom = clamp(std::max<int64_t>(1, xFirst + 1));
    const int joinsEnd = t.lines ? std::max(joinsFrom, clamp(xLastJoin + 1)) : joinsFrom;
    t.dc->DrawTraceColumns(t.slice, static_cast<ptrdiff_t>(shift), dotsFrom, dotsEnd, joinsFrom,
                           joinsEnd, t.dotColor);
}

void DrawOneToOne(const Trace& t) {
    // S[i] := p[i] for i = 0..W, as far as the slice and the row reach.
    const int64_t wanted = std::min<int64_t>(int64_t{t.width} + 1, kSliceBytes);
    const int filled = static_cast<int>(
        std::clamp<int64_t>(t.row.length() - t.first, 0, std::max<int64_t>(wanted, 0)));
    // Entries before the row's start read its first sample; the rest are a copy of the row.
    const int before = static_cast<int>(std::clamp<int64_t>(-t.first, 0, filled));
    std::fill_n(t.slice, before, t.row.At(0));
    if (filled > before) {
        std::copy_n(t.row.data() + (t.first + before), filled - before, t.slice + before);
    }
    // Column x shows S[x], x = 0..W - 1, and joins S[x - 1] to it, x = 1..W.
    DrawShownColumns(t, 0, 0, std::min(t.width, filled), std::min(t.width, filled - 1));
}

void DrawInterpolated(const Trace& t) {
    // The straight lines between neighbouring samples, from one sample before p, while the
    // column count is below W + 50 and the samples and the slice last.
    const int f = t.factor;
    const LineSteps steps(f);
    int filled = 0;
    for (int64_t k = 0; filled < t.width + kInterpolationMargin && t.row.Has(t.first + k); ++k) {
        const int a = t.row.At(t.first + k - 1);
        const int d = t.row.At(t.first + k) - a;
        const int run = std::min(f, kSliceBytes - filled);
        steps.Draw(t.slice + filled, run, a, d);
        filled += run;
        if (run < f) {
            break;
        }
    }
    // Column x shows S[x + s]; a trigger shift that points outside the filled part leaves those
    // columns out. Column x joins S[x - 1 + s] to S[x + s], for x = 1..W.
    const int64_t s = int64_t{f} - t.trigShift;
    DrawShownColumns(t, s, std::max<int64_t>(0, -s), std::min<int64_t>(t.width, filled - s),
                     std::min<int64_t>(t.width, filled - 1 - s));
}

// The decimated columns 0 .. computed - 1 of S and M, as far as the width reaches.
void DrawRangeColumns(const Trace& t, int computed) {
    t.dc->DrawRangeColumns(t.slice, t.maxima, std::min(t.width, computed), computed, t.lines,
                           t.dotColor);
}

void DrawDecimated(const Trace& t) {
    // Column minima into S and maxima into M over W + F columns of F samples each; a column is
    // computed while its first sample lies in the row and the slice has room.
    const int f = t.factor;
    const int wanted = std::min(t.width + f, kSliceBytes);
    int columns = 0;
    const auto scanColumns = [&](int end, auto scan) {
        for (; columns < end; ++columns) {
            const int64_t from = t.first + int64_t{columns} * f;
            if (!t.row.Has(from)) {
                break;
            }
            const ByteRange range = scan(from, std::min<int64_t>(f, t.row.length() - from));
            t.slice[columns] = range.min;
            t.maxima[columns] = range.max;
        }
    };
    if (t.summary != nullptr) {
        scanColumns(wanted,
                    [&](int64_t from, int64_t n) { return ScanRange(t.row, t.summary, from, n); });
        DrawRangeColumns(t, columns);
        return;
    }
    // Without a summary the plain scan is inlined into the column loop; short columns whose
    // samples lie inside the row, with a vector's reach readable past them, are scanned many at
    // once.
    const auto plain = [&](int64_t from, int64_t n) { return ScanRange(t.row, from, n); };
    if (f < kShortColumn) {
        const int64_t inside = t.first >= 0 ? 0 : (f - 1 - t.first) / f;
        scanColumns(static_cast<int>(std::min<int64_t>(inside, wanted)), plain);
        const int64_t room = t.row.length() - (kShortColumn - 1) - f - t.first;
        const int64_t readable = room < 0 ? 0 : room / f + 1;
        const int end = static_cast<int>(std::clamp<int64_t>(readable, columns, wanted));
        if (end > columns) {
            ScanShortColumns(t.row.data() + (t.first + int64_t{columns} * f), f, end - columns,
                             t.slice + columns, t.maxima + columns);
            columns = end;
        }
    }
    scanColumns(wanted, plain);
    DrawRangeColumns(t, columns);
}

} // namespace

void Grid(DeviceContext* dc, ColorRef color, int16_t width) noexcept {
    if (dc == nullptr) {
        return;
    }
    const int w = width;
    // Dots of one colour, so batched like a trace's: the surface stores them without a call each
    // (a dot there is SetPixelV, which lights the same pixel as SetPixel).
    ColumnBatch dots(*dc, color);
    const size_t rowDots = w < kGridDotPitch ? 0 : static_cast<size_t>(w / kGridDotPitch);
    for (int r = 0; r < kGridRows; ++r) {
        const int y = kGridFirstRow + r * kGridRowPitch;
        dots.AddDots(rowDots, [&](size_t i) {
            return std::array<int, 2>{kGridDotPitch * static_cast<int>(i + 1), y};
        });
    }
    for (int x = 0; x <= w / kGridColumnPitch * kGridColumnPitch; x += kGridColumnPitch) {
        dots.AddDots(kGridColumnDots, [&](size_t d) {
            return std::array<int, 2>{x, kGridColumnFirstDot +
                                             static_cast<int>(d) * kGridColumnDotPitch};
        });
    }
}

void Drawzoom(uint8_t trace, DeviceContext* dc, const uint8_t* row, DrawWork& work, int16_t zoom,
              const int32_t* slotRecord, int32_t screenStart, ColorRef dotColor, uint8_t lineFlag,
              int16_t width, int32_t rowLen, const RowSummary* summary) noexcept {
    const int step = zoom & 0xFF;
    // Slice 17 holds the maxima; a higher index would lie outside the work area.
    if (step > kLastZoomStep || trace >= kTraceSlices || dc == nullptr || slotRecord == nullptr) {
        return;
    }
    const Trace t{dc,
                  SampleRow(row, rowLen),
                  int64_t{screenStart} + slotRecord[kSlotTimeOffset],
                  work.data() + kSliceBytes * trace,
                  work.data() + kSliceBytes * kMaximaSlice,
                  kZoomFactor[step],
                  slotRecord[kSlotTriggerShift],
                  dotColor,
                  lineFlag != 0,
                  width,
                  UsableSummary(summary, rowLen, kZoomFactor[step])};
    if (t.row.length() == 0) {
        return;
    }
    if (step == kOneToOneStep) {
        DrawOneToOne(t);
    } else if (step < kOneToOneStep) {
        DrawInterpolated(t);
    } else {
        DrawDecimated(t);
    }
}

} // namespace outr5
