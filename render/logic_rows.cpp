// Logic tracks: single channels as two-level traces, groups as buses with their values printed,
// and the bits under a cursor for the readouts.
#include <algorithm>
#include <utility>

#include "render/api/drawing.h"
#include "render/column_batch.h"
#include "render/group_value.h"
#include "render/level_bits.h"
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

// Zoomed in (steps 0..5): sample start - 1 + k fills the F line entries from k F, and column x
// shows entry x + s, s = F plus the trigger shift. The pen starts with a dot at the first shown
// column's level; each change of level is a horizontal run to its column and a vertical step
// there; the line closes at the last column shown. Columns past the 3000 entries the line holds
// (at least W + 50 of them filled) are left out. Only the changes are visited, from the packed
// levels, not every column.
void DrawChannelRuns(const Track& t, const SampleRow& row, int bit) {
    const int64_t first = int64_t{t.start} - 1;
    const int64_t wanted = std::min<int64_t>(int64_t{t.width} + kChannelMargin, kLineEntries);
    const int64_t samples = std::min((wanted + t.factor - 1) / t.factor, row.length() - first);
    if (wanted <= 0 || samples <= 0) {
        return;
    }
    const int64_t filled = std::min<int64_t>(samples * t.factor, kLineEntries);
    const int64_t s = int64_t{t.factor} - t.trigShift;
    const int64_t xFirst = std::max<int64_t>(0, -s);
    const int64_t xEnd = std::min<int64_t>(t.width, filled - s);
    if (xFirst >= xEnd) {
        return;
    }
    // Samples k in [kFirst, kEnd) can show: kFirst holds the first column's entry, and a change
    // at sample k lands in column k F - s.
    const int64_t kFirst = (xFirst + s) / t.factor;
    const int64_t kEnd = (xEnd + s + t.factor - 1) / t.factor;
    // Samples before the row's start read its first one: packed from the first sample read.
    const int64_t base = std::max<int64_t>(first + kFirst, 0);
    const auto bitOf = [&](int64_t k) { return std::max<int64_t>(first + k, 0) - base; };
    LevelBits levels;
    levels.Fill(row.data() + base, bitOf(kEnd - 1) + 1, bit);

    DeviceContext& dc = *t.dc;
    int last = t.Level(levels.Level(bitOf(kFirst)));
    dc.SetPixelV(static_cast<int>(xFirst), t.top + last, t.dotColor);
    dc.MoveToEx(static_cast<int>(xFirst), t.top + last);
    // A height code of -6 puts both levels on one row: no change shows.
    if (t.Level(true) != t.Level(false)) {
        levels.ForEachChange(bitOf(kFirst) + 1, bitOf(kEnd - 1) + 1, [&](int64_t j) {
            const int x = static_cast<int>((base + j - first) * t.factor - s);
            const int level = t.Level(levels.Level(j));
            dc.LineTo(x, t.top + last);
            dc.LineTo(x, t.top + level);
            last = level;
        });
    }
    dc.LineTo(static_cast<int>(xEnd), t.top + last);
}

// Zoomed out (steps 6..15): column x looks at the F + 1 samples from start - 1 + x F, cut at the
// row's end (samples before the row's start read its first one): one level, a dot; a change
// inside, a stroke over the track's height.
class ColumnSamples {
  public:
    ColumnSamples(const Track& t, const SampleRow& row)
        : first_(int64_t{t.start} - 1), f_(t.factor), last_(row.length() - 1) {}

    // The columns that have a first sample to read, up to the line buffer's end; none for a
    // width below one.
    int64_t Count(int width) const {
        if (first_ > last_ || width <= 0) {
            return 0;
        }
        return std::min<int64_t>({width, kLineEntries, (last_ - first_) / f_ + 1});
    }
    // The first and the last sample column x reads.
    int64_t Lowest(int64_t x) const { return std::max<int64_t>(first_ + x * f_, 0); }
    int64_t Highest(int64_t x) const {
        return std::max<int64_t>(std::min(first_ + x * f_ + f_, last_), 0);
    }
    // The columns x0 <= x < x1 that read all their F + 1 samples inside the row: a run, as the
    // columns before it reach back before the row's start and those after past its end.
    std::pair<int64_t, int64_t> Whole(int64_t x0, int64_t x1) const {
        const int64_t from = first_ >= 0 ? 0 : (f_ - 1 - first_) / f_;
        const int64_t room = last_ - f_ - first_;
        const int64_t end = room < 0 ? 0 : room / f_ + 1;
        const int64_t lo = std::clamp(from, x0, x1);
        return {lo, std::clamp(end, lo, x1)};
    }

