// The XY plot and the fixed-width primitives.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/api/drawing.h"
#include "tests/render/raster_fixture.h"

namespace {

using namespace render_test;

// Holds the work area and zero lines for one plot. All zero lines start at 128, and a test changes
// only those it needs.
struct XyFixture {
    XyFixture() { positions.fill(128); }
    uint8_t* Slice(int trace) { return work->data() + outr5::kSliceBytes * trace; }
    // The two source bytes name the traces for the x and y axes.
    void Plot(Surface& s, uint8_t x, uint8_t y) {
        const std::array<uint8_t, 2> source = {x, y};
        outr5::DrawXY(&s.dc, source.data(), *work, positions.data(), kDot);
    }
    std::unique_ptr<outr5::DrawWork> work = std::make_unique<outr5::DrawWork>();
    std::array<int32_t, 51> positions;
};

TEST(DrawXY, ChannelsAtTheirZeroLinesDrawOneDotAtTheCentre) {
    // All 512 points fall on the same pixel, because each value equals its trace's zero line.
    // Different zero lines, 100 and 140, show that each axis uses its own.
    XyFixture f;
    std::fill_n(f.Slice(1), 512, 100);
    std::fill_n(f.Slice(2), 512, 140);
    f.positions[1] = 100;
    f.positions[2] = 140;
    Surface s(256, 256);
    f.Plot(s, 1, 2);
    EXPECT_EQ(s.All(), (std::map<std::pair<int, int>, ColorRef>{{{128, 128}, kDot}}));
}

TEST(DrawXY, PlotsKnownChannelsAsDotsJoinedByLines) {
    XyFixture f;
    // Point 0 at the centre, every later point 10 right (x voltage up) and 10 up.
    std::fill_n(f.Slice(0), 512, 118);
    // A value 10 below the zero line moves x to 128 + 10 = 138 and y to 128 - 10 = 118.
    std::fill_n(f.Slice(3), 512, 118);
    f.Slice(0)[0] = 128;
    f.Slice(3)[0] = 128;
    Surface s(256, 256);
    f.Plot(s, 0, 3);
    // The line's last pixel is not drawn, so the dot at (138, 118) stays visible. The loop below
    // includes (128, 128), where the line covers the first point's dot.
    std::map<std::pair<int, int>, ColorRef> expected = {{{138, 118}, kDot}};
    for (int i = 0; i < 10; ++i) {
        expected[{128 + i, 128 - i}] = kPen;
    }
    EXPECT_EQ(s.All(), expected);
}

TEST(DrawXY, OneSliceOnBothAxesLiesOnTheAntiDiagonal) {
    XyFixture f;
    for (int i = 0; i < 512; ++i) {
        // The values run from 60 to 196. A value v lands on x = 256 - v and y = v, so 60 gives
        // (196, 60), and the jump from 196 back to 60 stays on the same diagonal.
        f.Slice(4)[i] = static_cast<uint8_t>(60 + i % 137);
    }
    Surface s(256, 256);
    f.Plot(s, 4, 4);
    const auto all = s.All();
    EXPECT_GT(all.size(), 100u);
    for (const auto& [p, colour] : all) {
        EXPECT_EQ(p.first + p.second, 256) << p.first << "," << p.second;
    }
}

TEST(DrawXY, SourceOutsideTheWorkAreaDrawsNothing) {
    XyFixture f;
    Surface s(256, 256);
    // Each call has one source out of range and one valid, so either axis alone must be enough to
    // stop the plot.
    f.Plot(s, 18, 0);
    f.Plot(s, 0, 255);
    EXPECT_TRUE(s.All().empty());
}

// An offset that places the buffer wholly after the 851 columns draws nothing and reads nothing
// (the sanitizer build catches a read before the buffer).
TEST(FixedWidthPrimitives, OffsetsFarBeforeTheBufferDrawNothing) {
    const std::vector<uint8_t> buffer(100, 100);
    // At -851 the last column, 850, would read index -1. INT32_MIN has no positive counterpart in
    // 32 bits, so code that negates the offset would overflow.
    for (const int32_t offset : {-851, -852, -900, -2000, INT32_MIN}) {
        SCOPED_TRACE(offset);
        Surface s(900, 256);
        outr5::SetPixeltest(&s.dc, buffer.data(), offset, kDot, 100);
        outr5::linedraw(&s.dc, buffer.data(), offset, 100);
        EXPECT_TRUE(s.All().empty());
    }
}

TEST(SetPixeltest, SetsOnePixelPerColumnAtTheBuffersValue) {
    std::vector<uint8_t> buffer(900);
    for (size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = static_cast<uint8_t>(i % 200);
    }
    Surface s(900, 256);
    outr5::SetPixeltest(&s.dc, buffer.data(), 10, kDot, 900);
    Pixels expected;
    // Column x shows buffer byte 10 + x, and the last one drawn is 850, so 851 pixels are
    // expected.
    for (int x = 0; x <= 850; ++x) {
        expected.insert({x, (10 + x) % 200});
    }
    EXPECT_EQ(s.Lit(kDot), expected);
    Surface shortBuffer(900, 256);
    // The length counts from the start of the buffer, not from the offset: 110 - 10 leaves 100
    // columns.
    outr5::SetPixeltest(&shortBuffer.dc, buffer.data(), 10, kDot, 110);
    EXPECT_EQ(shortBuffer.Lit(kDot).size(), 100u);
}

// One pair of neighbouring values and the rows their join must light.
struct JoinCase {
    int v;
    int next;
    std::set<int> column1; // rows lit in column 1
};

TEST(Linedraw, JoinsNeighboursMoreThanOneApartAwayFromTheEdges) {
    // Going down from 100 to 103 lights only the rows between, while going up from 103 to 100 also
    // lights the starting row 103. Starting values 2 and 253 get no join, but 252 still does.
    for (const JoinCase& c :
         {JoinCase{100, 100, {}}, JoinCase{100, 101, {}}, JoinCase{100, 103, {101, 102}},
          JoinCase{103, 100, {101, 102, 103}}, JoinCase{2, 50, {}}, JoinCase{253, 10, {}},
          JoinCase{252, 249, {250, 251, 252}}}) {
        // Only bytes 0 and 1 can differ, so the one possible join falls in column 1 and the total
        // count shows that the other columns stay empty.
        std::vector<uint8_t> buffer(852, static_cast<uint8_t>(c.next));
        buffer[0] = static_cast<uint8_t>(c.v);
        Surface s(860, 256);
        outr5::linedraw(&s.dc, buffer.data(), 0, 852);
        EXPECT_EQ(s.Column(1), c.column1) << c.v << " to " << c.next;
        EXPECT_EQ(s.All().size(), c.column1.size());
    }
}

TEST(Linedrawlogic, StepsAtEachChangeAndClosesAtColumn851) {
    std::vector<uint8_t> flat(852, 5);
    Surface s(860, 40);
    outr5::linedrawlogic(10, &s.dc, flat.data(), 0, 852);
    Pixels line;
    // The value 5 is added to the position 10, giving row 15. Column 0 stays unlit.
    for (int x = 1; x <= 850; ++x) {
        line.insert({x, 15});
    }
    EXPECT_EQ(s.Lit(kPen), line);

    std::vector<uint8_t> step(852, 5);
    // The value drops from 5 to 0 at byte 4, so column 4 holds the whole vertical edge from row 15
    // to row 10 and later columns stay on row 10.
    std::fill(step.begin() + 4, step.end(), 0);
    Surface t(860, 40);
    outr5::linedrawlogic(10, &t.dc, step.data(), 0, 852);
    EXPECT_EQ(t.Column(2), std::set<int>{15});
    EXPECT_EQ(t.Column(4), (std::set<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(t.Column(5), std::set<int>{10});
    EXPECT_EQ(t.Column(851), std::set<int>{});
}

TEST(Buffer2display, FillsTheAnalogAndLogicLinesOfTheModel) {
    std::vector<uint8_t> a1(2000, 11), a2(2000, 22), a3(2000, 33), a4(2000, 44);
    // 0x05 sets bits 0 and 2, and 0x80 sets only bit 7, so a swapped bit order or a swapped logic
    // buffer would change the checks below.
    std::vector<uint8_t> logic0(2000, 0x05), logic1(2000, 0x80);
    const int32_t start = 100;
    for (const uint8_t model : {uint8_t{34}, uint8_t{35}}) {
        auto lines = std::make_unique<outr5::DisplayLines>();
        lines->fill(0xEE);
        outr5::buffer2display(20, model, a1.data(), a2.data(), a3.data(), a4.data(), logic0.data(),
                              logic1.data(), *lines, &start, 2000);
        // Each line takes 1024 bytes, of which the first 851 are filled. Analog lines start at 0
        // and logic lines at 8, one for each bit.
        const auto line = [&](int n, int i) { return (*lines)[n * 1024 + i]; };
        const bool four = model == 35;
        EXPECT_EQ(line(0, 850), 11);
        EXPECT_EQ(line(1, 0), 22);
        EXPECT_EQ(line(0, 851), 0xEE);
        EXPECT_EQ(line(2, 5), four ? 33 : 0xEE);
        EXPECT_EQ(line(3, 5), four ? 44 : 0xEE);
        EXPECT_EQ(line(8, 7), 0);  // bit 0 set
        EXPECT_EQ(line(9, 7), 12); // bit 1 clear
        EXPECT_EQ(line(10, 7), 0); // bit 2 set
        EXPECT_EQ(line(23, 7), four ? 0 : 0xEE);
        EXPECT_EQ(line(16, 7), four ? 12 : 0xEE);
    }
}

TEST(Buffer2display, SamplesPastTheRowAreLeftOut) {
    std::vector<uint8_t> row(1000, 9);
    auto lines = std::make_unique<outr5::DisplayLines>();
    lines->fill(0xEE);
    // Only samples 900 to 999 exist, so entries 0 to 99 are filled and entry 100 keeps its old
    // byte.
    const int32_t start = 900;
    outr5::buffer2display(0, 34, row.data(), row.data(), nullptr, nullptr, row.data(), nullptr,
                          *lines, &start, 1000);
    EXPECT_EQ((*lines)[99], 9);
    EXPECT_EQ((*lines)[100], 0xEE);
}

} // namespace
