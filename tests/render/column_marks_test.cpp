// The fast paths under the trace drawing against plain references, pixel for pixel and bit for
// bit: the surface's batched column marks, zoomed-in trace columns, zoomed-out trace columns and
// zoomed-out channel columns against the SetPixelV, MoveToEx and LineTo calls they stand for, the
// bit-change scan and the packed channel levels against byte loops, the short columns' scan
// against the range of each column, and the stepped interpolation lines against the division.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/raster_dc.h"
#include "render/api/drawing.h"
#include "render/column_batch.h"
#include "render/level_bits.h"
#include "render/line_steps.h"
#include "render/sample_scan.h"

namespace {

using platform::ColorRef;
using platform::ColumnMark;
using platform::RasterDeviceContext;
using platform::Rgb;

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr ColorRef kPen = Rgb(10, 200, 30);
constexpr ColorRef kDot = Rgb(250, 20, 90);
constexpr ColorRef kAfter = Rgb(1, 2, 3);

// Marks of every kind: dots and strokes both ways, strokes of no length, off the surface on every
// side, and far enough off that the row arithmetic would overflow an int.
std::vector<ColumnMark> GeneratedMarks(uint32_t seed) {
    std::mt19937 gen(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const int far[] = {INT_MIN, INT_MIN + 1, -1000, kHeight + 1000, INT_MAX - 1, INT_MAX};
    std::vector<ColumnMark> marks;
    for (int i = 0; i < 300; ++i) {
        ColumnMark m{pick(-3, kWidth + 2), pick(-4, kHeight + 3), pick(-4, kHeight + 3),
                     pick(0, 2) == 0};
        if (pick(0, 15) == 0) {
            m.y0 = far[pick(0, 5)];
        }
        if (pick(0, 15) == 0) {
            m.y1 = far[pick(0, 5)];
        }
        if (pick(0, 10) == 0) {
            m.y1 = m.y0;
        }
        marks.push_back(m);
    }
    return marks;
}

// The surface's pixels, with one more line from where the pen was left, so that the pen's end
// position is compared too.
std::vector<ColorRef> Finish(RasterDeviceContext& dc) {
    dc.SetPen(kAfter, 1);
    dc.LineTo(kWidth / 2, kHeight / 2);
    std::vector<ColorRef> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels.push_back(dc.Pixel(x, y));
        }
    }
    return pixels;
}

// The marks drawn as one batch and as the calls they stand for, one by one, from the same pen and
// position: the finished pixels of each.
std::pair<std::vector<ColorRef>, std::vector<ColorRef>>
DrawBothWays(const std::vector<ColumnMark>& marks, int penWidth) {
    RasterDeviceContext batched(kWidth, kHeight);
    RasterDeviceContext calls(kWidth, kHeight);
    for (RasterDeviceContext* dc : {&batched, &calls}) {
        dc->SetPen(kPen, penWidth);
        dc->MoveToEx(3, 4);
    }
    batched.DrawColumnMarks(marks.data(), marks.size(), kDot);
    for (const ColumnMark& m : marks) {
        if (m.dot) {
            calls.SetPixelV(m.x, m.y0, kDot);
        } else {
            calls.MoveToEx(m.x, m.y0);
            calls.LineTo(m.x, m.y1);
        }
    }
    return {Finish(batched), Finish(calls)};
}

TEST(ColumnMarks, MatchTheCallsTheyStandFor) {
    for (int penWidth : {1, 2, 3}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            const std::vector<ColumnMark> marks = GeneratedMarks(seed);
            const auto [batched, calls] = DrawBothWays(marks, penWidth);
            ASSERT_EQ(batched, calls) << "pen " << penWidth << " seed " << seed;
        }
    }
}

// Runs of equal strokes in neighbouring columns (a busy channel track), which the surface stores
// a row at a time: runs across the surface's edges, broken by a dot, a gap or another stroke, and
// at the far ends of the column range.
TEST(ColumnMarks, RunsOfEqualStrokesMatchTheCalls) {
    std::mt19937 gen(9);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int penWidth : {1, 2}) {
        for (uint32_t seed = 0; seed < 30; ++seed) {
            std::vector<ColumnMark> marks;
            while (marks.size() < 200) {
                const int x = seed == 0 ? INT_MAX - 3 : pick(-8, kWidth + 2);
                const int y0 = pick(-3, kHeight + 2);
                const int y1 = pick(0, 3) == 0 ? y0 : pick(-3, kHeight + 2);
                const bool dot = pick(0, 5) == 0;
                for (int k = 0, n = pick(1, 12); k < n && (x < INT_MAX - k); ++k) {
                    marks.push_back({x + k, y0, y1, dot});
                }
                if (seed == 0) {
                    marks.push_back({INT_MAX, y0, y1, false});
                }
            }
            const auto [batched, calls] = DrawBothWays(marks, penWidth);
            ASSERT_EQ(batched, calls) << "pen " << penWidth << " seed " << seed;
        }
    }
}