  private:
    int64_t first_;
    int64_t f_;
    int64_t last_;
};

using TrackColumns = LevelColumns<kLineEntries>;

// The rows of a track's columns: a dot at the level's row, a stroke over the track's height.
platform::LevelRows ColumnRows(const Track& t) {
    return {t.top + t.Level(true), t.top + t.Level(false), t.top + t.h, t.top + 3 * t.h + 1};
}

// Whole columns of F + 1 samples, F apart, as many as one window holds, from a window whose
// bit 0 is the first column's first sample: bit i of `uniform` set where column i's samples all
// agree, of `high` where its first sample is high. Column i reads bits i F .. i F + F.
template <int F> struct ColumnGroup {
    static constexpr int kColumns = static_cast<int>((LevelBits::kWindowBits - 1) / F);

    static std::pair<uint64_t, uint64_t> Levels(uint64_t w) {
        return Gather(w ^ (w >> 1), w, std::make_index_sequence<kColumns>{});
    }

    // Bit j of `changes`: sample j differs from sample j + 1. Column i is uniform where none of
    // its changes i F .. i F + F - 1 is set; its level is bit i F of the window. The columns are
    // unrolled, so that every shift is a constant.
    template <size_t... I>
    static std::pair<uint64_t, uint64_t> Gather(uint64_t changes, uint64_t w,
                                                std::index_sequence<I...>) {
        return {((uint64_t{((changes >> (I * F)) & LevelBits::LowBits(F)) == 0} << I) | ...),
                ((((w >> (I * F)) & 1) << I) | ...)};
    }
};

// Bits 0, F, 2 F, .. (N - 1) F of x gathered into bits 0 .. N - 1 by multiplies, F - 1 bits a
// multiply: of a group of n such bits, the product with the sum of 2^(s - (F - 1) j), j < n,
// s = (F - 1)(n - 1), puts bit i F at s + i, and every other partial product on a bit of its
// own outside s .. s + n - 1 (i F - (F - 1) j repeats only for the same i and j when i, j < n
// <= F - 1), so no carry disturbs the gathered bits.
template <int F, int N> struct SpacedBits {
    static constexpr int kPerMultiply = F - 1;
    static constexpr int kGroups = (N + kPerMultiply - 1) / kPerMultiply;

    static constexpr int Size(int g) { return std::min(kPerMultiply, N - g * kPerMultiply); }
    static constexpr int Shift(int g) { return (F - 1) * (Size(g) - 1); }
    static constexpr uint64_t Mask(int g) {
        uint64_t m = 0;
        for (int i = 0; i < Size(g); ++i) {
            m |= uint64_t{1} << (F * i);
        }
        return m;
    }
    static constexpr uint64_t Multiplier(int g) {
        uint64_t k = 0;
        for (int j = 0; j < Size(g); ++j) {
            k |= uint64_t{1} << (Shift(g) - (F - 1) * j);
        }
        return k;
    }

    template <size_t G> static uint64_t Group(uint64_t x) {
        constexpr int g = static_cast<int>(G);
        const uint64_t spaced = (x >> (g * kPerMultiply * F)) & Mask(g);
        return (((spaced * Multiplier(g)) >> Shift(g)) & LevelBits::LowBits(Size(g)))
               << (g * kPerMultiply);
    }
    template <size_t... G> static uint64_t Groups(uint64_t x, std::index_sequence<G...>) {
        return (Group<G>(x) | ...);
    }
    static uint64_t Gather(uint64_t x) { return Groups(x, std::make_index_sequence<kGroups>{}); }
};

