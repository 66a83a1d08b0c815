// The graticule and the analog traces: where each pixel lands at the zoom steps, the work-area
// slices, and the bounds of the work area, the row and the trigger shift.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "render/api/drawing.h"
#include "tests/render/raster_fixture.h"

namespace {

using namespace render_test;
using outr5::DrawWork;

constexpr uint8_t kLines = 255;
constexpr uint8_t kDotsOnly = 0;
// Samples per row of the capture buffer at the largest record depth.
constexpr int32_t kLargestRow = 4097 * 1024;

struct GridCase {
    int16_t width;
    int rowDots;
    int columns;
};

class GridWidths : public testing::TestWithParam<GridCase> {};

TEST_P(GridWidths, DrawsRowDotsEveryTenPixelsAndColumnsEveryFifty) {
    const GridCase c = GetParam();
    Surface s(900, 260);
    outr5::Grid(&s.dc, kDot, c.width);
    Pixels expected;
    for (int r = 0; r < 11; ++r) {
        for (int i = 1; i <= c.rowDots; ++i) {
            expected.insert({10 * i, 3 + 25 * r});
        }
    }
    for (int i = 0; i < c.columns; ++i) {
        for (int d = 0; d < 49; ++d) {
            expected.insert({50 * i, 8 + 5 * d});
        }
    }
    EXPECT_EQ(s.Lit(kDot), expected);
    EXPECT_EQ(s.All().size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Grid, GridWidths,
                         testing::Values(GridCase{849, 84, 17}, GridCase{850, 85, 18},
                                         GridCase{9, 0, 1}, GridCase{450, 45, 10}));

// One Drawzoom call over `row`, p[0] at sample `first`.
struct TraceCall {
    std::vector<uint8_t> row;
    int step;
    int32_t first;
    int16_t width;
    uint8_t lineFlag;
    int32_t trigShift = 0; // slot element 3
    uint8_t trace = 0;
};

void Draw(Surface& s, DrawWork& work, const TraceCall& c) {
    std::array<int32_t, outr5::kSlotRecordSize> slot{};
    slot[outr5::kSlotTriggerShift] = c.trigShift;
    outr5::Drawzoom(c.trace, &s.dc, c.row.data(), work, static_cast<int16_t>(c.step), slot.data(),
                    c.first, kDot, c.lineFlag, c.width, static_cast<int32_t>(c.row.size()));
}

// The row of the dot in each column 0 .. n - 1, or -1 where the column has no dot.
std::vector<int> DotRows(const Surface& s, int n) {
    std::vector<int> rows(n, -1);
    for (const auto& [x, y] : s.Lit(kDot)) {
        if (x < n) {
            rows[x] = y;
        }
    }
    return rows;
}

std::vector<int> Sequence(int from, int count, int step) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(from + i * step);
    }
    return v;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Drawzoom, StepAbove15OrTraceBeyondTheSlicesDrawsAndStoresNothing) {
    Surface s(16, 256);
    auto work = std::make_unique<DrawWork>();
    work->fill(0xAA);
    const auto before = *work;
    Draw(s, *work, {{1, 2, 3, 4}, 16, 0, 3, kLines});
    Draw(s, *work, {{1, 2, 3, 4}, 5, 0, 3, kLines, 0, outr5::kTraceSlices});
    EXPECT_TRUE(s.All().empty());
    EXPECT_EQ(*work, before);
}

TEST(Drawzoom, OneToOneDrawsADotPerSampleAndJoinsColumnsUpToTheirDots) {
    Surface s(8, 256);
    auto work = std::make_unique<DrawWork>();
    Draw(s, *work, {{100, 104, 108, 108, 105, 1}, 5, 0, 4, kLines, 0, 2});
    std::map<std::pair<int, int>, ColorRef> expected = {
        {{0, 100}, kDot}, {{1, 104}, kDot}, {{2, 108}, kDot}, {{3, 108}, kDot}};
    for (int y = 100; y < 104; ++y) {
        expected[{1, y}] = kPen;
    }
    for (int y = 104; y < 108; ++y) {
        expected[{2, y}] = kPen;
    }
    for (int y = 106; y <= 108; ++y) {
        expected[{4, y}] = kPen; // the join of column W toward sample W
    }
    EXPECT_EQ(s.All(), expected);
    const uint8_t* slice = work->data() + 2 * outr5::kSliceBytes;
    EXPECT_EQ(std::vector<uint8_t>(slice, slice + 5),
              (std::vector<uint8_t>{100, 104, 108, 108, 105}));
}

