// The wide zoom steps drawn with a row summary give exactly the pixels and stored values of the
// drawing over the samples alone, whatever part of the row the summary holds; a summary that
// does not fit the row is not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "render/api/drawing.h"
#include "tests/render/raster_fixture.h"

namespace {

using render_test::Surface;

// The surface is 300 columns by 300 rows, and the width is also the column count passed to both
// drawing calls.
constexpr int kWidth = 300;
constexpr int kHeight = 300;

// A row of noise with steps and runs, so that columns are busy, quiet, or quiet in some bits.
std::vector<uint8_t> MakeRow(int64_t length, unsigned seed) {
    // The fixed seed and the standard generator give the same row on each run, so a failing step
    // can be repeated.
    std::mt19937 random(seed);
    std::vector<uint8_t> row(static_cast<size_t>(length));
    uint8_t level = 0;
    for (auto& sample : row) {
        // The level changes about once in 700 samples, so many 32-sample blocks lie inside one
        // run. One sample in five has its low four bits altered, which leaves bits 4 to 7 quiet
        // while bits 0 to 3 are busy.
        if (random() % 700 == 0) {
            level = static_cast<uint8_t>(random());
        }
        sample = random() % 5 == 0 ? static_cast<uint8_t>(level ^ (random() & 0x0F)) : level;
    }
    return row;
}

// Owns the four arrays that `view` points into. A copy would still point at the source's arrays,
// so the original must outlive each use of its view.
struct Summary {
    Summary(const std::vector<uint8_t>& row, int64_t first, int64_t end)
        : min(Blocks(row)), max(Blocks(row)), bitsAnd(Blocks(row)), bitsOr(Blocks(row)) {
        outr5::SummarizeRow(row.data(), static_cast<int32_t>(row.size()), first, end, min.data(),
                            max.data(), bitsAnd.data(), bitsOr.data());
        // The view states the range that was asked for, even where the row has fewer whole blocks.
        view = {min.data(), max.data(), bitsAnd.data(), bitsOr.data(), first, end};
    }
    static std::vector<uint8_t> Blocks(const std::vector<uint8_t>& row) {
        // The extra entry makes room for a partial last block: 1000 samples give 31 + 1 = 32
        // entries. All start at zero, so an unwritten block reads as 0.
        return std::vector<uint8_t>(row.size() / outr5::kSummaryBlock + 1);
    }
    std::vector<uint8_t> min, max, bitsAnd, bitsOr;
    outr5::RowSummary view;
};

struct Picture {
    std::map<std::pair<int, int>, platform::ColorRef> pixels;
    std::vector<uint8_t> stored; // the trace's slice and the maxima
    bool operator==(const Picture&) const = default;
};

// Draws one zoomed trace and all eight logic bits of the same row on one surface. A null summary
// selects the drawing over the samples alone.
Picture DrawBoth(const std::vector<uint8_t>& row, int step, int32_t start,
                 const outr5::RowSummary* summary) {
    Surface surface(kWidth, kHeight);
    auto work = std::make_unique<outr5::DrawWork>();
    // Both runs start from the same non-zero pattern, so a byte that only one of them writes shows
    // up in the comparison.
    work->fill(0xA5);
    const std::array<int32_t, outr5::kSlotRecordSize> slot{};
    const auto length = static_cast<int32_t>(row.size());
    outr5::Drawzoom(2, &surface.dc, row.data(), *work, static_cast<int16_t>(step), slot.data(),
                    start, render_test::kDot, 255, kWidth, length, summary);
    const outr5::UserBitsTable userBits{};
    const outr5::UserMnemonicTable mnemonics{};
    const outr5::GroupBaseTable base{};
    const outr5::GroupWidthTable widths{};
    const outr5::GroupBitTable bits{};
    const std::array<uint8_t, 32> laStatus{};
    // The position argument runs from 20 to 230 in steps of 30, which keeps the eight bit traces
    // apart on the 300-row surface.
    for (int bit = 0; bit < 8; ++bit) {
        const auto code = static_cast<uint8_t>(outr5::kFirstChannelCode + bit);
        outr5::DrawLa(&surface.dc, row.data(), start, static_cast<uint8_t>(bit),
                      static_cast<uint8_t>(step), slot.data(), 0, render_test::kDot, kWidth,
                      static_cast<int16_t>(20 + 30 * bit), 0, 0, nullptr, nullptr, userBits,
                      nullptr, nullptr, base, widths, bits, nullptr, nullptr, &code, mnemonics,
                      row.data(), nullptr, nullptr, length, laStatus.data(), summary);
    }
    // The 2 matches the trace number given to Drawzoom above.
    const auto* slice = work->data() + 2 * outr5::kSliceBytes;
    const auto* maxima = work->data() + outr5::kMaximaSlice * outr5::kSliceBytes;
    Picture picture{surface.All(), {}};
    picture.stored.assign(slice, slice + outr5::kSliceBytes);
    picture.stored.insert(picture.stored.end(), maxima, maxima + outr5::kSliceBytes);
    return picture;
}

// Blocks run from firstBlock up to but not including endBlock. With firstBlock at -1, endBlock is
// ignored.
struct Case {
    const char* what;
    int64_t rowLength;
    int32_t start;
    int64_t firstBlock; // the summary's blocks; -1: from 0 to the row's last whole block
    int64_t endBlock;
};

// GoogleTest finds this by argument lookup and prints the description instead of the raw bytes of
// the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class SummarizedSteps : public ::testing::TestWithParam<Case> {};

TEST_P(SummarizedSteps, DrawTheSamePixelsAndValuesAsThePlainDrawing) {
    const Case& c = GetParam();
    const std::vector<uint8_t> row = MakeRow(c.rowLength, 11);
    // The division drops a partial block: 300007 samples give 9375 whole blocks, and the last 7
    // samples stay outside the summary.
    const int64_t whole = c.rowLength / outr5::kSummaryBlock;
    const Summary summary(row, c.firstBlock < 0 ? 0 : c.firstBlock,
                          c.firstBlock < 0 ? whole : c.endBlock);
    for (int step = 11; step <= outr5::kLastZoomStep; ++step) {
        SCOPED_TRACE(step);
        const Picture plain = DrawBoth(row, step, c.start, nullptr);
        // Two empty pictures would compare equal, so this makes sure that something was drawn.
        EXPECT_FALSE(plain.pixels.empty());
        EXPECT_EQ(DrawBoth(row, step, c.start, &summary.view), plain);
    }
}

// The middle part, blocks 5000 to 8999, covers samples 160000 to 287999, so wide steps have to mix
// summary and samples. Test names come from the index because GoogleTest names may not hold spaces
// or commas.
INSTANTIATE_TEST_SUITE_P(
    Rows, SummarizedSteps,
    ::testing::Values(Case{"whole summary, unaligned start", 700000, 1013, -1, 0},
                      Case{"start before the row", 700000, -45000, -1, 0},
                      Case{"row end inside the view, odd length", 300007, 4001, -1, 0},
                      Case{"summary of a middle part only", 700000, 777, 5000, 9000},
                      Case{"summary starting mid-view", 700000, 30, 101, 20000},
                      Case{"empty summary range", 700000, 30, 300, 300}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(RowSummary, HoldsEachBlocksExtremesAndBitsAndLeavesOtherBlocks) {
    const std::vector<uint8_t> row = MakeRow(1000, 3); // 31 whole blocks and 8 samples
    // The end of 40 lies past the 31 whole blocks on purpose; the arrays hold only 32 entries.
    Summary summary(row, 2, 40);
    for (size_t b = 0; b < summary.min.size(); ++b) {
        SCOPED_TRACE(b);
        // Blocks 0 and 1 lie before the range and block 31 has only 8 samples, so they keep their
        // initial zeros.
        if (b < 2 || b >= 31) {
            EXPECT_EQ(summary.min[b], 0);
            EXPECT_EQ(summary.bitsOr[b], 0);
            continue;
        }
        // Each start value is neutral for its operation: 255 for the minimum and the AND, 0 for
        // the maximum and the OR.
        uint8_t mn = 255, mx = 0, all = 255, any = 0;
        for (size_t i = b * 32; i < b * 32 + 32; ++i) {
            mn = std::min(mn, row[i]);
            mx = std::max(mx, row[i]);
            all &= row[i];
            any |= row[i];
        }
        EXPECT_EQ(summary.min[b], mn);
        EXPECT_EQ(summary.max[b], mx);
        EXPECT_EQ(summary.bitsAnd[b], all);
        EXPECT_EQ(summary.bitsOr[b], any);
    }
}

TEST(RowSummary, OneThatReachesPastTheRowIsNotRead) {
    const std::vector<uint8_t> row = MakeRow(400000, 5);
    // A summary of another row whose blocks claim more than this row holds.
    const std::vector<uint8_t> other = MakeRow(800000, 6);
    // The summary claims 25000 blocks while the row has 12500. The other seed gives different
    // noise, so reading it would be likely to change the picture.
    const Summary wrong(other, 0, static_cast<int64_t>(other.size()) / outr5::kSummaryBlock);
    EXPECT_EQ(DrawBoth(row, 15, 500, &wrong.view), DrawBoth(row, 15, 500, nullptr));
}

} // namespace