// Bit i of the result: the OR of bits i .. i + F - 1 of x, from runs of doubling length.
template <int F> constexpr uint64_t RunsOf(uint64_t x) {
    uint64_t runs = 0;
    int covered = 0;
    uint64_t run = x; // bit i: the OR of bits i .. i + length - 1
    for (int length = 1; length <= F; length *= 2) {
        if ((F & length) != 0) {
            runs |= run >> covered;
            covered += length;
        }
        run |= run >> length;
    }
    return runs;
}

// Columns of F + 1 samples, several to a window: a column is busy where a run of its F changes
// holds one, and the busy and level bits of the columns' first samples are gathered by
// multiplies, a few word operations for the window's columns.
template <int F> std::pair<uint64_t, uint64_t> GatheredLevels(uint64_t w) {
    using Columns = SpacedBits<F, ColumnGroup<F>::kColumns>;
    return {Columns::Gather(~RunsOf<F>(w ^ (w >> 1))), Columns::Gather(w)};
}
template <> std::pair<uint64_t, uint64_t> ColumnGroup<5>::Levels(uint64_t w) {
    return GatheredLevels<5>(w);
}
template <> std::pair<uint64_t, uint64_t> ColumnGroup<10>::Levels(uint64_t w) {
    return GatheredLevels<10>(w);
}

// Bits 0, 2, 4, .. 62 of x gathered into bits 0 .. 31.
constexpr uint64_t EvenBits(uint64_t x) {
    x &= 0x5555555555555555;
    x = (x | (x >> 1)) & 0x3333333333333333;
    x = (x | (x >> 2)) & 0x0F0F0F0F0F0F0F0F;
    x = (x | (x >> 4)) & 0x00FF00FF00FF00FF;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFF;
    return (x | (x >> 16)) & 0x00000000FFFFFFFF;
}

// Two samples a column: a column's changes are bits 2 i and 2 i + 1 of the changes, its first
// sample bit 2 i of the window; the even bits gathered at once, a few word operations for all
// the window's columns.
template <> std::pair<uint64_t, uint64_t> ColumnGroup<2>::Levels(uint64_t w) {
    const uint64_t changes = w ^ (w >> 1);
    return {~EvenBits(changes | (changes >> 1)), EvenBits(w)};
}

// Columns of up to one window of samples: the levels are packed for a stretch of columns, and the
// whole columns are then read a window of several columns at a time.
template <int F> void DrawNarrowColumns(const Track& t, const SampleRow& row, int bit) {
    using Group = ColumnGroup<F>;
    const ColumnSamples columns(t, row);
    const int64_t count = columns.Count(t.width);
    const int64_t perFill = (LevelBits::kCapacity - 1) / F;
    TrackColumns marks(count);
    LevelBits levels;
    for (int64_t x0 = 0; x0 < count; x0 += perFill) {
        const int64_t x1 = std::min(count, x0 + perFill);
        const int64_t base = columns.Lowest(x0);
        levels.Fill(row.data() + base, columns.Highest(x1 - 1) - base + 1, bit);
        // Columns cut by the row's start or end take the general test; whole ones in between
        // are read from windows, F bits apart.
        const auto cut = [&](int64_t x) {
            const int64_t lo = columns.Lowest(x) - base;
            return ColumnLevel{levels.Uniform(lo, columns.Highest(x) - base), levels.Level(lo)};
        };
        const auto [wholeFrom, wholeEnd] = columns.Whole(x0, x1);
        const int64_t at = columns.Lowest(wholeFrom) - base - wholeFrom * F;
        marks.Set(x0, wholeFrom, cut);
        for (int64_t x = wholeFrom; x < wholeEnd; x += Group::kColumns) {
            const int n = static_cast<int>(std::min<int64_t>(Group::kColumns, wholeEnd - x));
            const auto [uniform, high] = Group::Levels(levels.Window(at + x * F));
            marks.SetBits(x, n, uniform & LevelBits::LowBits(n), high & LevelBits::LowBits(n));
        }
        marks.Set(wholeEnd, x1, cut);
    }
    marks.Draw(*t.dc, ColumnRows(t), t.dotColor);
}