TEST(Drawzoom, OneToOneFlatTraceShowsOnlyItsDots) {
    Surface s(8, 256);
    auto work = std::make_unique<DrawWork>();
    Draw(s, *work, {std::vector<uint8_t>(10, 77), 5, 0, 6, kLines});
    EXPECT_EQ(s.All().size(), 6u);
    EXPECT_EQ(s.Lit(kDot).size(), 6u);
}

struct InterpolationCase {
    const char* name;
    std::vector<uint8_t> row; // row[0] is the sample before p
    int step;
    int32_t trigShift;
    std::vector<int> columns; // the dot row of each column
};

class Interpolation : public testing::TestWithParam<InterpolationCase> {};

TEST_P(Interpolation, PlacesEachColumnOnTheLineBetweenSamples) {
    const InterpolationCase& c = GetParam();
    Surface s(64, 256);
    auto work = std::make_unique<DrawWork>();
    const int n = static_cast<int>(c.columns.size());
    Draw(s, *work, {c.row, c.step, 1, static_cast<int16_t>(n), kDotsOnly, c.trigShift});
    EXPECT_EQ(DotRows(s, n), c.columns);
    EXPECT_EQ(s.All().size(), static_cast<size_t>(n));
}

INSTANTIATE_TEST_SUITE_P(
    Drawzoom, Interpolation,
    testing::Values(
        InterpolationCase{
            "Rising", {100, 100, 150, 150}, 0, 0, Concat(Sequence(100, 50, 1), {150})},
        InterpolationCase{
            "FallingTruncates", {150, 150, 100, 100}, 0, 0, Concat(Sequence(150, 50, -1), {100})},
        // S[2] = 10, S[3] = 10 + (-3 x 1) / 2 = 9.
        InterpolationCase{"StepFourHalves", {10, 10, 7, 7}, 4, 0, {10, 9, 7}},
        // A trigger shift of one pixel moves the picture one pixel left.
        InterpolationCase{"TriggerShift", {10, 10, 7, 7}, 4, -1, {9, 7, 7}}),
    [](const testing::TestParamInfo<InterpolationCase>& info) { return info.param.name; });

// A ramp 11, 12, 13, .. from p[0] (p[-1] = 10).
std::vector<uint8_t> Ramp() {
    std::vector<uint8_t> row(240);
    for (size_t i = 0; i < row.size(); ++i) {
        row[i] = static_cast<uint8_t>(10 + i);
    }
    return row;
}

// A square wave of 4 samples at 200 and 4 at 50 from p[0] (p[-1] = 50).
std::vector<uint8_t> Square() {
    std::vector<uint8_t> row(130);
    row[0] = 50;
    for (size_t i = 1; i < row.size(); ++i) {
        row[i] = ((i - 1) / 4) % 2 == 0 ? 200 : 50;
    }
    return row;
}

TEST(Drawzoom, RampAtZoomedInOneToOneAndZoomedOutSteps) {
    {
        SCOPED_TRACE("ten pixels per sample: each sample holds its row for ten columns");
        Surface s(40, 256);
        auto work = std::make_unique<DrawWork>();
        Draw(s, *work, {Ramp(), 2, 1, 30, kDotsOnly});
        std::vector<int> expected;
        for (int x = 0; x < 30; ++x) {
            expected.push_back(11 + x / 10);
        }
        EXPECT_EQ(DotRows(s, 30), expected);
    }
    {
        SCOPED_TRACE("one to one: one row per column");
        Surface s(40, 256);
        auto work = std::make_unique<DrawWork>();
        Draw(s, *work, {Ramp(), 5, 1, 30, kDotsOnly});
        EXPECT_EQ(DotRows(s, 30), Sequence(11, 30, 1));
    }
    {
        SCOPED_TRACE("ten samples per column: a stroke from the minimum toward the maximum");
        for (const uint8_t flag : {kDotsOnly, kLines}) {
            Surface s(40, 256);
            auto work = std::make_unique<DrawWork>();
            Draw(s, *work, {Ramp(), 8, 1, 20, flag});
            for (int c = 0; c < 20; ++c) {
                // Without the flag LineTo leaves out the maximum; the join reaches the next
                // column's minimum.
                const int bottom = flag == kLines ? 21 + 10 * c : 19 + 10 * c;
                EXPECT_EQ(s.Column(c), Rows(11 + 10 * c, bottom)) << "column " << c;
            }
            const uint8_t* maxima = work->data() + outr5::kMaximaSlice * outr5::kSliceBytes;
            EXPECT_EQ(work->at(3), 41);
            EXPECT_EQ(maxima[3], 50);
        }
    }
}

