// One full timing view (850 columns, four analog traces, 32 logic channel tracks) at every zoom
// step over the largest record, drawn into the raster surface, beside a bare min/max scan of the
// very samples the view reads and beside storing the pixels the view lights, precomputed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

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
// Samples a channel track reads past the width at steps 6..15, in columns.
constexpr int kChannelMargin = 50;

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

void DrawView(platform::RasterDeviceContext& dc, Capture& capture, outr5::DrawWork& work,
              const GroupTables& groups, int step) {
    // The program clears the picture itself before it paints; the library's drawing starts here.
    const std::array<int32_t, outr5::kSlotRecordSize> slot{};
    outr5::Grid(&dc, platform::Rgb(80, 80, 80), kViewWidth);
    for (int t = 0; t < kAnalogTraces; ++t) {
        dc.SetPen(platform::Rgb(255, 255, 0), 1);
        outr5::Drawzoom(static_cast<uint8_t>(t), &dc, capture.Row(kFirstAnalogRow + t), work,
                        static_cast<int16_t>(step), slot.data(), kScreenStart,
                        platform::Rgb(255, 0, 0), 255, kViewWidth, kRowLength);
    }
    for (int c = 0; c < kLogicChannels; ++c) {
        dc.SetPen(platform::Rgb(0, 255, 0), 1);
        const uint8_t code = static_cast<uint8_t>(outr5::kFirstChannelCode + c);
        outr5::DrawLa(&dc, capture.Row(c / 8), kScreenStart, static_cast<uint8_t>(c % 8),
                      static_cast<uint8_t>(step), slot.data(), 0, platform::Rgb(0, 200, 0),
                      kViewWidth, static_cast<int16_t>(kFirstTrackTop + c * kTrackPitch), 0, 0,
                      nullptr, nullptr, groups.userBits, nullptr, nullptr, groups.base,
                      groups.width, groups.bits, nullptr, nullptr, &code, groups.mnemonics,
                      capture.Row(0), nullptr, nullptr, kRowLength, groups.laStatus.data());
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

// Plain min and max of each column of `factor` samples over `columns` columns, cut at the row's
// end: the least any drawing of these samples must do. Built with the compiler's full loop
// vectorisation, so that the baseline is the fastest plain scan, not a slow one.
__attribute__((optimize("O3"))) int MinMaxColumns(const uint8_t* row, int64_t first, int factor,
                                                  int columns) {
    int sum = 0;
    for (int c = 0; c < columns; ++c) {
        const int64_t from = first + int64_t{c} * factor;
        if (from >= kRowLength) {
            break;
        }
        const int64_t to = std::min<int64_t>(from + factor, kRowLength);
        uint8_t mn = row[from];
        uint8_t mx = row[from];
        for (int64_t i = from + 1; i < to; ++i) {
            mn = std::min(mn, row[i]);
            mx = std::max(mx, row[i]);
        }
        sum += mn + mx;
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
        // group); each channel track W + 50 columns of F + 1 samples.
        for (int t = 0; t < kAnalogTraces; ++t) {
            sum += decimating ? MinMaxColumns(capture.Row(kFirstAnalogRow + t), kScreenStart,
                                              factor, kViewWidth + factor)
                              : MinMaxColumns(capture.Row(kFirstAnalogRow + t), kScreenStart - 1, 1,
                                              kViewWidth / factor + 52);
        }
        for (int c = 0; c < kLogicChannels; ++c) {
            sum += decimating ? MinMaxColumns(capture.Row(c / 8), kScreenStart - 1, factor,
                                              kViewWidth + kChannelMargin)
                              : MinMaxColumns(capture.Row(c / 8), kScreenStart - 1, 1,
                                              kViewWidth / factor + 52);
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_FullView)->DenseRange(0, outr5::kLastZoomStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareScan)->DenseRange(0, outr5::kLastZoomStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LitPixels)->DenseRange(0, outr5::kLastZoomStep)->Unit(benchmark::kMillisecond);

} // namespace
