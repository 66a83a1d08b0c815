// The raster drawing surface: GDI's line end-point rule, clipping, colours, borrowed buffers.
#include "platform/raster_dc.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::ColorRef;
using platform::RasterDeviceContext;
using platform::Rgb;
using Points = std::set<std::pair<int, int>>;

// LitPixels treats this value as unlit, so whatever a test draws must have another colour to be
// seen.
constexpr ColorRef kBlack = 0;
constexpr ColorRef kPen = Rgb(10, 200, 30);

// Returns positions only: the set hides drawing order and repeated writes, and a pixel in a wrong
// but non-black colour still counts as lit. Colours need their own checks.
Points LitPixels(const RasterDeviceContext& dc) {
    Points lit;
    for (int y = 0; y < dc.height(); ++y) {
        for (int x = 0; x < dc.width(); ++x) {
            if (dc.Pixel(x, y) != kBlack) {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

// Each call draws on a fresh 16 x 16 surface, so results can be compared with one another. Keep
// coordinates within 0..15, or clipping will remove pixels from the set.
Points DrawLine(int x0, int y0, int x1, int y1, int width = 1) {
    RasterDeviceContext dc(16, 16);
    dc.SetPen(kPen, width);
    dc.MoveToEx(x0, y0);
    dc.LineTo(x1, y1);
    return LitPixels(dc);
}

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    Points expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of a dump of the struct.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEndPoints : public testing::TestWithParam<LineCase> {};

TEST_P(LineEndPoints, LightsTheLineWithoutItsEndPoint) {
    const LineCase& c = GetParam();
    EXPECT_EQ(DrawLine(c.x0, c.y0, c.x1, c.y1), c.expected);
}

// The expected sets follow from rounding the minor coordinate at each step along the longer axis.
// In Shallow, x = 2 gives y = 0.67, so 1, and x = 5 gives 1.67, so 2; the end (6, 2) stays dark.
// In TieReversed, x = 3 gives 1.5 and still goes to 1, although the line is drawn towards smaller
// y.
INSTANTIATE_TEST_SUITE_P(
    RasterDc, LineEndPoints,
    testing::Values(LineCase{"Horizontal", 2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
                    LineCase{"HorizontalReversed", 6, 5, 2, 5, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
                    LineCase{"Vertical", 3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},
                    LineCase{"VerticalReversed", 3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}}},
                    LineCase{"Diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
                    LineCase{"AntiDiagonal", 4, 1, 1, 4, {{4, 1}, {3, 2}, {2, 3}}},
                    // A shallow line: y = x / 3 rounded, no ties.
                    LineCase{
                        "Shallow", 0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
                    // A steep line: x = y / 3 rounded.
                    LineCase{"Steep", 0, 0, 2, 6, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
                    // Ties (x = 1 and 3 fall half-way) go to the smaller y in both directions.
                    LineCase{"TieForward", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                    LineCase{"TieReversed", 4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
                    LineCase{"SteepTieReversed", 2, 4, 0, 0, {{2, 4}, {1, 3}, {1, 2}, {0, 1}}},
                    LineCase{"ZeroLength", 5, 5, 5, 5, {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(RasterDc, ReversedSlantedLinesLightTheSamePixelsApartFromTheirEnds) {
    // The first two ends produce ties: the line to (13, 4) passes y = 2.5 at x = 4, and the one to
    // (11, 9) passes y = 5.5 at x = 6. Rounding that depended on the direction would show there.
    const std::vector<std::pair<int, int>> ends = {{13, 4}, {11, 9}, {3, 14}, {0, 7}, {14, 15}};
    for (const auto& [x, y] : ends) {
        Points forward = DrawLine(1, 2, x, y);
        Points backward = DrawLine(x, y, 1, 2);
        // Each direction leaves its own end dark, so both sets get their missing end before they
        // are compared.
        forward.insert({x, y});
        backward.insert({1, 2});
        EXPECT_EQ(forward, backward) << "to " << x << "," << y;
    }
}

TEST(RasterDc, LineToMovesTheCurrentPositionToItsEnd) {
    RasterDeviceContext dc(8, 8);
    dc.SetPen(kPen, 1);
    dc.MoveToEx(1, 1);
    dc.LineTo(1, 3);
    // This line starts at (1, 3), the pixel the previous one left dark, so a joined polyline has
    // no gap at its corner.
    dc.LineTo(4, 3);
    EXPECT_EQ(LitPixels(dc), (Points{{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST(RasterDc, WidePenWidensTheStrokeAroundItsLine) {
    // The line itself lights (5, 2) and (5, 3), and width 3 spreads each into a 3 x 3 block:
    // columns 4..6, rows 1..4. Row 4 is lit by the block around (5, 3); the excluded end (5, 4)
    // adds no row 5.
    EXPECT_EQ(DrawLine(5, 2, 5, 4, 3), (Points{{4, 1},
                                               {5, 1},
                                               {6, 1},
                                               {4, 2},
                                               {5, 2},
                                               {6, 2},
                                               {4, 3},
                                               {5, 3},
                                               {6, 3},
                                               {4, 4},
                                               {5, 4},
                                               {6, 4}}));
    // Width 0 draws the same one-pixel line as width 1.
    EXPECT_EQ(DrawLine(5, 2, 5, 4, 0), DrawLine(5, 2, 5, 4, 1));
}

TEST(RasterDc, DrawingOutsideTheSurfaceIsClipped) {
    RasterDeviceContext dc(4, 3);
    dc.SetPen(kPen, 1);
    dc.SetPixel(-1, 0, kPen);
    dc.SetPixelV(4, 0, kPen);
    dc.SetPixel(0, 3, kPen);
    dc.MoveToEx(-100, 1);
    dc.LineTo(100, 1);
    // The distance between these ends is 4,000,000,000, more than a 32-bit int holds, so clipping
    // has to work with wider differences.
    dc.MoveToEx(2, -2000000000);
    dc.LineTo(2, 2000000000);
    dc.MoveToEx(-2000000000, -2000000000);
    dc.LineTo(2000000000, 2000000000);
    // This line lies wholly to the right of the surface and must add nothing.
    dc.MoveToEx(2000000000, -5);
    dc.LineTo(2000000000, 5);
    // Row 1 comes from the horizontal line, column 2 from the vertical one and (0, 0), (1, 1), (2,
    // 2) from the diagonal. Points listed twice are where lines cross; the set merges them.
    EXPECT_EQ(
        LitPixels(dc),
        (Points{{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {2, 0}, {2, 1}, {2, 2}}));
    // Reading outside the surface gives 0, the same value as black.
    EXPECT_EQ(dc.Pixel(-1, 0), 0u);
    EXPECT_EQ(dc.Pixel(4, 0), 0u);
}

TEST(RasterDc, ColoursAreStoredAsRgbPixelsAndReadBack) {
    std::vector<uint32_t> memory(4, 0);
    RasterDeviceContext dc(memory.data(), 2, 2, 2);
    dc.SetPixel(1, 0, Rgb(0x12, 0x34, 0x56));
    // The stored pixel has 0xFF in its top byte, then red, green and blue. Converting back to a
    // ColorRef leaves the top byte zero.
    EXPECT_EQ(memory[1], 0xFF123456u);
    EXPECT_EQ(dc.Pixel(1, 0), Rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(platform::ColorRefFromPixel(platform::PixelFromColorRef(0x00ABCDEF)), 0x00ABCDEFu);
}

TEST(RasterDc, BorrowedBufferKeepsItsStridePadding) {
    constexpr uint32_t kPad = 0x5A5A5A5A;
    std::vector<uint32_t> memory(3 * 5, kPad);
    // Three columns are visible in a stride of five, so columns 3 and 4 of each row are padding
    // that neither Clear nor the line running on to x = 10 may touch.
    RasterDeviceContext dc(memory.data(), 3, 3, 5);
    dc.Clear(Rgb(1, 2, 3));
    dc.SetPen(kPen, 1);
    dc.MoveToEx(-1, 2);
    dc.LineTo(10, 2);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const uint32_t expected = x >= 3   ? kPad
                                      : y == 2 ? platform::PixelFromColorRef(kPen)
                                               : platform::PixelFromColorRef(Rgb(1, 2, 3));
            EXPECT_EQ(memory[y * 5 + x], expected) << x << "," << y;
        }
    }
}

TEST(RasterDc, OwnSurfaceStartsBlackAndUnusableGeometryDrawsNothing) {
    RasterDeviceContext own(3, 2);
    EXPECT_TRUE(LitPixels(own).empty());
    std::vector<uint32_t> memory(4, 7);
    // A width of 4 with a stride of 2 would make rows overlap. The surface takes width 0 instead,
    // and the borrowed memory keeps its 7s.
    RasterDeviceContext overlapping(memory.data(), 4, 1, 2);
    overlapping.SetPixel(0, 0, kPen);
    EXPECT_EQ(overlapping.width(), 0);
    EXPECT_EQ(memory[0], 7u);
    RasterDeviceContext negative(-3, -3);
    negative.SetPixel(0, 0, kPen);
    EXPECT_EQ(negative.width(), 0);
}

struct TextCall {
    int x, y;
    std::string text;
    ColorRef color;
    bool operator==(const TextCall&) const = default;
};

class RecordingSink : public platform::TextSink {
  public:
    void Text(int x, int y, std::string_view text, ColorRef color) override {
        // The view is copied into a string, because the caller's characters need not outlive the
        // call.
        calls.push_back({x, y, std::string(text), color});
    }
    std::vector<TextCall> calls;
};

TEST(RasterDc, TextGoesToTheSinkInTheTextColourAndLeavesPixelsAlone) {
    RasterDeviceContext dc(4, 4);
    dc.TextOutA(0, 0, "lost"); // no sink: dropped
    RecordingSink sink;
    dc.SetTextSink(&sink);
    dc.SetTextColor(Rgb(9, 8, 7));
    dc.TextOutA(2, 3, std::string_view("A\x01", 2));
    // One recorded call shows that the text sent before the sink was set is not replayed later,
    // and that the control byte 0x01 arrives unchanged.
    EXPECT_EQ(sink.calls, (std::vector<TextCall>{{2, 3, std::string("A\x01", 2), Rgb(9, 8, 7)}}));
    EXPECT_TRUE(LitPixels(dc).empty());
}

} // namespace