TEST(Drawzoom, SquareWaveAtZoomedInOneToOneAndZoomedOutSteps) {
    {
        SCOPED_TRACE("five pixels per sample: the edge is a five-column ramp");
        Surface s(48, 256);
        auto work = std::make_unique<DrawWork>();
        Draw(s, *work, {Square(), 3, 1, 45, kLines});
        const std::vector<int> dots = DotRows(s, 45);
        EXPECT_EQ(std::vector<int>(dots.begin() + 13, dots.begin() + 22),
                  (std::vector<int>{200, 200, 200, 170, 140, 110, 80, 50, 50}));
        EXPECT_EQ(std::vector<int>(dots.begin() + 33, dots.begin() + 41),
                  (std::vector<int>{50, 50, 50, 80, 110, 140, 170, 200}));
        // Column 16 joins column 15's row 200 down to its own dot at 170.
        EXPECT_EQ(s.Column(16), Rows(170, 200));
        EXPECT_EQ(s.dc.Pixel(16, 170), kDot);
        EXPECT_EQ(s.dc.Pixel(16, 200), kPen);
    }
    {
        SCOPED_TRACE("one to one: the edge column is one full-height stroke");
        Surface s(48, 256);
        auto work = std::make_unique<DrawWork>();
        Draw(s, *work, {Square(), 5, 1, 16, kLines});
        EXPECT_EQ(DotRows(s, 16),
                  Concat(Concat(std::vector<int>(4, 200), std::vector<int>(4, 50)),
                         Concat(std::vector<int>(4, 200), std::vector<int>(4, 50))));
        EXPECT_EQ(s.Column(4), Rows(50, 200));
        EXPECT_EQ(s.dc.Pixel(4, 50), kDot);
        EXPECT_EQ(s.Column(5), std::set<int>{50});
    }
    {
        SCOPED_TRACE("two samples per column: flat columns join across the edges");
        Surface s(48, 256);
        auto work = std::make_unique<DrawWork>();
        Draw(s, *work, {Square(), 6, 1, 8, kLines});
        EXPECT_EQ(s.Column(0), std::set<int>{200});
        EXPECT_EQ(s.Column(1), Rows(50, 200)); // next column above: up to its lowest point
        EXPECT_EQ(s.dc.Pixel(1, 200), kPen);
        EXPECT_EQ(s.Column(2), std::set<int>{50});
        // Next column below: down to its highest point; the join starts on the dot.
        EXPECT_EQ(s.Column(3), Rows(50, 200));
        EXPECT_EQ(s.dc.Pixel(3, 50), kPen);
    }
}

TEST(Drawzoom, DecimatedColumnJoinsReachTheNextColumnsNearestEnd) {
    // Columns of two samples: {100, 120}, then {50, 60} entirely above, then {60, 60} flat.
    Surface s(8, 256);
    auto work = std::make_unique<DrawWork>();
    Draw(s, *work, {{0, 100, 120, 50, 60, 60, 60, 60, 60}, 6, 1, 2, kLines});
    EXPECT_EQ(s.Column(0), Rows(60, 120));
    EXPECT_EQ(s.Column(1), Rows(51, 60)); // from its maximum 60 to its minimum 50 (left out)
    EXPECT_EQ(s.dc.Pixel(1, 50), kBackground);
}

TEST(Drawzoom, WidthOfZeroOrLessDrawsNothingButStillFillsTheSlice) {
    std::vector<uint8_t> row(100);
    for (size_t i = 0; i < row.size(); ++i) {
        row[i] = static_cast<uint8_t>(i);
    }
    struct Case {
        int step;
        int16_t width;
        int filled; // slice entries written
    };
    // Zoom step 5 gives W + 1 values; step 8 (10 samples a column) W + F columns; step 4 two
    // columns a sample while the column count is below W + 50.
    for (const Case c : {Case{5, 0, 1}, Case{8, -3, 7}, Case{4, -40, 10}}) {
        Surface s(16, 256);
        auto work = std::make_unique<DrawWork>();
        work->fill(0xEE);
        Draw(s, *work, {row, c.step, 1, c.width, kLines});
        EXPECT_TRUE(s.All().empty()) << c.step;
        EXPECT_NE(work->at(c.filled - 1), 0xEE) << c.step;
        EXPECT_EQ(work->at(c.filled), 0xEE) << c.step;
    }
}