TEST(ColumnMarks, DotsOnlyLeaveThePenWhereItWas) {
    const ColumnMark dots[] = {{5, 5, 5, true}, {6, 7, 7, true}};
    RasterDeviceContext batched(kWidth, kHeight);
    RasterDeviceContext calls(kWidth, kHeight);
    for (RasterDeviceContext* dc : {&batched, &calls}) {
        dc->SetPen(kPen, 1);
        dc->MoveToEx(30, 2);
    }
    batched.DrawColumnMarks(dots, 2, kDot);
    calls.SetPixelV(5, 5, kDot);
    calls.SetPixelV(6, 7, kDot);
    EXPECT_EQ(Finish(batched), Finish(calls));
}

bool ReferenceDiffers(const std::vector<uint8_t>& row, int64_t first, int64_t count, uint8_t mask) {
    const auto at = [&](int64_t i) { return row[static_cast<size_t>(std::max<int64_t>(i, 0))]; };
    for (int64_t i = first; i < first + count; ++i) {
        if (((at(i) ^ at(first)) & mask) != 0) {
            return true;
        }
    }
    return false;
}

TEST(BitChangeScan, MatchesAByteLoopAtEveryShortLengthAndPlace) {
    std::mt19937 gen(11);
    std::vector<uint8_t> row(200);
    for (auto& b : row) {
        // Mostly steady bits, so that both answers occur.
        b = static_cast<uint8_t>(gen() % 8 == 0 ? gen() : 0x5A);
    }
    const outr5::SampleRow samples(row.data(), static_cast<int64_t>(row.size()));
    for (int64_t count = 1; count <= 40; ++count) {
        for (int64_t first = -3; first + count <= static_cast<int64_t>(row.size()); ++first) {
            for (int bit = 0; bit < 8; ++bit) {
                const uint8_t mask = static_cast<uint8_t>(1u << bit);
                ASSERT_EQ(outr5::DiffersInBits(samples, first, count, mask),
                          ReferenceDiffers(row, first, count, mask))
                    << "first " << first << " count " << count << " bit " << bit;
            }
        }
    }
}

// Short columns scanned many at once against ScanRange column by column: every short factor,
// column counts around the stretch the scan takes a turn, odd starts, flat runs and noise, and a
// row that ends exactly where the last column's reach does.
TEST(ShortColumnScan, MatchesTheRangeOfEachColumn) {
    std::mt19937 gen(17);
    for (int f = 1; f < outr5::kShortColumn; ++f) {
        for (const int64_t columns : {1, 2, 63, 64, 65, 200}) {
            for (const int64_t start : {0, 1, 5}) {
                std::vector<uint8_t> row(
                    static_cast<size_t>(start + columns * f + outr5::kShortColumn - 1));
                for (auto& b : row) {
                    b = static_cast<uint8_t>(gen() % 3 == 0 ? gen() : 100 + gen() % 3);
                }
                const outr5::SampleRow samples(row.data(), static_cast<int64_t>(row.size()));
                std::vector<uint8_t> mins(static_cast<size_t>(columns));
                std::vector<uint8_t> maxs(mins.size());
                outr5::ScanShortColumns(row.data() + start, f, columns, mins.data(), maxs.data());
                for (int64_t c = 0; c < columns; ++c) {
                    const outr5::ByteRange r = outr5::ScanRange(samples, start + c * f, f);
                    ASSERT_EQ(mins[static_cast<size_t>(c)], r.min)
                        << "f " << f << " columns " << columns << " start " << start << " c " << c;
                    ASSERT_EQ(maxs[static_cast<size_t>(c)], r.max)
                        << "f " << f << " columns " << columns << " start " << start << " c " << c;
                }
            }
        }
    }
}

