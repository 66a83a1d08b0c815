// The trigger bit table, rebuilt on every keystroke in a trigger-byte box: the per-lane build
// beside a baseline that joins each word's lanes into one 256-character string and reads it
// backwards.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "app/setup/trigger_program.h"

namespace {

std::unique_ptr<state::TriggerProgram> Program() {
    auto t = std::make_unique<state::TriggerProgram>();
    setup::SetTriggerProgramDefaults(*t);
    for (int w = 0; w < state::kTrigWords; w += 3) {
        t->trigword[static_cast<std::size_t>(w * state::kTrigLanes)] = "1X0X1X0X";
        t->trigword[static_cast<std::size_t>(w * state::kTrigLanes + 3)] = "0011XXXX";
    }
    return t;
}

std::array<std::uint8_t, 521> AllLanes() {
    std::array<std::uint8_t, 521> enable{};
    std::fill(enable.begin(), enable.end(), 1);
    return enable;
}

void BM_BuildTriggerBitTable(benchmark::State& bench) {
    auto t = Program();
    const auto enable = AllLanes();
    for (auto _ : bench) {
        setup::BuildTriggerBitTable(*t, enable);
        benchmark::DoNotOptimize(t->TrigBits.data());
    }
}
BENCHMARK(BM_BuildTriggerBitTable);

// Baseline: the joined string of eight-character lanes, most significant lane first.
void BM_BaselineJoinedString(benchmark::State& bench) {
    auto t = Program();
    for (auto _ : bench) {
        for (int w = 0; w < state::kTrigWords; ++w) {
            std::string joined;
            for (int lane = state::kTrigLanes - 1; lane >= 0; --lane) {
                joined += t->trigword[static_cast<std::size_t>(w * state::kTrigLanes + lane)];
            }
            for (int c = 0; c < state::kTrigBitsPerWord; ++c) {
                const char ch = joined[static_cast<std::size_t>(state::kTrigBitsPerWord - 1 - c)];
                t->TrigBits[static_cast<std::size_t>(w * state::kTrigBitsPerWord + c)] =
                    ch == '1'   ? setup::kBitHigh
                    : ch == '0' ? setup::kBitLow
                                : setup::kBitAny;
            }
        }
        benchmark::DoNotOptimize(t->TrigBits.data());
    }
}
BENCHMARK(BM_BaselineJoinedString);

} // namespace
