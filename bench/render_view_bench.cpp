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

// The smallest and largest of `count` bytes (count >= 1) with SSE2, the instruction set the
// drawing library is built for: four vectors a turn into two pairs of accumulators, the last
// partial vector taken as the final sixteen bytes (a byte may count twice), and both reductions
// folded into one vector. Runs shorter than a vector read one masked vector where sixteen bytes
// are readable; the shortest runs are read byte by byte, which the timings show is quicker.
struct Extremes {
    uint8_t min;
    uint8_t max;
};

inline Extremes Reduce(__m128i mn, __m128i mx) {
    // Eight lanes of each, then minima and inverted maxima side by side, reduced together.
    mn = _mm_min_epu8(mn, _mm_srli_si128(mn, 8));
    mx = _mm_max_epu8(mx, _mm_srli_si128(mx, 8));
    __m128i v = _mm_unpacklo_epi64(mn, _mm_xor_si128(mx, _mm_set1_epi8(-1)));
    v = _mm_min_epu8(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_min_epu8(v, _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)),
                                            _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_min_epu8(v, _mm_srli_epi16(v, 8));
    const uint32_t low = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    const uint32_t high = static_cast<uint32_t>(_mm_extract_epi16(v, 4));
    return {static_cast<uint8_t>(low), static_cast<uint8_t>(~high)};
}

inline __m128i Load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

constexpr int64_t kBytewiseRun = 3;

inline Extremes ScanBytes(const uint8_t* p, int64_t count, bool sixteenReadable) {
    if (count < 16) {
        // A run of two or three bytes is quicker in bytes than through a vector.
        if (count > kBytewiseRun && sixteenReadable) {
            // Lanes past the run are set to the first byte, which changes neither extreme.
            alignas(16) static constexpr uint8_t kOnes[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                              0xFF, 0xFF, 0xFF, 0xFF};
            const __m128i keep =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(kOnes + 16 - count));
            const __m128i first = _mm_set1_epi8(static_cast<char>(p[0]));
            const __m128i v =
                _mm_or_si128(_mm_and_si128(keep, Load16(p)), _mm_andnot_si128(keep, first));
            return Reduce(v, v);
        }
        uint8_t mn = p[0];
        uint8_t mx = p[0];
        for (int64_t i = 1; i < count; ++i) {
            mn = std::min(mn, p[i]);
            mx = std::max(mx, p[i]);
        }
        return {mn, mx};
    }
    __m128i mn0 = Load16(p);
    __m128i mx0 = mn0;
    __m128i mn1 = mn0;
    __m128i mx1 = mn0;
    int64_t i = 16;
    for (; i + 64 <= count; i += 64) {
        const __m128i a = Load16(p + i);
        const __m128i b = Load16(p + i + 16);
        const __m128i c = Load16(p + i + 32);
        const __m128i d = Load16(p + i + 48);
        mn0 = _mm_min_epu8(mn0, _mm_min_epu8(a, b));
        mx0 = _mm_max_epu8(mx0, _mm_max_epu8(a, b));
        mn1 = _mm_min_epu8(mn1, _mm_min_epu8(c, d));
        mx1 = _mm_max_epu8(mx1, _mm_max_epu8(c, d));
    }
    for (; i + 16 <= count; i += 16) {
        const __m128i a = Load16(p + i);
        mn0 = _mm_min_epu8(mn0, a);
        mx0 = _mm_max_epu8(mx0, a);
    }
    if (i < count) {
        const __m128i a = Load16(p + count - 16);
        mn1 = _mm_min_epu8(mn1, a);
        mx1 = _mm_max_epu8(mx1, a);
    }
    return Reduce(_mm_min_epu8(mn0, mn1), _mm_max_epu8(mx0, mx1));
}

// Plain min and max of each column of `count` samples, `pitch` apart, over `columns` columns,
// cut at the row's end: the least any drawing of these samples must do.
int MinMaxColumns(const uint8_t* row, int64_t first, int pitch, int count, int columns) {
    int sum = 0;
    for (int c = 0; c < columns; ++c) {
        const int64_t from = std::max<int64_t>(first + int64_t{c} * pitch, 0);
        if (from >= kRowLength) {
            break;
        }
        const int64_t n = std::min<int64_t>(count, kRowLength - from);
        const Extremes e = ScanBytes(row + from, n, from + 16 <= kRowLength);
        sum += e.min + e.max;
    }
    return sum;
}

void BM_BareScan(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    const int factor = outr5::kZoomFactor[step];
    const bool decimating = step > outr5::kOneToOneStep;
    Capture& capture = TheCapture();
    for (auto _ : state) {
        int sum = 0;
        // The analog traces read W + F columns of F samples (zoomed in: one sample a column
        // group); each channel track W columns of F + 1 samples (zoomed in: W + 50 columns).
        for (int t = 0; t < kAnalogTraces; ++t) {
            sum += decimating ? MinMaxColumns(capture.Row(kFirstAnalogRow + t), kScreenStart,
                                              factor, factor, kViewWidth + factor)
                              : MinMaxColumns(capture.Row(kFirstAnalogRow + t), kScreenStart - 1, 1,
                                              1, kViewWidth / factor + 52);
        }
        for (int c = 0; c < kLogicChannels; ++c) {
            sum += decimating ? MinMaxColumns(capture.Row(c / 8), kScreenStart - 1, factor,
                                              factor + 1, kViewWidth)
                              : MinMaxColumns(capture.Row(c / 8), kScreenStart - 1, 1, 1,
                                              kViewWidth / factor + 52);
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