// Columns longer than the vector loop's turn, where the scan may stop early: a lone change at
// every place of the column (its last sample included) or none, for each bit.
TEST(BitChangeScan, MatchesAByteLoopOnLongColumnsWithOneChangeAnywhere) {
    constexpr int64_t kCount = 201;
    std::vector<uint8_t> row(kCount + 40, 0x5A);
    const outr5::SampleRow samples(row.data(), static_cast<int64_t>(row.size()));
    for (int64_t count : {int64_t{17}, int64_t{64}, int64_t{65}, int64_t{101}, kCount}) {
        for (int64_t change = -1; change < count; ++change) {
            std::fill(row.begin(), row.end(), 0x5A);
            if (change >= 0) {
                row[static_cast<size_t>(3 + change)] ^= 0x11; // bits 0 and 4
            }
            for (int bit = 0; bit < 8; ++bit) {
                const uint8_t mask = static_cast<uint8_t>(1u << bit);
                ASSERT_EQ(outr5::DiffersInBits(samples, 3, count, mask),
                          ReferenceDiffers(row, 3, count, mask))
                    << "count " << count << " change " << change << " bit " << bit;
            }
        }
    }
}

// A zoomed-in trace's columns drawn in one call and as the SetPixelV, MoveToEx and LineTo calls
// they stand for: rows past the surface's bottom (values are bytes, the surface shorter),
// columns past its right edge and before its left, shifts both ways, mostly flat stretches with
// flat and rising last joins, empty ranges, and a wide pen: the same pixels and pen end.
TEST(TraceColumns, MatchTheCallsTheyStandFor) {
    std::mt19937 gen(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    std::vector<uint8_t> values(200);
    for (int penWidth : {1, 2}) {
        for (int round = 0; round < 200; ++round) {
            for (auto& v : values) {
                v = pick(0, 2) == 0 ? static_cast<uint8_t>(pick(0, 255))
                                    : static_cast<uint8_t>(pick(10, 13)); // mostly flat
            }
            const ptrdiff_t shift = pick(-5, 20);
            const int dotsFrom = pick(std::max<int>(-3, 0 - static_cast<int>(shift)), 20);
            const int dotsEnd = pick(dotsFrom - 2, kWidth + 4);
            const int joinsFrom = pick(std::max<int>(-3, 1 - static_cast<int>(shift)), 20);
            const int joinsEnd = pick(joinsFrom - 2, kWidth + 4);
            if (pick(0, 1) == 0 && joinsEnd > joinsFrom) {
                values[static_cast<size_t>(joinsEnd - 1 + shift)] =
                    values[static_cast<size_t>(joinsEnd - 2 + shift)];
            }
            RasterDeviceContext batched(kWidth, kHeight);
            RasterDeviceContext calls(kWidth, kHeight);
            for (RasterDeviceContext* dc : {&batched, &calls}) {
                dc->SetPen(kPen, penWidth);
                dc->MoveToEx(3, 4);
            }
            batched.DrawTraceColumns(values.data(), shift, dotsFrom, dotsEnd, joinsFrom, joinsEnd,
                                     kDot);
            for (int x = dotsFrom; x < dotsEnd; ++x) {
                calls.SetPixelV(x, values[static_cast<size_t>(x + shift)], kDot);
            }
            for (int x = joinsFrom; x < joinsEnd; ++x) {
                calls.MoveToEx(x, values[static_cast<size_t>(x - 1 + shift)]);
                calls.LineTo(x, values[static_cast<size_t>(x + shift)]);
            }
            ASSERT_EQ(Finish(batched), Finish(calls)) << "pen " << penWidth << " round " << round;
        }
    }
}

// The marks a zoomed-out trace's column stands for, as the decimating steps drew them mark by
// mark: a flat column's dot, the stroke over its span, and the join to a next column wholly above
// or below.
std::vector<ColumnMark> RangeMarks(const std::vector<uint8_t>& minima,
                                   const std::vector<uint8_t>& maxima, int count, int computed,
                                   bool joins) {
    std::vector<ColumnMark> marks;
    for (int x = 0; x < count; ++x) {
        const int mn = minima[static_cast<size_t>(x)];
        const int mx = maxima[static_cast<size_t>(x)];
        const bool hasNext = x + 1 < computed;
        const int nextMn = hasNext ? minima[static_cast<size_t>(x) + 1] : mn;
        const int nextMx = hasNext ? maxima[static_cast<size_t>(x) + 1] : mx;
        const bool flat = mn == mx;
        if (mn > nextMx) {
            if (flat) {
                marks.push_back({x, mx, mx, true});
            }
            marks.push_back({x, mx, mn, false});
            if (joins) {
                marks.push_back({x, mn, nextMx - 1, false});
            }
        } else if (mx >= nextMn) {
            if (flat) {
                marks.push_back({x, mx, mx, true});
            }
            marks.push_back({x, mx, mn, false});
        } else {
            if (flat) {
                marks.push_back({x, mn, mn, true});
            }
            marks.push_back({x, mn, mx, false});
            if (joins) {
                marks.push_back({x, mx, nextMn + 1, false});
            }
        }
    }
    return marks;
}

// A zoomed-out trace's columns drawn in one call, by the surface and as the base class's calls,
// against the marks they replace drawn call by call: flat columns (their dot shown or covered by
// a join), overlapping spans, next columns wholly above and below, rows past the surface's
// bottom (spans are bytes, the surface shorter), columns past its right edge, the last column
// with and without a computed neighbour, joins on and off, and a wide pen: the same pixels and
// pen end.
TEST(RangeColumns, MatchTheMarksTheyReplace) {
    std::mt19937 gen(31);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int penWidth : {1, 2}) {
        for (int round = 0; round < 300; ++round) {
            const int computed = pick(0, kWidth + 8);
            std::vector<uint8_t> minima(static_cast<size_t>(computed) + 1);
            std::vector<uint8_t> maxima(minima.size());
            // Spans near the surface's height, or anywhere in a byte; flat ones often.
            const int reach = pick(0, 3) == 0 ? 255 : kHeight + 4;
            for (size_t x = 0; x < minima.size(); ++x) {
                const int a = pick(0, reach);
                const int b = pick(0, 2) == 0 ? a : pick(0, reach);
                minima[x] = static_cast<uint8_t>(std::min(a, b));
                maxima[x] = static_cast<uint8_t>(std::max(a, b));
            }
            const int count = pick(0, 1) == 0 ? computed : pick(0, computed);
            const bool joins = pick(0, 3) != 0;
            RasterDeviceContext batched(kWidth, kHeight);
            RasterDeviceContext base(kWidth, kHeight);
            RasterDeviceContext calls(kWidth, kHeight);
            for (RasterDeviceContext* dc : {&batched, &base, &calls}) {
                dc->SetPen(kPen, penWidth);
                dc->MoveToEx(3, 4);
            }
            batched.DrawRangeColumns(minima.data(), maxima.data(), count, computed, joins, kDot);
            base.DeviceContext::DrawRangeColumns(minima.data(), maxima.data(), count, computed,
                                                 joins, kDot);
            const std::vector<ColumnMark> marks =
                RangeMarks(minima, maxima, count, computed, joins);
            calls.DeviceContext::DrawColumnMarks(marks.data(), marks.size(), kDot);
            const std::vector<ColorRef> expected = Finish(calls);
            ASSERT_EQ(Finish(batched), expected) << "pen " << penWidth << " round " << round;
            ASSERT_EQ(Finish(base), expected) << "pen " << penWidth << " round " << round;
        }
    }
}

