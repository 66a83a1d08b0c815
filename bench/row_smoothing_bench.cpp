// The rows of one read-back smoothed together (on several threads where the rows lie apart and
// are long enough) beside the same rows smoothed one after the other on the calling thread, at
// the two rates that run every smoothing stage, for the row lengths around the threshold.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dsodriver/row_smoothing.h"
#include "dsodriver/smoothing.h"

namespace {

using namespace dsow3;

struct Rows {
    Rows(std::size_t count, std::size_t length) : bytes(count * length), length(length) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(20 + (i * 7) % 200);
        for (std::size_t r = 0; r < count; ++r)
            spans.push_back({bytes.data() + r * length, length});
    }
    std::vector<uint8_t> bytes;
    std::vector<RowSpan> spans;
    std::size_t length;
};

// Arguments: rows, samples per row, rate index.
void Together(benchmark::State& state) {
    Rows rows(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const int rate = static_cast<int>(state.range(2));
    for (auto _ : state) {
        SmoothRows(rows.spans, 0, rows.length, rate, 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rows.bytes.size()));
}

void InTurn(benchmark::State& state) {
    Rows rows(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const int rate = static_cast<int>(state.range(2));
    for (auto _ : state) {
        for (const RowSpan& row : rows.spans)
            SmoothSamples(row.data, row.size, 0, rows.length, rate, 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rows.bytes.size()));
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (int64_t rows : {2, 4})
        for (int64_t length : {65536, 262144, 1048576, 4194304})
            for (int64_t rate : {9, 10})
                b->Args({rows, length, rate});
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(InTurn)->Apply(Arguments);
BENCHMARK(Together)->Apply(Arguments);

} // namespace
