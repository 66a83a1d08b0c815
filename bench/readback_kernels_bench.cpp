// The read-back's kernels alone, each instruction-set form this processor runs beside a memcpy
// of the bytes it writes: the logic spread in one-channel mode (each sample four times over the
// largest record), the correction lookup of a normal-mode row (two half-blocks looked up and
// interleaved, then smoothed by the final pass) and the one-channel interleave of two rows'
// samples, smoothed. Forms the processor lacks are skipped.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dsodriver/correction_lookup.h"
#include "dsodriver/row_compose.h"

namespace {

constexpr std::size_t kRow = 8 * 1024 * 1024;
constexpr std::size_t kFactor = 4;
constexpr std::size_t kSamples = kRow / kFactor;
constexpr std::size_t kShift = 16;
constexpr std::size_t kNormalRow = 4 * 1024 * 1024;

void Spread(benchmark::State& state, bool vectors) {
    std::vector<uint8_t> row(kRow, 7);
    for (auto _ : state) {
        (vectors ? dsow3::SpreadInPlace : dsow3::SpreadInPlacePortable)(
            row.data(), row.size(), kSamples, kFactor, kShift, kSamples);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * row.size()));
}

void Memcpy(benchmark::State& state, std::size_t bytes) {
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * to.size()));
}

// Bytes that vary over every index, and a table of the shape calibration gives.
std::vector<uint8_t> Varied(std::size_t n) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(20 + (i * 7) % 200);
    return v;
}

std::array<uint8_t, 256> Table() {
    std::array<uint8_t, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<uint8_t>(i * 15 / 16 + 6);
    return t;
}

// The 64-byte-aligned row the kernels write, as the driver's rows are.
struct Row {
    explicit Row(std::size_t n) : storage(n + 64) {}
    uint8_t* Data() {
        auto* p = storage.data();
        return p + (64 - reinterpret_cast<std::uintptr_t>(p) % 64) % 64;
    }
    std::vector<uint8_t> storage;
};

void LookupSmooth(benchmark::State& state, dsow3::LookupSmoothForm form, bool usable) {
    if (!usable) {
        state.SkipWithError("not supported by this processor");
        return;
    }
    const std::vector<uint8_t> a = Varied(kNormalRow / 2 + 1), b = Varied(kNormalRow / 2 + 1);
    const std::array<uint8_t, 256> table = Table();
    Row row(kNormalRow);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            form(row.Data(), kNormalRow, 0, a.data(), table.data(), b.data(), table.data(), false));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kNormalRow));
}

void InterleaveSmooth(benchmark::State& state, dsow3::InterleaveSmoothForm form, bool usable) {
    if (!usable) {
        state.SkipWithError("not supported by this processor");
        return;
    }
    const std::vector<uint8_t> a = Varied(kRow / 2), b = Varied(kRow / 2);
    Row row(kRow);
    for (auto _ : state) {
        benchmark::DoNotOptimize(form(row.Data(), kRow, 0, a.data(), b.data(), {0, 0}, false));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRow));
}

BENCHMARK_CAPTURE(Memcpy, row_8M, kRow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Spread, tiles, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Spread, vectors, true)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Memcpy, row_4M, kNormalRow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LookupSmooth, portable, dsow3::LookupSmoothPortable, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LookupSmooth, avx2, dsow3::LookupSmoothAvx2, dsow3::LookupAvx2Usable())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LookupSmooth, vbmi, dsow3::LookupSmoothVbmi, dsow3::LookupVbmiUsable())
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(InterleaveSmooth, portable, dsow3::InterleaveSmoothPortable, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InterleaveSmooth, avx2, dsow3::InterleaveSmoothAvx2, dsow3::LookupAvx2Usable())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InterleaveSmooth, vbmi, dsow3::InterleaveSmoothVbmi, dsow3::LookupVbmiUsable())
    ->Unit(benchmark::kMillisecond);

} // namespace
