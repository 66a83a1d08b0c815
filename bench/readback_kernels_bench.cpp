// The read-back's logic spread alone, in one-channel mode (each sample four times over the
// largest record), with and without the vector form, beside a memcpy of the row.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "dsodriver/row_compose.h"

namespace {

constexpr std::size_t kRow = 8 * 1024 * 1024;
constexpr std::size_t kFactor = 4;
constexpr std::size_t kSamples = kRow / kFactor;
constexpr std::size_t kShift = 16;

void Spread(benchmark::State& state, bool vectors) {
    std::vector<uint8_t> row(kRow, 7);
    for (auto _ : state) {
        (vectors ? dsow3::SpreadInPlace : dsow3::SpreadInPlacePortable)(
            row.data(), row.size(), kSamples, kFactor, kShift, kSamples);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * row.size()));
}

void Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(kRow, 7), to(kRow);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * to.size()));
}

BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Spread, tiles, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Spread, vectors, true)->Unit(benchmark::kMillisecond);

} // namespace