// The zoom factors whose columns fit a window, each with its own drawing: the window's columns
// are then read with constant shifts.
template <int... F> struct NarrowFactors {
    static constexpr bool Holds(int f) { return ((f == F) || ...); }
    static void Draw(const Track& t, const SampleRow& row, int bit) {
        ((t.factor == F ? DrawNarrowColumns<F>(t, row, bit) : void()), ...);
    }
};
using TheNarrowFactors = NarrowFactors<2, 5, 10, 20, 50>;
static_assert([] {
    for (int step = kOneToOneStep + 1; step <= kLastZoomStep; ++step) {
        const int f = kZoomFactor[static_cast<size_t>(step)];
        if (f + 1 <= LevelBits::kWindowBits && !TheNarrowFactors::Holds(f)) {
            return false;
        }
    }
    return true;
}());

// Columns longer than a window: each column's bytes are folded straight from the row, a vector
// at a time, which beats packing them first.
void DrawWideColumns(const Track& t, const SampleRow& row, int bit, const RowSummary* summary) {
    const ColumnSamples columns(t, row);
    const int64_t count = columns.Count(t.width);
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    TrackColumns marks(count);
    const auto markColumns = [&](int64_t from, int64_t end, auto differs) {
        marks.Set(from, end, [&](int64_t x) {
            const int64_t lo = columns.Lowest(x);
            const int64_t n = columns.Highest(x) - lo + 1;
            return ColumnLevel{!differs(lo, n), (row.At(lo) & mask) != 0};
        });
    };
    if (summary != nullptr) {
        markColumns(0, count, [&](int64_t lo, int64_t n) {
            return DiffersInBits(row, summary, lo, n, mask);
        });
    } else {
        // Without a summary the plain scan is inlined into the column loop; the whole columns,
        // all F + 1 of their samples inside the row, go without the cut columns' bounds.
        const auto plain = [&](int64_t lo, int64_t n) { return DiffersInBits(row, lo, n, mask); };
        const std::pair<int64_t, int64_t> whole = columns.Whole(0, count);
        const int64_t wholeFrom = whole.first; // a variable, not a binding: the lambda reads it
        const int64_t wholeEnd = whole.second;
        markColumns(0, wholeFrom, plain);
        if (wholeFrom < wholeEnd) {
            const int64_t f = t.factor;
            const uint8_t* first = row.data() + columns.Lowest(wholeFrom);
            marks.Set(wholeFrom, wholeEnd, [&](int64_t x) {
                const uint8_t* p = first + (x - wholeFrom) * f;
                return ColumnLevel{!BitsDifferLong(p, f + 1, mask), (p[0] & mask) != 0};
            });
        }
        markColumns(wholeEnd, count, plain);
    }
    marks.Draw(*t.dc, ColumnRows(t), t.dotColor);
}

void DrawChannel(const Track& t, const SampleRow& row, int bit, const RowSummary* summary) {
    // An empty row has no first sample for the columns before its start to read.
    if (row.length() == 0) {
        return;
    }
    if (!t.Decimating()) {
        DrawChannelRuns(t, row, bit);
    } else if (t.factor + 1 <= LevelBits::kWindowBits) {
        TheNarrowFactors::Draw(t, row, bit);
    } else {
        DrawWideColumns(t, row, bit, UsableSummary(summary, row.length(), t.factor));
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
            const uint8_t* LaStatus, const RowSummary* summary) noexcept {
    if (dc == nullptr || slotRecord == nullptr || sourceCode == nullptr || zoom > kLastZoomStep) {
        return;
    }
    const int h = heightCode + kHeightBase;
    const Track t{dc, start, zoom,  kZoomFactor[zoom], slotRecord[kSlotTriggerShift],
                  h,  top,   width, dotColor};
    const int code = *sourceCode;
    if (code >= kFirstChannelCode) {
        DrawChannel(t, SampleRow(channelRow, rowLen), bit & 7, summary);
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
