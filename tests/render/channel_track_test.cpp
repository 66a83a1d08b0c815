// Channel tracks drawn by DrawLa against a plain drawing of the same records, pixel for pixel:
// the line buffer filled entry by entry and walked column by column at the zoomed-in steps, and
// each column's samples compared one by one at the zoomed-out steps, all through SetPixelV,
// MoveToEx and LineTo. Random records of busy and quiet stretches, every zoom step, one to eight
// tracks of a row, columns cut by the row's end, and views at the edges of the row and of the
// line buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/raster_dc.h"
#include "render/api/drawing.h"

namespace {

using platform::ColorRef;
using platform::DeviceContext;
using platform::RasterDeviceContext;

constexpr ColorRef kDot = platform::Rgb(255, 0, 0);
constexpr ColorRef kPen = platform::Rgb(0, 0, 255);
constexpr int kLineEntries = 3000;
constexpr int kChannelMargin = 50;
constexpr int kSurfaceWidth = 3300;
constexpr int kFirstTop = 20;
constexpr int kMaxTracks = 8;

struct TrackGeometry {
    int32_t start;
    int step;
    int width;
    int32_t trigShift;
    int heightCode;
    int top;
};

// The drawing as the line buffer and the per-column comparison describe it, call by call.
void ReferenceChannel(DeviceContext& dc, const std::vector<uint8_t>& row, int bit,
                      const TrackGeometry& g) {
    const int64_t length = static_cast<int64_t>(row.size());
    const int f = outr5::kZoomFactor[g.step];
    const int h = g.heightCode + 6;
    const auto high = [&](int64_t i) { return ((row[std::max<int64_t>(i, 0)] >> bit) & 1) != 0; };
    const auto levelAt = [&](int64_t i) { return high(i) ? h : 3 * h; };
    if (g.step <= outr5::kOneToOneStep) {
        std::vector<int> line;
        for (int64_t k = 0; std::ssize(line) < g.width + kChannelMargin &&
                            std::ssize(line) < kLineEntries && g.start - 1 + k < length;
             ++k) {
            for (int j = 0; j < f && std::ssize(line) < kLineEntries; ++j) {
                line.push_back(levelAt(g.start - 1 + k));
            }
        }
        const int64_t s = int64_t{f} - g.trigShift;
        const int64_t xFirst = std::max<int64_t>(0, -s);
        const int64_t xEnd = std::min<int64_t>(g.width, std::ssize(line) - s);
        if (xFirst >= xEnd) {
            return;
        }
        int last = line[xFirst + s];
        dc.SetPixelV(static_cast<int>(xFirst), g.top + last, kDot);
        dc.MoveToEx(static_cast<int>(xFirst), g.top + last);
        for (int64_t x = xFirst; x < xEnd; ++x) {
            if (line[x + s] != last) {
                dc.LineTo(static_cast<int>(x), g.top + last);
                dc.LineTo(static_cast<int>(x), g.top + line[x + s]);
                last = line[x + s];
            }
        }
        dc.LineTo(static_cast<int>(xEnd), g.top + last);
        return;
    }
    for (int x = 0; x < std::min(g.width, kLineEntries); ++x) {
        const int64_t from = g.start - 1 + int64_t{x} * f;
        if (from >= length) {
            break;
        }
        const int64_t to = std::min<int64_t>(from + f, length - 1);
        bool change = false;
        for (int64_t i = from; i <= to; ++i) {
            // The channel's bit, not its drawn level: with both levels on one row (h = 0) a
            // change still strokes its column.
            change = change || high(i) != high(from);
        }
        if (change) {
            dc.MoveToEx(x, g.top + h);
            dc.LineTo(x, g.top + 3 * h + 1);
        } else {
            dc.SetPixelV(x, g.top + levelAt(from), kDot);
        }
    }
}

void DrawChannel(DeviceContext& dc, std::vector<uint8_t>& row, int bit, const TrackGeometry& g) {
    std::array<int32_t, outr5::kSlotRecordSize> record{};
    record[outr5::kSlotTriggerShift] = g.trigShift;
    const uint8_t code = outr5::kFirstChannelCode;
    const outr5::UserBitsTable userBits{};
    const outr5::UserMnemonicTable mnemonics{};
    const outr5::GroupBaseTable base{};
    const outr5::GroupWidthTable width{};
    const auto bits = std::make_unique<outr5::GroupBitTable>();
    const std::array<uint8_t, 1101> laStatus{};
    outr5::DrawLa(&dc, row.data(), g.start, static_cast<uint8_t>(bit), static_cast<uint8_t>(g.step),
                  record.data(), static_cast<int8_t>(g.heightCode), kDot,
                  static_cast<int16_t>(g.width), static_cast<int16_t>(g.top), 0, 0, nullptr,
                  nullptr, userBits, nullptr, nullptr, base, width, *bits, nullptr, nullptr, &code,
                  mnemonics, row.data(), nullptr, nullptr, static_cast<int32_t>(row.size()),
                  laStatus.data());
}

// Bytes that change with a probability that differs from stretch to stretch: every sample, a
// few times a column, now and then, hardly ever.
std::vector<uint8_t> GeneratedRow(int64_t length, uint32_t seed) {
    constexpr int64_t kStretch = 4999;
    constexpr std::array<uint32_t, 5> kOneChangeIn = {1, 3, 40, 700, 20000};
    std::mt19937 random(seed);
    std::vector<uint8_t> row(static_cast<size_t>(length));
    uint8_t byte = 0;
    uint32_t oneIn = 1;
    for (int64_t i = 0; i < length; ++i) {
        if (i % kStretch == 0) {
            oneIn = kOneChangeIn[random() % kOneChangeIn.size()];
        }
        if (random() % oneIn == 0) {
            byte = static_cast<uint8_t>(byte ^ random());
        }
        row[static_cast<size_t>(i)] = byte;
    }
    return row;
}

struct ViewCase {
    const char* name;
    // The view's first sample and width, from the step's factor and the row's length.
    int32_t (*start)(int f, int32_t length);
    int width;
};

// Views over the row, at its edges and past the line buffers.
const std::array<ViewCase, 9> kViews = {{
    {"ordinary", [](int, int32_t) { return int32_t{1000}; }, 850},
    {"first column reaches before the row", [](int, int32_t) { return int32_t{0}; }, 300},
    {"columns before the row", [](int f, int32_t) { return -3 * f - 7; }, 120},
    {"last columns cut by the row's end",
     [](int f, int32_t length) { return length - 300 * f + f / 2; }, 850},
    {"last sample", [](int, int32_t length) { return length; }, 60},
    {"past the row", [](int, int32_t length) { return length + 5; }, 60},
    {"wider than the line buffers", [](int, int32_t) { return int32_t{3}; }, 3200},
    {"one column", [](int, int32_t) { return int32_t{77}; }, 1},
    {"no columns", [](int, int32_t) { return int32_t{77}; }, 0},
}};

constexpr std::array<int32_t, 6> kTriggerShifts = {0, 7, -13, 151, -100000, 100000};
// Height codes: the usual, a taller track, both levels on one row (h = 0), levels swapped.
constexpr std::array<int, 4> kHeightCodes = {0, 3, -6, -9};
constexpr std::array<int, 2> kPenWidths = {1, 3};

class Surfaces {
  public:
    explicit Surfaces(int height)
        : reference_(static_cast<size_t>(kSurfaceWidth) * height),
          drawn_(static_cast<size_t>(kSurfaceWidth) * height),
          referenceDc_(reference_.data(), kSurfaceWidth, height, kSurfaceWidth),
          drawnDc_(drawn_.data(), kSurfaceWidth, height, kSurfaceWidth) {}

