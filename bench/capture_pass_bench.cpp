// One whole capture pass of the key "go" in Single mode (token, settings exchange, arming, poll,
// read-back, post-capture steps, redraw of four painting views at zoom step 5, and of ten views at
// step 15 on the deepest record) against a simulated board whose bridge answers at once, beside
// the same library calls and redraw made directly: the difference is the capture loop's own share. The same passes inside a Normal-mode
// run show the share without the run's start and end. A second figure is the share of one
// core a copy uses while it waits for a trigger that does not come.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/acquisition/capture_buffers.h"
#include "app/acquisition/driver_calls.h"
#include "app/acquisition/instance_block.h"
#include "app/acquisition/trigger_levels.h"
#include "app/mainwindow/dso_q7.h"
#include "app/model/rate_lists.h"
#include "app/model/state/program_state.h"
#include "app/routines/acquisition/capture_loop.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/acquisition/toolbar_keys.h"
#include "app/routines/mainwindow/windows.h"
#include "app/views/form1.h"
#include "bench/pass_through_device.h"
#include "dsodriver/api/dsow3.h"
#include "render/api/drawing.h"
#include "tests/sim/fake_clock.h"

namespace {

constexpr std::uint8_t kModel = 35;
constexpr std::uint8_t kRate = 12;
constexpr int kViews = 4;
constexpr int kZoomStep = 5;

// Pixels per sample of a zoom step.
float PixelsPerSample(int step) {
    const float factor = static_cast<float>(outr5::kZoomFactor[static_cast<std::size_t>(step)]);
    return step <= outr5::kOneToOneStep ? factor : 1 / factor;
}

// A copy of the program with `views` open views at zoom `step` on a four-channel board that
// triggers at once.
struct Rig {
    Rig(std::int32_t recLen, int views = kViews, int step = kZoomStep)
        : block("dsoMemMapBench." + std::to_string(getpid())) {
        state::ResetProgram();
        state::ProgramState& p = state::Program();
        block.Open();
        block.ClaimInstanceSlot();
        acquisition::ReplaceInstanceBlock(&block);
        board = std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(kModel));
        board->SetTriggerAfterReads(0);
        board->SetFillReads(0);
        platform::usb::AttachSimulatedDevice(0, std::make_shared<bench::PassThrough>(board));
        p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 512;
        dsow3::FindHardware1(p.driver.FoundModel.data(), p.driver.DsoState, p.driver.DsoShadow, 2);
        p.model.ModelCode = kModel;
        p.model.HardwareFound = kModel;
        p.model.AnalogCount = 4;
        acquisition::SetAcquisitionDefaults(p);
        model::FillDefaultTables(p.rateLists, p.memLists);
        p.views.WinLast = views - 1;
        p.views.OneMonitor = 255;
        acquisition::CreateCaptureBuffers(p);
        p.acquisition.RecLen = recLen;
        p.acquisition.Depth = 8;
        p.acquisition.Capture = 0;
        p.timebase.RateIdx = kRate;
        for (std::size_t c = 0; c < state::kAnalogChannels; ++c) {
            p.channels.VOffDex[c] = 128;
            p.channels.Cp_val[c] = 1;
            p.channels.S_val[c] = 4;
        }
        p.trigProgram.LvCount.fill(1);
        p.ui.SettingsChanged = 1; // publish, so that receiving adopts nothing
        mainwindow::MainWindow().Move(0, 0, 15000, 9000);
        for (int v = 0; v < views; ++v) {
            windows.push_back(views::MakeTimingView(true));
            p.views.Wins[static_cast<std::size_t>(v)] = windows.back().get();
            mainwindow::MainWindow().munTiming[v].SetChecked(true);
            p.views.Zoom[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(step);
            p.views.PxPerSample[static_cast<std::size_t>(v)] = PixelsPerSample(step);
            p.data.DataSlot[static_cast<std::size_t>(v)] = 0;
        }
        p.views.LineStyle = 1;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(recLen));
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<std::uint8_t>(20 + (i * 7) % 200);
        const sim::RecordLayout layout{kRate, false, recLen};
        for (int k = 0; k < 4; ++k)
            board->LoadRecord(layout, k, row);
        acquisition::Toolbar1_ButtonClick("go"); // the first capture calibrates
    }
    ~Rig() {
        state::Program().views.Wins = {};
        for (int v = 0; v < static_cast<int>(windows.size()); ++v) {
            mainwindow::MainWindow().munTiming[v].SetChecked(false);
        }
        windows.clear();
        acquisition::ReplaceInstanceBlock(nullptr);
        block.ReleaseInstanceSlot();
        platform::usb::DetachSimulatedDevices();
    }

