// Logic tracks: single channels as two-level traces, groups as buses with their values printed,
// and the bits under a cursor for the readouts.
#include <algorithm>

#include "render/api/drawing.h"
#include "render/column_batch.h"
#include "render/group_value.h"
#include "render/sample_scan.h"

namespace outr5 {

namespace {

using platform::ColorRef;
using platform::DeviceContext;

// The line buffers of one track hold this many columns; wider tracks stop at their end.
constexpr int kLineEntries = 3000;
// A single channel's buffer is filled this many columns past the width at steps 0..5.
constexpr int kChannelMargin = 50;
// A bus runs this many columns past the width.
constexpr int kBusOverrun = 150;
// Track geometry: h = height code + 6; high level at top + h, low at top + 3 h.
constexpr int kHeightBase = 6;

using LineBuffer = std::array<int16_t, kLineEntries>;

struct Track {
    DeviceContext* dc;
    int64_t start;
    int step;
    int factor;
    int32_t trigShift;
    int h;
    int top;
    int width;
    ColorRef dotColor;

    bool Decimating() const { return step > kOneToOneStep; }
    int16_t Level(bool high) const { return static_cast<int16_t>(high ? h : 3 * h); }
};

// Draws the two-level line of `entries` (the first `filled` valid) across columns
// [0, columns): column x shows entry x + s. The pen starts with a dot in the track's dot colour;
// every change of level is a horizontal run to the change column and a vertical step there.
// `onChange(x, segmentStart)` runs at each change. Columns whose entry lies outside the filled
// part are left out.
template <typename OnChange>
void DrawLevels(const Track& t, const LineBuffer& entries, int filled, int64_t s, int columns,
                OnChange onChange) {
    const int64_t xFirst = std::max<int64_t>(0, -s);
    const int64_t xEnd = std::min<int64_t>(columns, filled - s);
    if (xFirst >= xEnd) {
        return;
    }
    DeviceContext& dc = *t.dc;
    int last = entries[xFirst + s];
    dc.SetPixelV(static_cast<int>(xFirst), t.top + last, t.dotColor);
    dc.MoveToEx(static_cast<int>(xFirst), t.top + last);
    int64_t segmentStart = xFirst;
    for (int64_t x = xFirst; x < xEnd; ++x) {
        const int level = entries[x + s];
        if (level != last) {
            dc.LineTo(static_cast<int>(x), t.top + last);
            dc.LineTo(static_cast<int>(x), t.top + level);
            onChange(x, segmentStart);
            segmentStart = x;
            last = level;
        }
    }
    dc.LineTo(static_cast<int>(xEnd), t.top + last);
}

void DrawChannel(const Track& t, const SampleRow& row, int bit) {
    const auto levelAt = [&](int64_t sample) {
        return t.Level(((row.At(sample) >> bit) & 1) != 0);
    };
    if (!t.Decimating()) {
        // F copies of each sample's level from the sample before the start, until W + 50
        // columns are filled.
        LineBuffer levels;
        int filled = 0;
        for (int64_t k = 0;
             filled < t.width + kChannelMargin && filled < kLineEntries && row.Has(t.start - 1 + k);
             ++k) {
            const int run = std::min(t.factor, kLineEntries - filled);
            std::fill_n(levels.begin() + filled, run, levelAt(t.start - 1 + k));
            filled += run;
        }
        DrawLevels(t, levels, filled, int64_t{t.factor} - t.trigShift, t.width,
                   [](int64_t, int64_t) {});
        return;
    }
    // Column x looks at the F + 1 samples from start - 1 + x F: one level, a dot, or a change
    // inside, a stroke over the track's height. Only the drawn columns are looked at.
    const int columns = std::min(t.width, kLineEntries);
    ColumnBatch batch(*t.dc, t.dotColor);
    for (int x = 0; x < columns; ++x) {
        const int64_t from = t.start - 1 + int64_t{x} * t.factor;
        if (!row.Has(from)) {
            break;
        }
        const int64_t count = std::min<int64_t>(t.factor + 1, row.length() - from);
        if (DiffersInBits(row, from, count, static_cast<uint8_t>(1u << bit))) {
            batch.Stroke(x, t.top + t.h, t.top + 3 * t.h + 1);
        } else {
            batch.Dot(x, t.top + levelAt(from));
        }
    }
}

struct Group {
    const GroupBitTable& bits;
    const UserBitsTable& userBits;
    const UserMnemonicTable& mnemonics;
    int index;
    int32_t base;
    int topBit;
};

void DrawBus(const Track& t, const SlotRows& rows, const Group& g) {
    // The two crossing lines: the phase flips at every change of the group value (the value
    // before the first is 0); line A is high in phase 0, line B low.
    LineBuffer lineA;
    LineBuffer lineB;
    const int perValue = t.Decimating() ? 1 : t.factor;
    const int64_t s = int64_t{perValue} - t.trigShift;
    const int64_t wanted = std::min<int64_t>(int64_t{t.width} + kBusOverrun + s, kLineEntries);
    const auto valueAt = [&](int64_t sample) {
        return GroupValue(rows.Word(sample), g.bits, g.index, g.topBit);
    };
    uint32_t previous = 0;
    bool phase = false;
    int filled = 0;
    for (int64_t k = 0; filled < wanted; ++k) {
        const int64_t sample = t.start - 1 + k * (t.Decimating() ? t.factor : 1);
        if (!rows.Has(sample)) {
            break;
        }
        const uint32_t v = valueAt(sample);
        phase = phase != (v != previous);
        previous = v;
        const int run = static_cast<int>(std::min<int64_t>(perValue, wanted - filled));
        std::fill_n(lineA.begin() + filled, run, t.Level(!phase));
        std::fill_n(lineB.begin() + filled, run, t.Level(phase));
        filled += run;
    }

    const int columns = t.width + kBusOverrun;
    const int minimum = MinimumLabelLength(g.base, g.topBit);
    const auto label = [&](int64_t x, int64_t segmentStart) {
        if (minimum < 0 || x - segmentStart <= minimum) {
            return;
        }
        const int64_t sample = t.Decimating() ? t.start - 1 + (segmentStart + 1) * t.factor
                                              : t.start + segmentStart / t.factor;
        if (!rows.Has(sample)) {
            return;
        }
        const Label text = LabelText(g.base, g.topBit, valueAt(sample), g.userBits, g.mnemonics);
        if (!text.text().empty()) {
            t.dc->TextOutA(static_cast<int>(segmentStart) + 2, t.top + 2 * t.h - 6, text.text());
        }
    };
    DrawLevels(t, lineA, filled, s, columns, label);
    DrawLevels(t, lineB, filled, s, columns, [](int64_t, int64_t) {});
}

// The row of channel c in the logic-row layout, or -1 where the channel mode captures no such row.
int ChannelRow(const SlotRows& rows, int c) {
    const int r = c / 8;
    return rows.layout() != nullptr && LayoutHasRow(*rows.layout(), r) ? r : -1;
}

} // namespace

void DrawLa(DeviceContext* dc, const uint8_t* channelRow, int32_t start, uint8_t bit, uint8_t zoom,
            const int32_t* slotRecord, int8_t heightCode, ColorRef dotColor, int16_t width,
            int16_t top, int32_t, int32_t, const void*, const void*, const UserBitsTable& UserBits,
            const void*, const void*, const GroupBaseTable& GrpBase,
            const GroupWidthTable& GrpWidth, const GroupBitTable& GrpBit, const void*, const void*,
            const uint8_t* sourceCode, const UserMnemonicTable& UserMnemBytes,
            const uint8_t* logicRow0, const void*, const void*, int32_t rowLen,
            const uint8_t* LaStatus) noexcept {
    if (dc == nullptr || slotRecord == nullptr || sourceCode == nullptr || zoom > kLastZoomStep) {
        return;
    }
    const int h = heightCode + kHeightBase;
    const Track t{dc, start, zoom,  kZoomFactor[zoom], slotRecord[kSlotTriggerShift],
                  h,  top,   width, dotColor};
    const int code = *sourceCode;
    if (code >= kFirstChannelCode) {
        DrawChannel(t, SampleRow(channelRow, rowLen), bit & 7);
        return;
    }
    const SlotRows rows(logicRow0, rowLen, LaStatus);
    if (code >= kGroupCount || rows.layout() == nullptr) {
        return;
    }
    DrawBus(
        t, rows,
        Group{GrpBit, UserBits, UserMnemBytes, code, GrpBase[code], GroupTopBit(GrpWidth, code)});
}

void GetVbarData(const uint8_t* trackCodes, int32_t rowLen, const uint8_t* LaStatus,
                 const uint8_t* logicRow0, const void*, const void*, const void*, int32_t sample,
                 uint8_t* results, int32_t) noexcept {
    if (trackCodes == nullptr || results == nullptr) {
        return;
    }
    const SlotRows rows(logicRow0, rowLen, LaStatus);
    for (int k = 0; k < kVbarTracks; ++k) {
        results[k] = 0;
        if (trackCodes[k] < kFirstChannelCode || !rows.Has(sample)) {
            continue;
        }
        const int c = trackCodes[k] - kFirstChannelCode;
        const int r = ChannelRow(rows, c);
        // An empty row has no first sample for a negative index to read.
        if (r >= 0 && rows.Row(r).length() > 0) {
            results[k] = (rows.Row(r).At(sample) >> (c % 8)) & 1;
        }
    }
}

} // namespace outr5