// A zoomed-out channel track's columns as bits, drawn by the surface a row at a time, against
// the SetPixelV, MoveToEx and LineTo calls they stand for: quiet, busy and mixed words (those of
// few lit columns too), tracks starting off the surface on either side and running past it,
// rows off the surface and far off, both levels on one row, strokes of no length and upward, and
// a wide pen; the same pixels and pen end.
TEST(LevelColumns, MatchTheCallsTheyStandFor) {
    constexpr int kWide = 200; // more than three words of columns across the surface
    std::mt19937_64 gen(21);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const auto word = [&] {
        switch (pick(0, 4)) {
        case 0:
            return uint64_t{0};
        case 1:
            return ~uint64_t{0};
        case 2:
            return ~(uint64_t{1} << pick(0, 63)); // one column apart
        default:
            return static_cast<uint64_t>(gen());
        }
    };
    const int far[] = {INT_MIN, INT_MIN + 1, -1000, kHeight + 1000, INT_MAX - 1, INT_MAX};
    const auto row = [&] { return pick(0, 12) == 0 ? far[pick(0, 5)] : pick(-3, kHeight + 2); };
    for (int penWidth : {1, 2}) {
        for (int round = 0; round < 300; ++round) {
            std::array<uint64_t, 6> uniform{};
            std::array<uint64_t, 6> high{};
            for (size_t w = 0; w < uniform.size(); ++w) {
                uniform[w] = word();
                high[w] = word();
            }
            const int x0 = pick(0, 3) == 0 ? pick(-140, -1) : pick(0, kWide + 5);
            const auto count = static_cast<size_t>(pick(0, 64 * 6));
            platform::LevelRows rows{row(), row(), row(), row()};
            if (pick(0, 5) == 0) {
                rows.low = rows.high;
            }
            if (pick(0, 5) == 0) {
                rows.strokeTo = rows.strokeFrom;
            }
            RasterDeviceContext batched(kWide, kHeight);
            RasterDeviceContext calls(kWide, kHeight);
            for (RasterDeviceContext* dc : {&batched, &calls}) {
                dc->SetPen(kAfter, 1);
                for (int y = 0; y < kHeight; y += 3) {
                    dc->MoveToEx(0, y); // pixels of their own, kept where no column is lit
                    dc->LineTo(kWide, y);
                }
                dc->SetPen(kPen, penWidth);
                dc->MoveToEx(3, 4);
            }
            batched.DrawLevelColumns(x0, count, uniform.data(), high.data(), rows, kDot);
            calls.DeviceContext::DrawLevelColumns(x0, count, uniform.data(), high.data(), rows,
                                                  kDot);
            for (RasterDeviceContext* dc : {&batched, &calls}) {
                dc->SetPen(kAfter, 1);
                dc->LineTo(kWide / 2, kHeight / 2);
            }
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWide; ++x) {
                    ASSERT_EQ(batched.Pixel(x, y), calls.Pixel(x, y))
                        << "pen " << penWidth << " round " << round << " at " << x << ", " << y;
                }
            }
        }
    }
}