    // Every tick read moves on by a millisecond: the completion time of a capture passes after
    // a few polls, without waiting.
    sim::FakeClock clock{0, 1};
    acquisition::SharedInstanceBlock block;
    std::shared_ptr<sim::DsoBoard> board;
    std::vector<std::unique_ptr<views::form1>> windows;
};

// Arguments: record length, open views, zoom step.
Rig RigFor(const benchmark::State& state) {
    return Rig(static_cast<std::int32_t>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)));
}

void Pass(benchmark::State& state) {
    Rig rig = RigFor(state);
    for (auto _ : state)
        acquisition::Toolbar1_ButtonClick("go");
}

// The passes of a Normal-mode run, the run's start and end spread over kRunPasses passes: the
// time per item is the time of one pass inside a run.
constexpr int kRunPasses = 16;
void PassesOfANormalRun(benchmark::State& state) {
    Rig rig = RigFor(state);
    state::ProgramState& p = state::Program();
    p.acquisition.Capture = 1;
    int passes = 0;
    // Each pass paints view 0 once.
    rig.windows[0]->Painted = [&] {
        if (++passes % kRunPasses == 0)
            p.acquisition.StopCapture = 1; // as "stop" does
    };
    for (auto _ : state)
        acquisition::Toolbar1_ButtonClick("go");
    state.SetItemsProcessed(state.iterations() * kRunPasses);
}

void LibraryCallsAlone(benchmark::State& state) {
    Rig rig = RigFor(state);
    state::ProgramState& p = state::Program();
    for (auto _ : state) {
        const auto rows = acquisition::SlotRows(p, 0);
        acquisition::PrepareTriggerLevels();
        acquisition::Capture1(p, *rows, 0, kRate);
        while (acquisition::PollCapture(p, *rows, 0, kRate) != 6) {
        }
        acquisition::EndCapture11(p, *rows, 0, kRate);
        views::RefreshAllViews();
    }
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A Normal-mode run whose trigger never comes: processor time over wall time from 100 ms into
// the wait (the arming, with its calibration on the real clock, is over by then) to 600 ms, when
// "stop" ends the run.
void IdleWaitingForTrigger(benchmark::State& state) {
    Rig rig(8192);
    platform::SetTickSource(nullptr, nullptr); // the real clock, as a waiting copy sees it
    rig.board->SetTriggerAfterReads(-1);
    state::Program().acquisition.Capture = 1;
    double share = 0;
    for (auto _ : state) {
        double cpu = 0;
        std::chrono::steady_clock::time_point wall;
        QTimer::singleShot(100, [&] {
            cpu = CpuSeconds();
            wall = std::chrono::steady_clock::now();
        });
        QTimer::singleShot(600, [&] {
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - wall;
            share = (CpuSeconds() - cpu) / waited.count();
            acquisition::StopKey();
        });
        acquisition::Toolbar1_ButtonClick("go");
    }
    state.counters["cpu_share"] = share;
}

// Four views at step 5 at three depths; ten views at step 15 on the deepest record. Wall time, and
// the processor time of the whole process (the views are painted on several threads).
void Cases(benchmark::internal::Benchmark* b) {
    for (std::int64_t recLen : {8192, 131072, 1048576}) {
        b->Args({recLen, kViews, kZoomStep});
    }
    b->Args({1048576, 10, outr5::kLastZoomStep});
    b->ArgNames({"recLen", "views", "zoom"});
    b->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(LibraryCallsAlone)->Apply(Cases);
BENCHMARK(Pass)->Apply(Cases);
BENCHMARK(PassesOfANormalRun)->Apply(Cases);
BENCHMARK(IdleWaitingForTrigger)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mainwindow::DestroyWindows();
    return 0;
}
