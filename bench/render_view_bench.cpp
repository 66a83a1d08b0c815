// One full timing view (850 columns, four analog traces, 32 logic channel tracks) at every zoom
// step over the largest record, drawn into the raster surface, beside a bare min/max scan of the
// very samples the view reads and beside storing the pixels the view lights, precomputed; at the
// steps of 1000 samples a column and more also drawn from the rows' summaries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <emmintrin.h>

#include "platform/raster_dc.h"
#include "render/api/drawing.h"

namespace {

constexpr int16_t kViewWidth = 850;
// The picture: the view plus the 150 columns a bus runs past it.
constexpr int kSurfaceWidth = 1000;
constexpr int32_t kRowLength = 4097 * 1024; // the largest record depth
constexpr int kSlotRows = 17;
constexpr int kFirstAnalogRow = 5;
constexpr int kAnalogTraces = 4;
constexpr int kLogicChannels = 32;
constexpr int32_t kScreenStart = 1000;
constexpr int kTrackPitch = 18; // height code 0
constexpr int kFirstTrackTop = 270;

struct Capture {
    Capture() : bytes(static_cast<size_t>(kRowLength) * kSlotRows) {
        std::mt19937 random(7);
        for (int t = 0; t < kAnalogTraces; ++t) {
            uint8_t* row = Row(kFirstAnalogRow + t);
            const double period = 900.0 * (t + 1);
            for (int32_t i = 0; i < kRowLength; ++i) {
                row[i] = static_cast<uint8_t>(128 + 80 * std::sin(i / period) +
                                              static_cast<int>(random() % 17) - 8);
            }
        }
        // Logic channel c toggles every 3 << (c % 16) samples: busy and quiet tracks alike.
        for (int c = 0; c < kLogicChannels; ++c) {
            uint8_t* row = Row(c / 8);
            const int32_t half = 3 << (c % 16);
            for (int32_t i = 0; i < kRowLength; ++i) {
                row[i] = static_cast<uint8_t>(row[i] | (((i / half) & 1) << (c % 8)));
            }
        }
    }
    uint8_t* Row(int r) { return bytes.data() + static_cast<size_t>(r) * kRowLength; }