    void SetPen(int width) {
        referenceDc_.SetPen(kPen, width);
        drawnDc_.SetPen(kPen, width);
    }
    RasterDeviceContext& reference() { return referenceDc_; }
    RasterDeviceContext& drawn() { return drawnDc_; }
    bool Same() const { return reference_ == drawn_; }
    // The first pixel that differs, for the failure message.
    std::pair<int, int> FirstDifference() const {
        const auto at = std::mismatch(reference_.begin(), reference_.end(), drawn_.begin()).first -
                        reference_.begin();
        return {static_cast<int>(at % kSurfaceWidth), static_cast<int>(at / kSurfaceWidth)};
    }

  private:
    std::vector<uint32_t> reference_;
    std::vector<uint32_t> drawn_;
    RasterDeviceContext referenceDc_;
    RasterDeviceContext drawnDc_;
};

TEST(ChannelTracks, MatchThePlainDrawingAtEveryStepPixelForPixel) {
    // Long enough for a full view at the widest factor; odd, so that no factor divides it.
    constexpr int32_t kLength = 2'000'003;
    std::vector<uint8_t> row = GeneratedRow(kLength, 2024);
    std::mt19937 random(5);
    int caseNumber = 0;
    for (int step = 0; step <= outr5::kLastZoomStep; ++step) {
        const int f = outr5::kZoomFactor[step];
        for (const ViewCase& view : kViews) {
            ++caseNumber;
            const int tracks = 1 + caseNumber % kMaxTracks;
            const int heightCode = kHeightCodes[caseNumber % kHeightCodes.size()];
            const int pitch = 4 * std::max(heightCode, 0) + 18;
            Surfaces surfaces(kFirstTop + kMaxTracks * pitch + 40);
            surfaces.SetPen(kPenWidths[caseNumber % kPenWidths.size()]);
            const int firstBit = static_cast<int>(random() % 8);
            for (int k = 0; k < tracks; ++k) {
                const TrackGeometry g{view.start(f, kLength),
                                      step,
                                      view.width,
                                      kTriggerShifts[(caseNumber + k) % kTriggerShifts.size()],
                                      heightCode,
                                      kFirstTop + k * pitch};
                const int bit = (firstBit + k) % 8;
                ReferenceChannel(surfaces.reference(), row, bit, g);
                DrawChannel(surfaces.drawn(), row, bit, g);
            }
            const auto [x, y] = surfaces.FirstDifference();
            ASSERT_TRUE(surfaces.Same())
                << "step " << step << ", " << view.name << ", " << tracks
                << " tracks: first difference at (" << x << ", " << y << ")";
        }
    }
}

// Zoomed out, each channel's edges at every place of a column (before its first sample, on it,
// inside, on the last sample it shares with the next column, past it), the other channels busy
// with noise, and rows of one level: every decimating step and every channel bit, the same
// pixels as the plain drawing.
TEST(ChannelTracks, EdgesAtEveryPlaceOfAColumnMatchThePlainDrawing) {
    constexpr int32_t kStart = 1000;
    constexpr int kWidth = 850;
    std::mt19937 random(77);
    for (int step = outr5::kOneToOneStep + 1; step <= outr5::kLastZoomStep; ++step) {
        const int f = outr5::kZoomFactor[step];
        const int64_t length = kStart + int64_t{kWidth + 20} * f;
        for (int bit = 0; bit < 8; ++bit) {
            const auto mask = static_cast<uint8_t>(1u << bit);
            std::vector<uint8_t> edges(static_cast<size_t>(length));
            for (auto& b : edges) {
                b = static_cast<uint8_t>(random() & ~mask);
            }
            // Every third column's bit flips at offset d = -1 .. f from its first sample, d
            // stepping on from column to column: the level holds between the flips.
            bool level = false;
            int64_t next = kStart - 1;
            for (int64_t k = 0, i = 0; i < length; ++i) {
                if (i == next) {
                    level = !level;
                    ++k;
                    next = kStart - 1 + 3 * k * f + k % (f + 2) - 1;
                }
                edges[static_cast<size_t>(i)] =
                    static_cast<uint8_t>(edges[static_cast<size_t>(i)] | (level ? mask : 0));
            }
            std::vector<uint8_t> low(static_cast<size_t>(length), static_cast<uint8_t>(~mask));
            std::vector<uint8_t> high(static_cast<size_t>(length), mask);
            for (std::vector<uint8_t>* row : {&edges, &low, &high}) {
                Surfaces surfaces(60);
                surfaces.SetPen(1);
                const TrackGeometry g{kStart, step, kWidth, 0, 0, kFirstTop};
                ReferenceChannel(surfaces.reference(), *row, bit, g);
                DrawChannel(surfaces.drawn(), *row, bit, g);
                const auto [x, y] = surfaces.FirstDifference();
                ASSERT_TRUE(surfaces.Same()) << "step " << step << ", bit " << bit << ", row "
                                             << (row == &edges ? "with edges"
                                                 : row == &low ? "low"
                                                               : "high")
                                             << ": first difference at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(ChannelTracks, ShortRowsMatchThePlainDrawing) {
    // Rows shorter than a vector, a packed word and a column, read from before their start and
    // past their end at every step.
    for (const int32_t length : {1, 2, 7, 31, 33, 65, 130}) {
        std::vector<uint8_t> row = GeneratedRow(length, static_cast<uint32_t>(length));
        for (int step = 0; step <= outr5::kLastZoomStep; ++step) {
            for (const int32_t start : {-5, 0, 1, length / 2, length - 1}) {
                Surfaces surfaces(80);
                surfaces.SetPen(1);
                const TrackGeometry g{start, step, 200, 0, 0, kFirstTop};
                for (int bit = 0; bit < 8; bit += 3) {
                    ReferenceChannel(surfaces.reference(), row, bit, g);
                    DrawChannel(surfaces.drawn(), row, bit, g);
                }
                ASSERT_TRUE(surfaces.Same())
                    << "length " << length << ", step " << step << ", start " << start;
            }
        }
    }
}

TEST(ChannelTracks, WidthBelowOneDrawsNothing) {
    // A track of no columns, or of a negative width, has no column to draw at any step.
    std::vector<uint8_t> row = GeneratedRow(5000, 3);
    for (int step = 0; step <= outr5::kLastZoomStep; ++step) {
        for (const int width : {0, -1, -850}) {
            Surfaces surfaces(80);
            DrawChannel(surfaces.drawn(), row, 2, {100, step, width, 0, 0, kFirstTop});
            EXPECT_TRUE(surfaces.Same()) << "step " << step << ", width " << width;
        }
    }
}

TEST(ChannelTracks, EmptyRowDrawsNothing) {
    // No first sample for a view starting before the row to read: nothing to draw.
    std::vector<uint8_t> row;
    for (const int step : {0, 5, 6, 15}) {
        Surfaces surfaces(80);
        DrawChannel(surfaces.drawn(), row, 0, {0, step, 100, 0, 0, kFirstTop});
        EXPECT_TRUE(surfaces.Same()) << "step " << step;
    }
}

} // namespace
