// Saving and loading a full capture as a block file, beside a plain stdio write and read of the
// same bytes.
#include "render/api/measure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Model 50 at its longest normal record: 17 rows of 4097 blocks, 4 Mi samples saved per row.
constexpr std::uint8_t kModel = 50;
constexpr int kBlocks = 17;
// Rows lie 4,195,328 samples apart, 1024 more than are saved of each, so the saved parts do not
// touch in memory.
constexpr std::int32_t kRowLen = 4097 * 1024;
constexpr std::int32_t kRecord = 4096 * 1024;
constexpr std::int64_t kSlotBytes = std::int64_t{kRowLen} * kBlocks;

// Filled on the first call and kept for the whole run, so each benchmark that saves works from the
// same bytes.
std::vector<std::uint8_t>& Slot() {
    static std::vector<std::uint8_t> slot = [] {
        std::vector<std::uint8_t> s(static_cast<std::size_t>(kSlotBytes));
        for (std::size_t i = 0; i < s.size(); ++i) {
            // i * 31 alone repeats every 256 bytes; the second term moves the pattern on by one
            // every 4096, so byte 0 is 0 and byte 4096 is 1.
            s[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
        }
        return s;
    }();
    return slot;
}

// The process id keeps two runs at the same time off each other's files.
std::string FilePath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + std::to_string(::getpid()) + ".dso"))
        .string();
}

// Counts the saved bytes only, 4,194,304 x 17 = 71,303,168 an iteration, without the 1024 left
// over in each row, so that the four rates compare.
void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * std::int64_t{kRecord} * kBlocks);
}

void BM_PlainWriteBaseline(benchmark::State& state) {
    const std::string path = FilePath("plain_write");
    const std::uint8_t* row0 = Slot().data();
    for (auto _ : state) {
        // Opening in this mode empties the file, so each iteration writes it from the start;
        // opening and closing are timed too.
        std::FILE* f = std::fopen(path.c_str(), "w+b");
        for (int k = 0; k < kBlocks; ++k) {
            // The source moves on by kRowLen but only kRecord bytes are written, which packs the
            // blocks in the file.
            std::fwrite(row0 + std::int64_t{k} * kRowLen, 1, kRecord, f);
        }
        std::fclose(f);
    }
    SetBytes(state);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainWriteBaseline)->Unit(benchmark::kMillisecond);

void BM_SaveData(benchmark::State& state) {
    const std::string path = FilePath("save");
    for (auto _ : state) {
        // One call is given the whole slot, against seventeen writes in the baseline.
        benchmark::DoNotOptimize(
            outr5::vc_savedata(kModel, Slot().data(), kRecord, path.c_str(), kRowLen, kSlotBytes));
    }
    SetBytes(state);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond);

void BM_PlainReadBaseline(benchmark::State& state) {
    const std::string path = FilePath("plain_read");
    // The file to read is made before the timed loop, as is the zeroed target, so neither counts
    // in the result.
    outr5::vc_savedata(kModel, Slot().data(), kRecord, path.c_str(), kRowLen, kSlotBytes);
    std::vector<std::uint8_t> target(static_cast<std::size_t>(kSlotBytes));
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        for (int k = 0; k < kBlocks; ++k) {
            // Block k is at k * kRecord in the file but belongs at k * kRowLen in memory: block 1
            // is read from 4,194,304 and stored at 4,195,328.
            std::fseek(f, std::int64_t{k} * kRecord, SEEK_SET);
            benchmark::DoNotOptimize(
                std::fread(target.data() + std::int64_t{k} * kRowLen, 1, kRecord, f));
        }
        std::fclose(f);
    }
    SetBytes(state);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainReadBaseline)->Unit(benchmark::kMillisecond);

void BM_LoadData(benchmark::State& state) {
    const std::string path = FilePath("load");
    outr5::vc_savedata(kModel, Slot().data(), kRecord, path.c_str(), kRowLen, kSlotBytes);
    std::vector<std::uint8_t> target(static_cast<std::size_t>(kSlotBytes));
    for (auto _ : state) {
        // Each call takes the path and one block number, so an iteration makes seventeen separate
        // loads, where the baseline opens its file once.
        for (int k = 0; k < kBlocks; ++k) {
            benchmark::DoNotOptimize(outr5::vc_loaddata(target.data() + std::int64_t{k} * kRowLen,
                                                        kRecord, path.c_str(), k, kRowLen));
        }
    }
    SetBytes(state);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond);

} // namespace
