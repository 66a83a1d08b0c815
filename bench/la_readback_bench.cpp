// The read-back's distribution of a full bank set (five banks of the largest memory, 1M samples
// each) into the logic rows, per channel mode, beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "ladriver/readback.h"

namespace {

constexpr std::size_t kBankSamples = 0x100000;
constexpr int kBanks = 5;
// Rows long enough for the 8-channel mode, which stores each sample four times.
constexpr std::size_t kRowLength = 4 * kBankSamples + 1024;

struct Fixture {
    Fixture()
        : banks(kBanks, std::vector<uint8_t>(kBankSamples)),
          rows(kBanks, std::vector<uint8_t>(kRowLength)) {
        for (int b = 0; b < kBanks; ++b) {
            for (std::size_t k = 0; k < kBankSamples; ++k)
                banks[b][k] = static_cast<uint8_t>(k * 7 + b);
            set[b] = banks[b].data();
            slot.bank[b] = laj818::Row{rows[b].data(), kRowLength};
        }
    }
    std::vector<std::vector<uint8_t>> banks;
    laj818::BankSet set{};
    std::vector<std::vector<uint8_t>> rows;
    laj818::SlotRows slot;
};

void BM_DistributeBankSet(benchmark::State& state) {
    Fixture f;
    const auto mode = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        laj818::DistributeBankSet(f.slot, mode, 5, f.set, kBankSamples);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBanks * kBankSamples);
}
BENCHMARK(BM_DistributeBankSet)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2);

// Baseline: the same bank bytes copied once each.
void BM_MemcpyBankSet(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        for (int b = 0; b < kBanks; ++b)
            std::memcpy(f.rows[b].data(), f.banks[b].data(), kBankSamples);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBanks * kBankSamples);
}
BENCHMARK(BM_MemcpyBankSet);

} // namespace