// Packed levels: every length around the vector and word sizes, from odd places in the row, each
// bit's levels, uniform runs of every short length and every change, against the bytes.
TEST(PackedLevels, MatchTheBytesAtEveryShortLengthAndPlace) {
    std::mt19937 gen(12);
    std::vector<uint8_t> row(400);
    for (auto& b : row) {
        b = static_cast<uint8_t>(gen() % 6 == 0 ? gen() : 0xA5);
    }
    const auto bitOf = [&](int64_t i, int bit) {
        return ((row[static_cast<size_t>(i)] >> bit) & 1) != 0;
    };
    auto levels = std::make_unique<outr5::LevelBits>();
    for (int64_t count = 1; count <= 140; ++count) {
        for (const int64_t offset : {0, 1, 7, 13}) {
            for (int bit = 0; bit < 8; ++bit) {
                levels->Fill(row.data() + offset, count, bit);
                std::vector<int64_t> changes;
                levels->ForEachChange(1, count, [&](int64_t k) { changes.push_back(k); });
                std::vector<int64_t> expectedChanges;
                for (int64_t k = 0; k < count; ++k) {
                    ASSERT_EQ(levels->Level(k), bitOf(offset + k, bit))
                        << "count " << count << " offset " << offset << " bit " << bit << " k "
                        << k;
                    if (k > 0 && bitOf(offset + k, bit) != bitOf(offset + k - 1, bit)) {
                        expectedChanges.push_back(k);
                    }
                    bool uniform = true;
                    for (int64_t hi = k; hi < count; ++hi) {
                        uniform = uniform && bitOf(offset + hi, bit) == bitOf(offset + k, bit);
                        ASSERT_EQ(levels->Uniform(k, hi), uniform)
                            << "count " << count << " offset " << offset << " bit " << bit
                            << " run " << k << ".." << hi;
                    }
                }
                ASSERT_EQ(changes, expectedChanges)
                    << "count " << count << " offset " << offset << " bit " << bit;
            }
        }
    }
}

// Every line the interpolating steps can draw: each factor, each start level and each rise or
// fall that stays inside a byte.
TEST(SteppedLine, MatchesTheTruncatingDivisionForEveryLine) {
    constexpr int kMaxFactor = 50;
    uint8_t stepped[kMaxFactor];
    for (int step = 0; step < outr5::kOneToOneStep; ++step) {
        const int f = outr5::kZoomFactor[step];
        const outr5::LineSteps steps(f);
        for (int a = 0; a <= 255; ++a) {
            for (int d = -a; a + d <= 255; ++d) {
                steps.Draw(stepped, f, a, d);
                for (int j = 0; j < f; ++j) {
                    ASSERT_EQ(stepped[j], static_cast<uint8_t>(a + d * j / f))
                        << "factor " << f << " from " << a << " by " << d << " entry " << j;
                }
            }
        }
    }
}

} // namespace
