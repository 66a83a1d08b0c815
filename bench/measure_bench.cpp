// TestAd and TestFreq over the largest record, beside a plain pass over the same bytes.
#include "render/api/measure.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

// The largest row of the capture buffer (4097 blocks) and the longest record it holds.
constexpr std::int32_t kRowLen = 4097 * 1024;
// 4194304 samples, which leaves 1024 bytes of the row beyond the record.
constexpr std::int32_t kRecord = 4096 * 1024;
constexpr std::uint8_t kLevel = 128;

// Built once on first use, and read by all three benchmarks.
const std::vector<std::uint8_t>& Row() {
    static const std::vector<std::uint8_t> row = [] {
        std::vector<std::uint8_t> r(kRowLen);
        for (std::int32_t i = 0; i < kRowLen; ++i) {
            // Starts at 128, falls first and stays within 28 to 228, so the byte cast cannot wrap.
            // With a period of 997 samples the record holds about 4206.9 periods, so it ends
            // partway through one.
            const double v = 128 - 100 * std::sin(2 * std::numbers::pi * i / 997.0);
            r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(v));
        }
        return r;
    }();
    return row;
}

void BM_PlainSumBaseline(benchmark::State& state) {
    const auto& row = Row();
    for (auto _ : state) {
        // Stops at kRecord, not at the row's end, so the bytes summed match the count reported
        // below.
        benchmark::DoNotOptimize(std::accumulate(row.begin(), row.begin() + kRecord, 0ull));
    }
    state.SetBytesProcessed(state.iterations() * kRecord);
}
BENCHMARK(BM_PlainSumBaseline)->Unit(benchmark::kMillisecond);

void BM_TestFreq(benchmark::State& state) {
    // Passed as a bare pointer, so the callee cannot check its size; the array is reused by every
    // iteration.
    std::array<double, 56> results{};
    for (auto _ : state) {
        outr5::TestFreq(Row().data(), 0, kLevel, results.data(), kRecord, kRowLen);
        benchmark::DoNotOptimize(results);
    }
    state.SetBytesProcessed(state.iterations() * kRecord);
}
BENCHMARK(BM_TestFreq)->Unit(benchmark::kMillisecond);

void BM_TestAd(benchmark::State& state) {
    std::array<double, 56> results{};
    for (auto _ : state) {
        // The literal 128 equals kLevel but is a separate argument, and does not follow if kLevel
        // changes.
        outr5::TestAd(Row().data(), 0, 128, kLevel, results.data(), kRecord, kRowLen);
        benchmark::DoNotOptimize(results);
    }
    state.SetBytesProcessed(state.iterations() * kRecord);
}
BENCHMARK(BM_TestAd)->Unit(benchmark::kMillisecond);

} // namespace
