// Read-back speed: EndCapture11 at the largest record length of each mode (at a rate whose
// smoothing is the final pass alone, and at the two rates that run every stage), on memory the
// simulated board serves, beside a plain memcpy of the same bytes. Bytes are the sample bytes
// that reach the caller's rows (analog channels and the logic row). The board sits behind a
// plain pass-through device rather than the recording bridge of the tests, whose log of every
// transferred byte would be most of what is measured.
//
// The read-back composes long rows on the library's helper threads (and at rates 9 and 10
// smooths its rows on them too), so the time column is the wall time (UseRealTime), and
// `process_cpu_ms` beside it the CPU time of the whole process per read-back (all its threads),
// where the CPU column counts the main thread alone.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "bench/pass_through_device.h"
#include "dsodriver/api/dsow3.h"
#include "dsodriver/device_ids.h"
#include "platform/usb_device.h"
#include "tests/dsodriver/capture_call.h"
#include "tests/sim/dso_board.h"
#include "usbbridge/transport.h"

namespace {

using namespace dsow3;

constexpr uint8_t kModel = 47; // four channels, the deepest memory
constexpr int32_t kNormalLength = 4194304;
constexpr int32_t kOneChannelLength = 8388608;

// A sample-clock index whose smoothing is the final pass alone; at 9 and 10 every stage runs.
constexpr int32_t kFinalPassRate = 12;

struct Rig {
    Rig(bool oneChannel, int32_t rateIdx)
        : call(oneChannel ? kOneChannelLength : kNormalLength, kModel) {
        call.rateIdx = rateIdx;
        board = std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(kModel));
        platform::usb::AttachSimulatedDevice(0, std::make_shared<bench::PassThrough>(board));
        uint8_t found[1];
        FindHardware1(found, st, sh, 2);
        (sh)[shadow::kInterleave] = oneChannel ? 1 : 0;
        call.Capture1(st, sh); // calibrates once against the analog model
        const sim::RecordLayout layout{call.rateIdx, oneChannel, call.recLen};
        std::vector<uint8_t> row(static_cast<std::size_t>(call.recLen));
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<uint8_t>(20 + (i * 7) % 200);
        for (int k = 0; k < 4; ++k)
            if (!oneChannel || k % 2 == 0)
                board->LoadRecord(layout, k, row);
        board->LoadLogicRecord(layout, row);
        call.Capture1(st, sh);
        channels = oneChannel ? 2 : 4;
    }
    ~Rig() { platform::usb::DetachSimulatedDevices(); }

    std::size_t Bytes() const {
        return static_cast<std::size_t>(call.recLen) * static_cast<std::size_t>(channels + 1);
    }

    DsoState st{};
    DsoShadow sh{};
    std::shared_ptr<sim::DsoBoard> board;
    dso_test::CaptureCall call;
    int channels = 0;
};

// CPU time of every thread of the process so far, in seconds.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `body` once per iteration and reports the process's CPU time per iteration, in the
// benchmark's unit (milliseconds), as the counter `process_cpu_ms`.
template <typename Body> void TimedLoop(benchmark::State& state, Body body) {
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        body();
    }
    const double cpuMs = (ProcessCpuSeconds() - cpuBefore) * 1e3;
    state.counters["process_cpu_ms"] =
        benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void EndCapture(benchmark::State& state, bool oneChannel, int32_t rateIdx) {
    Rig rig(oneChannel, rateIdx);
    TimedLoop(state, [&] {
        benchmark::DoNotOptimize(rig.call.EndCapture(rig.st, rig.sh));
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rig.Bytes()));
}

void Memcpy(benchmark::State& state, bool oneChannel) {
    const std::size_t length = oneChannel ? kOneChannelLength : kNormalLength;
    const std::size_t bytes = length * (oneChannel ? 3 : 5);
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    TimedLoop(state, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK_CAPTURE(Memcpy, normal_4M, false)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndCapture, normal_4M, false, kFinalPassRate)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndCapture, normal_4M_rate9, false, 9)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndCapture, normal_4M_rate10, false, 10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Memcpy, one_channel_8M, true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndCapture, one_channel_8M, true, kFinalPassRate)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndCapture, one_channel_8M_rate9, true, 9)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndCapture, one_channel_8M_rate10, true, 10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
