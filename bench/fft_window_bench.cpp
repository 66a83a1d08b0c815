// The FFT window's refresh on the largest record (FFT0 at 65536 points, then the spectrum, grid,
// cursors and labels drawn into the window's picture), beside the bare FFT0 call in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <numbers>

#include "app/model/state/program_state.h"
#include "app/routines/mainwindow/windows.h"
#include "app/tools/frm_fft.h"
#include "fft/api/fft0.h"

namespace {

constexpr std::uint8_t kModel = 47; // four channels, the deepest rows
constexpr std::int32_t kRecord = 4194304;
constexpr std::uint8_t kPointsIndex = 8; // 65536 points

void Prepare() {
    state::ResetProgram();
    auto& p = state::Program();
    p.model.ModelCode = kModel;
    p.model.AnalogCount = 4;
    p.acquisition.Depth = 9;
    p.acquisition.RecLen = kRecord;
    p.acquisition.FftLen = 131072;
    p.timebase.RateIdx = 10;
    p.timebase.SmpRate = 100;
    p.fft.FftPoints = kPointsIndex;
    p.fft.FftZoomIdx = 7;
    state::CreateDataBuffers(p.data, state::DataBufGeometryFor(kModel, 1), kModel);
    std::uint8_t* row = state::RowAddress(p.data, state::kRowAnalogA1, 0);
    for (std::int32_t i = 0; i < kRecord; ++i) {
        row[i] = static_cast<std::uint8_t>(
            std::lround(128 - 90 * std::sin(2 * std::numbers::pi * i * 0.0123)));
    }
}

void BM_BareFft0Baseline(benchmark::State& s) {
    Prepare();
    auto& p = state::Program();
    const std::uint8_t* row = state::RowAddress(p.data, state::kRowAnalogA1, 0);
    for (auto _ : s) {
        fft::FFT0(row, p.fft.FftBuf.data(), kRecord, 3, 0, 3, 0, kPointsIndex, 1, 2, 2,
                  p.fft.FftOffset.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFft0Baseline)->Unit(benchmark::kMicrosecond);

// Runs `step` on an open FFT window over the prepared record, once per iteration.
template <class Step> void RunWindow(benchmark::State& s, Step step) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Prepare();
    tools::OpenFftWindow(0);
    tools::frmFFT& w = tools::FftWindow();
    for (auto _ : s) {
        step(w);
        benchmark::ClobberMemory();
    }
    mainwindow::DestroyWindows();
}

void BM_FftWindowRefresh(benchmark::State& s) {
    RunWindow(s, [](tools::frmFFT& w) { w.FFtRefresh0(); });
}
BENCHMARK(BM_FftWindowRefresh)->Unit(benchmark::kMicrosecond);

void BM_FftWindowDrawOnly(benchmark::State& s) {
    RunWindow(s, [](tools::frmFFT& w) { w.FFtDraw(); });
}
BENCHMARK(BM_FftWindowDrawOnly)->Unit(benchmark::kMicrosecond);

} // namespace