// ---- Bounds --------------------------------------------------------------------------------

TEST(Drawzoom, WidthBeyondTheSliceStopsAtTheSlicesEnd) {
    std::vector<uint8_t> row(kLargestRow, 128);
    Surface s(3100, 256);
    auto work = std::make_unique<DrawWork>();
    work->fill(0xAA);
    outr5::Drawzoom(0, &s.dc, row.data(), *work, 14, std::array<int32_t, 51>{}.data(), 0, kDot,
                    kLines, 3000, kLargestRow);
    EXPECT_EQ(work->at(outr5::kSliceBytes - 1), 128);
    EXPECT_TRUE(std::all_of(work->begin() + outr5::kSliceBytes,
                            work->begin() + 2 * outr5::kSliceBytes,
                            [](uint8_t b) { return b == 0xAA; }));
    EXPECT_EQ(s.Column(2999), std::set<int>{128});
}

TEST(Drawzoom, TriggerShiftPastTheFilledColumnsLeavesThoseColumnsOut) {
    // Step 0 fills 150 columns for a width of 100; a shift s = 50 + 60 shows 40 of them.
    const std::vector<uint8_t> row = {90, 90, 90, 90, 90, 90};
    struct Case {
        int32_t trigShift;
        int drawnColumns;
    };
    for (const Case c : {Case{-60, 40}, Case{-200, 0}, Case{200, 0}, Case{0, 100}}) {
        Surface s(120, 256);
        auto work = std::make_unique<DrawWork>();
        Draw(s, *work, {row, 0, 1, 100, kLines, c.trigShift});
        EXPECT_EQ(static_cast<int>(s.Lit(kDot).size()), c.drawnColumns) << c.trigShift;
        if (c.drawnColumns > 0) {
            EXPECT_TRUE(s.Column(c.drawnColumns).empty());
        }
    }
}

TEST(Drawzoom, RowEndStopsTheTraceAndStartBeforeTheRowReadsItsFirstSample) {
    std::vector<uint8_t> row(100, 40);
    row[0] = 60;
    // From sample 90 of 100: step 0 interpolates 9 sample pairs (450 columns), step 5 shows 10
    // samples, step 9 one column of the last 10 samples.
    for (const auto& [step, columns] : {std::pair{0, 450}, std::pair{5, 10}, std::pair{9, 1}}) {
        Surface s(1100, 256);
        auto work = std::make_unique<DrawWork>();
        Draw(s, *work, {row, step, 90, 1000, kLines});
        EXPECT_FALSE(s.Column(columns - 1).empty()) << step;
        EXPECT_TRUE(s.Column(columns).empty()) << step;
    }
    Surface s(8, 256);
    auto work = std::make_unique<DrawWork>();
    Draw(s, *work, {row, 5, -2, 4, kDotsOnly});
    EXPECT_EQ(DotRows(s, 4), (std::vector<int>{60, 60, 60, 40}));
}

// ---- The decimating path against a plain reference ------------------------------------------

// Column minima and maxima as the decimating steps define them, cut at the row's end.
struct Reference {
    std::vector<uint8_t> min;
    std::vector<uint8_t> max;
};

Reference ReferenceColumns(const std::vector<uint8_t>& row, int64_t first, int factor,
                           int columns) {
    Reference r;
    for (int c = 0; c < columns; ++c) {
        const int64_t from = first + int64_t{c} * factor;
        if (from >= static_cast<int64_t>(row.size())) {
            break;
        }
        const int64_t to = std::min<int64_t>(from + factor, row.size());
        const auto [mn, mx] = std::minmax_element(row.begin() + from, row.begin() + to);
        r.min.push_back(*mn);
        r.max.push_back(*mx);
    }
    return r;
}