    std::vector<uint8_t> bytes;
};

Capture& TheCapture() {
    static Capture capture;
    return capture;
}

struct GroupTables {
    outr5::UserBitsTable userBits{};
    outr5::UserMnemonicTable mnemonics{};
    outr5::GroupBaseTable base{};
    outr5::GroupWidthTable width{};
    outr5::GroupBitTable bits{};
    std::array<uint8_t, 1101> laStatus{};
};

// The rows' summaries a view reads at the wide steps, as the program keeps them from one
// painting to the next: built once, outside the timing.
struct Summaries {
    explicit Summaries(Capture& capture) {
        constexpr size_t kBlocks = kRowLength / outr5::kSummaryBlock;
        for (int r = 0; r < kSlotRows; ++r) {
            auto& a = arrays[static_cast<size_t>(r)];
            for (auto& v : a) {
                v.resize(kBlocks);
            }
            outr5::SummarizeRow(capture.Row(r), kRowLength, 0, kBlocks, a[0].data(), a[1].data(),
                                a[2].data(), a[3].data());
            rows[static_cast<size_t>(r)] = {a[0].data(), a[1].data(), a[2].data(),
                                            a[3].data(), 0,           kBlocks};
        }
    }
    std::array<std::array<std::vector<uint8_t>, 4>, kSlotRows> arrays;
    std::array<outr5::RowSummary, kSlotRows> rows;
};

void DrawView(platform::RasterDeviceContext& dc, Capture& capture, outr5::DrawWork& work,
              const GroupTables& groups, int step, const Summaries* summaries = nullptr) {
    const auto summary = [&](int row) {
        return summaries == nullptr ? nullptr : &summaries->rows[static_cast<size_t>(row)];
    };
    // The program clears the picture itself before it paints; the library's drawing starts here.
    const std::array<int32_t, outr5::kSlotRecordSize> slot{};
    outr5::Grid(&dc, platform::Rgb(80, 80, 80), kViewWidth);
    for (int t = 0; t < kAnalogTraces; ++t) {
        dc.SetPen(platform::Rgb(255, 255, 0), 1);
        outr5::Drawzoom(static_cast<uint8_t>(t), &dc, capture.Row(kFirstAnalogRow + t), work,
                        static_cast<int16_t>(step), slot.data(), kScreenStart,
                        platform::Rgb(255, 0, 0), 255, kViewWidth, kRowLength,
                        summary(kFirstAnalogRow + t));
    }
    for (int c = 0; c < kLogicChannels; ++c) {
        dc.SetPen(platform::Rgb(0, 255, 0), 1);
        const uint8_t code = static_cast<uint8_t>(outr5::kFirstChannelCode + c);
        outr5::DrawLa(&dc, capture.Row(c / 8), kScreenStart, static_cast<uint8_t>(c % 8),
                      static_cast<uint8_t>(step), slot.data(), 0, platform::Rgb(0, 200, 0),
                      kViewWidth, static_cast<int16_t>(kFirstTrackTop + c * kTrackPitch), 0, 0,
                      nullptr, nullptr, groups.userBits, nullptr, nullptr, groups.base,
                      groups.width, groups.bits, nullptr, nullptr, &code, groups.mnemonics,
                      capture.Row(0), nullptr, nullptr, kRowLength, groups.laStatus.data(),
                      summary(c / 8));
    }
}

void BM_FullView(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    Capture& capture = TheCapture();
    platform::RasterDeviceContext dc(kSurfaceWidth,
                                     kFirstTrackTop + kLogicChannels * kTrackPitch + 8);
    auto work = std::make_unique<outr5::DrawWork>();
    const auto groups = std::make_unique<GroupTables>();
    for (auto _ : state) {
        DrawView(dc, capture, *work, *groups, step);
        benchmark::DoNotOptimize(dc.Pixel(0, 0));
    }
}

// The same view with its rows' summaries, as the program draws the steps of 200 samples a
// column and more once a row has been summarized.
void BM_FullViewSummarized(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    Capture& capture = TheCapture();
    const auto summaries = std::make_unique<Summaries>(capture);
    platform::RasterDeviceContext dc(kSurfaceWidth,
                                     kFirstTrackTop + kLogicChannels * kTrackPitch + 8);
    auto work = std::make_unique<outr5::DrawWork>();
    const auto groups = std::make_unique<GroupTables>();
    for (auto _ : state) {
        DrawView(dc, capture, *work, *groups, step, summaries.get());
        benchmark::DoNotOptimize(dc.Pixel(0, 0));
    }
}

// The pixels one view lights, as (offset, pixel) pairs of a surface cleared to black, and
// stored again: the least any drawing of this picture must do.
void BM_LitPixels(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    const int height = kFirstTrackTop + kLogicChannels * kTrackPitch + 8;
    std::vector<uint32_t> pixels(static_cast<size_t>(kSurfaceWidth) * height);
    platform::RasterDeviceContext dc(pixels.data(), kSurfaceWidth, height, kSurfaceWidth);
    auto work = std::make_unique<outr5::DrawWork>();
    const auto groups = std::make_unique<GroupTables>();
    DrawView(dc, TheCapture(), *work, *groups, step);
    std::vector<std::pair<uint32_t, uint32_t>> lit;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != 0) {
            lit.emplace_back(static_cast<uint32_t>(i), pixels[i]);
        }
    }
    std::vector<uint32_t> target(pixels.size());
    for (auto _ : state) {
        for (const auto& [offset, pixel] : lit) {
            target[offset] = pixel;
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(lit.size());
}

// The floor of the samples: every row the view reads, read once, folded per column with SSE2,
// the instruction set the drawing library is built for: minimum and maximum over each analog
// trace's columns, AND and OR over each logic row's columns (all eight of its channels at once;
// a channel's column is uniform where its bit of the two agrees).
struct MinMax {
    static __m128i A(__m128i x, __m128i y) { return _mm_min_epu8(x, y); }
    static __m128i B(__m128i x, __m128i y) { return _mm_max_epu8(x, y); }
};
struct AndOr {
    static __m128i A(__m128i x, __m128i y) { return _mm_and_si128(x, y); }
    static __m128i B(__m128i x, __m128i y) { return _mm_or_si128(x, y); }
};

inline __m128i Load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Lane 0 of the result folds all sixteen lanes of v.
template <typename Op> __m128i FoldLanes(__m128i v, Op op) {
    v = op(v, _mm_srli_si128(v, 8));
    v = op(v, _mm_srli_si128(v, 4));
    v = op(v, _mm_srli_si128(v, 2));
    return op(v, _mm_srli_si128(v, 1));
}

// Both folds of one column of `count` >= 16 bytes: four vectors a turn, the last partial vector
// taken as the final sixteen bytes (every fold here may take a byte twice).
template <typename Fold> int FoldLong(const uint8_t* p, int64_t count) {
    __m128i a0 = Load16(p);
    __m128i b0 = a0;
    __m128i a1 = a0;
    __m128i b1 = a0;
    int64_t i = 16;
    for (; i + 64 <= count; i += 64) {
        const __m128i v = Load16(p + i);
        const __m128i w = Load16(p + i + 16);
        const __m128i x = Load16(p + i + 32);
        const __m128i y = Load16(p + i + 48);
        a0 = Fold::A(a0, Fold::A(v, w));
        b0 = Fold::B(b0, Fold::B(v, w));
        a1 = Fold::A(a1, Fold::A(x, y));
        b1 = Fold::B(b1, Fold::B(x, y));
    }
    for (; i + 16 <= count; i += 16) {
        const __m128i v = Load16(p + i);
        a0 = Fold::A(a0, v);
        b0 = Fold::B(b0, v);
    }
    if (i < count) {
        const __m128i v = Load16(p + count - 16);
        a1 = Fold::A(a1, v);
        b1 = Fold::B(b1, v);
    }
    const __m128i a = FoldLanes(Fold::A(a0, a1), Fold::A);
    const __m128i b = FoldLanes(Fold::B(b0, b1), Fold::B);
    return (_mm_cvtsi128_si32(a) & 0xFF) + (_mm_cvtsi128_si32(b) & 0xFF);
}

// Columns of `count` bytes, `pitch` apart from `first`, all inside the row with sixteen bytes
// readable past each column's start. Columns shorter than a vector are folded for every
// position of the stretch at once, sixteen positions a turn (a window of `count` loads, shifted
// by one byte each), and the columns' starts then picked: at these lengths cheaper than one
// masked vector per column.
template <typename Fold>
int FoldColumns(const uint8_t* row, int64_t first, int64_t pitch, int64_t count, int64_t columns,
                uint8_t* foldA, uint8_t* foldB) {
    int sum = 0;
    const uint8_t* p = row + first;
    if (count >= 16) {
        for (int64_t c = 0; c < columns; ++c) {
            sum += FoldLong<Fold>(p + c * pitch, count);
        }
        return sum;
    }
    const int64_t span = (columns - 1) * pitch + 1;
    for (int64_t i = 0; i < span; i += 16) {
        __m128i a = Load16(p + i);
        __m128i b = a;
        for (int64_t k = 1; k < count; ++k) {
            const __m128i v = Load16(p + i + k);
            a = Fold::A(a, v);
            b = Fold::B(b, v);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(foldA + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(foldB + i), b);
    }
    for (int64_t c = 0; c < columns; ++c) {
        sum += foldA[c * pitch] + foldB[c * pitch];
    }
    return sum;
}

void BM_BareScan(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    const int64_t factor = outr5::kZoomFactor[static_cast<size_t>(step)];
    const bool decimating = step > outr5::kOneToOneStep;
    Capture& capture = TheCapture();
    // The view's samples lie well inside the row: no column is cut at either end.
    static_assert(kScreenStart >= 1);
    // The folds of every position of the widest stretch folded that way (F < 16).
    std::vector<uint8_t> foldA(static_cast<size_t>((kViewWidth + 16) * 16 + 16));
    std::vector<uint8_t> foldB(foldA.size());
    for (auto _ : state) {
        int sum = 0;
        // The analog traces read W + F columns of F samples from the screen's start; the logic
        // rows W columns of F + 1 samples from one sample before it. Zoomed in, a trace and a
        // track read one sample a column group: W / F + 52 samples, folded as one column.
        for (int t = 0; t < kAnalogTraces; ++t) {
            const uint8_t* row = capture.Row(kFirstAnalogRow + t);
            sum += decimating ? FoldColumns<MinMax>(row, kScreenStart, factor, factor,
                                                    kViewWidth + factor, foldA.data(), foldB.data())
                              : FoldLong<MinMax>(row + kScreenStart - 1, kViewWidth / factor + 52);
        }
        for (int r = 0; r < kLogicChannels / 8; ++r) {
            const uint8_t* row = capture.Row(r);
            sum += decimating ? FoldColumns<AndOr>(row, kScreenStart - 1, factor, factor + 1,
                                                   kViewWidth, foldA.data(), foldB.data())
                              : FoldLong<AndOr>(row + kScreenStart - 1, kViewWidth / factor + 52);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Registered step by step, the view beside its two baselines, so that the three of one step run
// close together in time on a machine whose load drifts.
const bool kRegistered = [] {
    for (int step = 0; step <= outr5::kLastZoomStep; ++step) {
        for (const auto& [name, function] :
             {std::pair{"BM_FullView", &BM_FullView}, std::pair{"BM_BareScan", &BM_BareScan},
              std::pair{"BM_LitPixels", &BM_LitPixels}}) {
            benchmark::RegisterBenchmark(name, function)->Arg(step)->Unit(benchmark::kMillisecond);
        }
        if (outr5::kZoomFactor[static_cast<size_t>(step)] >= outr5::kSummaryMinFactor) {
            benchmark::RegisterBenchmark("BM_FullViewSummarized", &BM_FullViewSummarized)
                ->Arg(step)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
