// FFT0 at 65536 points, beside the bare FFTW transform of the same size.
#include "fft/api/fft0.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kPoints = 65536;
// Has to change together with kPoints: the baseline sizes its transform by kPoints, while FFT0 is
// told its size only through this index.
constexpr std::uint8_t kPointsIndex = 8;
constexpr std::int32_t kRecord = 131072; // FftLen 131072: every display bin is written
// A record of a length that is not a power of two: transform bins cover 3 or 4 display bins.
constexpr std::int32_t kUnevenRecord = 100000;

// Built once and shared, with kRecord bytes, so a benchmark's record length must not exceed
// kRecord.
const std::vector<std::uint8_t>& Samples() {
    static const std::vector<std::uint8_t> samples = [] {
        std::vector<std::uint8_t> s(kRecord);
        for (int i = 0; i < kRecord; ++i) {
            // The sum stays within 128 ± 100, that is 28 to 228, so the cast to a byte cannot
            // wrap. Over 65536 points the two tones fall near bins 806 (0.0123 * 65536) and 20316
            // (0.31 * 65536).
            const double v = 128 - 90 * std::sin(2 * std::numbers::pi * i * 0.0123) +
                             10 * std::sin(2 * std::numbers::pi * i * 0.31);
            s[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(v));
        }
        return s;
    }();
    return samples;
}

void BM_FftwTransformBaseline(benchmark::State& state) {
    float* in = fftwf_alloc_real(kPoints);
    // A real transform of n points yields n / 2 + 1 complex bins, here 32769.
    fftwf_complex* out = fftwf_alloc_complex(kPoints / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(kPoints, in, out, FFTW_ESTIMATE);
    // Filled after planning, an order that stays valid if the flag becomes one that measures,
    // since such planning overwrites the arrays.
    for (int i = 0; i < kPoints; ++i) {
        in[i] = static_cast<float>(Samples()[static_cast<std::size_t>(i)]);
    }
    for (auto _ : state) {
        // An out-of-place real-to-complex transform keeps its input by default, so each iteration
        // transforms the same samples.
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out[1][0]);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}
BENCHMARK(BM_FftwTransformBaseline)->Unit(benchmark::kMicrosecond);

void BM_Fft0(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(fft::kBufferSize, 255);
    const std::uint8_t offset[2] = {50, 50};
    const auto gain = static_cast<std::uint8_t>(state.range(0));
    const auto sweep = static_cast<std::uint8_t>(state.range(1));
    const auto record = static_cast<std::int32_t>(state.range(2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            fft::FFT0(Samples().data(), buffer.data(), record, 2, 0, 4, sweep, kPointsIndex,
                      static_cast<std::uint8_t>(fft::Window::Hanning), 2, gain, offset));
    }
}
// Each other case differs from {2, 0, kRecord} in one argument, so a time difference can be put
// down to that argument.
BENCHMARK(BM_Fft0)
    ->ArgNames({"gain", "sweep", "record"})
    ->Args({0, 0, kRecord})
    ->Args({1, 0, kRecord})
    ->Args({2, 0, kRecord})
    ->Args({2, 1, kRecord})
    ->Args({2, 0, kUnevenRecord})
    ->Unit(benchmark::kMicrosecond);

} // namespace