// The three column cases of the decimating steps, drawn straight from the reference columns.
void DrawReference(platform::DeviceContext& dc, const Reference& r, int width, bool lines) {
    const int n = static_cast<int>(r.min.size());
    for (int x = 0; x < std::min(width, n); ++x) {
        const int mn = r.min[x];
        const int mx = r.max[x];
        const int nextMn = x + 1 < n ? r.min[x + 1] : mn;
        const int nextMx = x + 1 < n ? r.max[x + 1] : mx;
        const bool nextBelow = mn <= nextMx && mx < nextMn;
        dc.SetPixelV(x, nextBelow ? mn : mx, kDot);
        dc.MoveToEx(x, nextBelow ? mn : mx);
        dc.LineTo(x, nextBelow ? mx : mn);
        if (lines && mn > nextMx) {
            dc.LineTo(x, nextMx - 1);
        } else if (lines && nextBelow) {
            dc.LineTo(x, nextMn + 1);
        }
    }
}

// The first pixel where two surfaces of one size differ, or "" when none does.
std::string FirstDifference(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.dc.height(); ++y) {
        for (int x = 0; x < a.dc.width(); ++x) {
            if (a.dc.Pixel(x, y) != b.dc.Pixel(x, y)) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

TEST(Drawzoom, DecimationMatchesThePlainReferenceOnGeneratedRecords) {
    std::mt19937 random(12345);
    for (const int32_t length : {kLargestRow, 99991, 4099}) {
        std::vector<uint8_t> row(length);
        // A noisy sine, so that columns overlap, rise and fall.
        for (int32_t i = 0; i < length; ++i) {
            row[i] = static_cast<uint8_t>(128 + 90 * std::sin(i / 3000.0) + random() % 31 - 15);
        }
        for (int step = 6; step <= 15; ++step) {
            const int factor = outr5::kZoomFactor[step];
            for (const int32_t first : {7, length - 850 * factor - 13, length - 77}) {
                if (first < 0) {
                    continue;
                }
                auto work = std::make_unique<DrawWork>();
                Surface s(851, 256);
                Draw(s, *work, {row, step, first, 850, kLines, 0, 3});
                const Reference r = ReferenceColumns(row, first, factor, 850 + factor);
                const size_t n = std::min<size_t>(r.min.size(), outr5::kSliceBytes);
                const uint8_t* slice = work->data() + 3 * outr5::kSliceBytes;
                const uint8_t* maxima = work->data() + outr5::kMaximaSlice * outr5::kSliceBytes;
                ASSERT_TRUE(std::equal(r.min.begin(), r.min.begin() + n, slice))
                    << length << " step " << step << " first " << first;
                ASSERT_TRUE(std::equal(r.max.begin(), r.max.begin() + n, maxima));
                Surface expected(851, 256);
                DrawReference(expected.dc, r, 850, true);
                ASSERT_EQ(FirstDifference(s, expected), "")
                    << length << " step " << step << " first " << first;
            }
        }
    }
}

// Flat stretches at several levels with steps between them, so that many columns are flat (their
// dot shows) and the others start their stroke on the dot: every decimating step, lines or dots
// only, a one-pixel and a wide pen, against the reference's dot and strokes.
TEST(Drawzoom, DecimatedFlatAndSteppedColumnsMatchThePlainReference) {
    std::vector<uint8_t> row(60000);
    for (size_t i = 0; i < row.size(); ++i) {
        row[i] = static_cast<uint8_t>(40 + 30 * ((i / 1700) % 5) + ((i / 3001) % 2));
    }
    for (int step = outr5::kOneToOneStep + 1; step <= outr5::kLastZoomStep; ++step) {
        const int factor = outr5::kZoomFactor[step];
        const int32_t first = factor * 850 < 60000 ? 11 : 0;
        for (const int penWidth : {1, 3}) {
            for (const uint8_t lines : {kLines, kDotsOnly}) {
                auto work = std::make_unique<DrawWork>();
                Surface s(851, 256);
                s.dc.SetPen(kPen, penWidth);
                Draw(s, *work, {row, step, first, 850, lines, 0, 3});
                Surface expected(851, 256);
                expected.dc.SetPen(kPen, penWidth);
                DrawReference(expected.dc, ReferenceColumns(row, first, factor, 850 + factor), 850,
                              lines != 0);
                ASSERT_EQ(FirstDifference(s, expected), "")
                    << "step " << step << " pen " << penWidth << " lines " << int{lines};
            }
        }
    }
}

// ---- The zoomed-in steps against the plain calls ----------------------------------------------

// The zoomed-in slice as the steps define it: one-to-one S[i] = p[i] for i = 0..W; interpolated,
// from the sample before p, F entries a + (d j) / F (truncated) per sample while fewer than W + 50
// are filled; both cut at the row's end and the slice's size.
std::vector<int> ZoomedInSlice(const std::vector<uint8_t>& row, int64_t first, int step, int width) {
    const auto at = [&](int64_t i) { return static_cast<int>(row[std::max<int64_t>(i, 0)]); };
    const int64_t length = static_cast<int64_t>(row.size());
    std::vector<int> slice;
    if (step == outr5::kOneToOneStep) {
        for (int64_t i = 0; i <= width && i < outr5::kSliceBytes && first + i < length; ++i) {
            slice.push_back(at(first + i));
        }
        return slice;
    }
    const int f = outr5::kZoomFactor[step];
    for (int64_t k = 0; static_cast<int>(slice.size()) < width + 50 && first + k < length; ++k) {
        const int a = at(first + k - 1);
        const int d = at(first + k) - a;
        for (int j = 0; j < f && static_cast<int>(slice.size()) < outr5::kSliceBytes; ++j) {
            slice.push_back(a + d * j / f);
        }
    }
    return slice;
}

// Every dot, then every join, one call each: column x shows S[x + s] (s = F minus the trigger
// shift when interpolating, 0 one-to-one) and joins S[x - 1 + s] to it.
void DrawZoomedInReference(platform::DeviceContext& dc, const std::vector<int>& slice, int step,
                           int32_t trigShift, int width, bool lines) {
    const int64_t filled = static_cast<int64_t>(slice.size());
    const int64_t s = step == outr5::kOneToOneStep ? 0 : outr5::kZoomFactor[step] - trigShift;
    const int64_t xFirst = std::max<int64_t>(0, -s);
    const int64_t xEnd = std::min<int64_t>(width, filled - s);
    for (int64_t x = xFirst; x < xEnd; ++x) {
        dc.SetPixelV(static_cast<int>(x), slice[x + s], kDot);
    }
    if (!lines) {
        return;
    }
    for (int64_t x = std::max<int64_t>(1, xFirst + 1); x <= std::min<int64_t>(width, filled - 1 - s);
         ++x) {
        dc.MoveToEx(static_cast<int>(x), slice[x - 1 + s]);
        dc.LineTo(static_cast<int>(x), slice[x + s]);
    }
}

// Noisy sines slow and fast (long flat stretches and steep ones), at every zoomed-in step, odd
// widths, the row's start and end, trigger shifts both ways, lines or dots only: the same pixels
// as the plain calls, and the pen left where they leave it.
TEST(Drawzoom, ZoomedInStepsMatchThePlainCallsOnGeneratedRecords) {
    std::mt19937 random(4242);
    for (const double period : {2000.0, 3.0}) {
        std::vector<uint8_t> row(20011);
        for (auto& b : row) {
            const double i = static_cast<double>(&b - row.data());
            b = static_cast<uint8_t>(128 + 100 * std::sin(i / period) + random() % 5 - 2);
        }
        for (int step = 0; step <= outr5::kOneToOneStep; ++step) {
            for (const int16_t width : {int16_t{851}, int16_t{333}, int16_t{1}}) {
                for (const int32_t first : {0, 1, 5000, 20011 - 40, 20010}) {
                    for (const int32_t trigShift : {0, 9, -7}) {
                        for (const uint8_t lines : {kLines, kDotsOnly}) {
                            auto work = std::make_unique<DrawWork>();
                            Surface fast(900, 256);
                            Draw(fast, *work, {row, step, first, width, lines, trigShift, 1});
                            Surface plain(900, 256);
                            DrawZoomedInReference(plain.dc,
                                                  ZoomedInSlice(row, first, step, width), step,
                                                  trigShift, width, lines != 0);
                            for (Surface* done : {&fast, &plain}) {
                                done->dc.LineTo(450, 128); // from where the pen was left
                            }
                            ASSERT_EQ(FirstDifference(fast, plain), "")
                                << "period " << period << " step " << step << " width " << width
                                << " first " << first << " shift " << trigShift << " lines "
                                << int{lines};
                        }
                    }
                }
            }
        }
    }
}

} // namespace
