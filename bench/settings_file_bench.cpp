// Writing and reading the settings file (about 90,000 lines, written at every exit and before
// every repeated data save), beside the cost of copying the same bytes once.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/files/settings_reader.h"
#include "app/routines/files/settings_writer.h"

namespace {

struct Sample {
    std::unique_ptr<state::ProgramState> records = std::make_unique<state::ProgramState>();
    files::SettingsControls controls;
    Sample() {
        for (int v = 0; v < 4; ++v) {
            for (int t = 0; t < state::kMaxTracks; ++t) {
                records->views.Ch_D[static_cast<std::size_t>(v)][static_cast<std::size_t>(t)] =
                    "D" + std::to_string(t);
            }
        }
        for (std::string& lane : records->trigProgram.trigword) {
            lane = "XXXXXXXX";
        }
        records->acquisition.Depth = 8;
    }
    std::string Text() { return files::SettingsFileText({records.get(), &controls}); }
};

// Baseline: one copy of a written file's bytes.
void BM_CopyFileBytes(benchmark::State& state) {
    Sample sample;
    const std::string bytes = sample.Text();
    for (auto _ : state) {
        std::string copy = bytes;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CopyFileBytes);

void BM_WriteSettingsText(benchmark::State& state) {
    Sample sample;
    files::SettingsSchema(); // built once, as in the program
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = sample.Text();
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteSettingsText);

void BM_ParseSettings(benchmark::State& state) {
    Sample sample;
    const std::string bytes = sample.Text();
    for (auto _ : state) {
        files::ParsedSettings parsed = files::ParseSettings(bytes);
        benchmark::DoNotOptimize(parsed.rowsRead);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseSettings);

} // namespace
