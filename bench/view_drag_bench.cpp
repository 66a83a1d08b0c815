// Drag steps over four open timing views beside the full repaint of those views: a cursor
// dragged in the trace area (erase and redraw of the cursor at every step, the first view
// repainted on every 21st) and the screen mark dragged on the overview bar (every view repainted
// at every step). Without the throttle each trace-area step would cost the full repaint.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/views/arrange_views.h"
#include "app/views/central_redraw.h"
#include "app/views/form1.h"
#include "bench/offscreen_app.h"

namespace {

constexpr int kViews = 4;
constexpr int kDepthK = 63; // 64 blocks of 1024 samples per row
constexpr int kLastRow = 12;
constexpr int kZoomStep = 4; // 2 pixels per sample
constexpr float kPxPerSample = 2;
constexpr int kLeftButton = 1;
constexpr int kCursorA = 0;      // trace grab code
constexpr int kScreenMark = 3;   // overview grab code
constexpr double kTraceRow = 20; // a row of the trace area with no bar, level or position
// A, B, T at columns 100, 400 and 600 from the screen start 100; bars at rows 10 and 242.
constexpr std::array<std::int32_t, 9> kCursors{150, 300, 400, 100, 10, 242, 0, 0, 7};

// Four open views over a sine on A1 and square waves on eight logic channels.
struct Program {
    Program() {
        OffscreenApp();
        state::ResetProgram();
        state::ProgramState& p = state::Program();
        p.model.ModelCode = 39;
        p.model.AnalogCount = 4;
        p.views.WinLast = kViews - 1;
        p.views.OneMonitor = 255;
        state::CreateDataBuffers(p.data, {kDepthK, kLastRow, 0}, p.model.ModelCode);
        const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
        p.acquisition.RecLen = rowLen;
        p.acquisition.Depth = 6;
        p.acquisition.CapDone = 1;
        std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
        std::uint8_t* logic = state::RowAddress(p.data, state::kRowLogic0, 0);
        for (std::int32_t i = 0; i < rowLen; ++i) {
            a1[i] = static_cast<std::uint8_t>(128 + 80 * std::sin(i / 90.0));
            logic[i] = static_cast<std::uint8_t>(i / 7);
        }
        p.views.RowCount = 7;
        p.views.RowTop = 270;
        mainwindow::DsoQ7& main = mainwindow::MainWindow();
        main.Move(0, 0, 1000 * 15, 700 * 15);
        for (int v = 0; v < kViews; ++v) {
            const auto vi = static_cast<std::size_t>(v);
            views.push_back(views::MakeTimingView(true));
            views.back()->SetTag(std::to_string(v));
            p.views.Wins[vi] = views.back().get();
            for (int c = 0; c <= p.views.RowCount; ++c) {
                p.views.RowCode[vi][static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(30 + c);
            }
            p.views.Zoom[vi] = kZoomStep;
            p.views.PxPerSample[vi] = kPxPerSample;
            p.views.CHA[vi][0] = 1;
            p.cursors.Cursor[vi] = kCursors;
            main.munTiming[v].SetChecked(true);
        }
        views::ArrangeTimingViews(0);
        views::RefreshAllViews();
    }

    // The first view with its cursors and screen where they started, repainted.
    views::form1& First() {
        state::Program().cursors.Cursor[0] = kCursors;
        views::RefreshAllViews();
        return *views.front();
    }

    std::vector<std::unique_ptr<views::form1>> views;
};

Program& TheProgram() {
    static Program program;
    return program;
}

void BM_FullRepaint(benchmark::State& state) {
    TheProgram();
    for (auto _ : state) {
        views::RefreshAllViews();
    }
}

// One move step each iteration, cursor A swinging between columns 100 and 300.
void BM_TraceCursorDragStep(benchmark::State& state) {
    views::form1& w = TheProgram().First();
    w.Picture1_MouseDown(kLeftButton, 0, 100, kTraceRow);
    if (state::Program().views.GrabObject[0] != kCursorA) {
        state.SkipWithError("cursor A was not taken hold of");
        return;
    }
    double x = 100;
    for (auto _ : state) {
        x = x >= 300 ? 100 : x + 1;
        w.Picture1_MouseMove(kLeftButton, 0, x, kTraceRow);
    }
    w.Picture1_MouseUp(kLeftButton, 0, x, kTraceRow);
}

// One move step each iteration, the screen mark swinging back and forth by 10 pixels.
void BM_OverviewScreenDragStep(benchmark::State& state) {
    views::form1& w = TheProgram().First();
    const double row = w.Line1.Y1();
    const double grab = std::ceil(w.Line1.X1());
    w.Form_MouseDown(kLeftButton, 0, grab, row);
    if (state::Program().views.GrabObject[1] != kScreenMark) {
        state.SkipWithError("the screen mark was not taken hold of");
        return;
    }
    bool right = true;
    for (auto _ : state) {
        const double from = state::Program().views.OverviewDownPos[0];
        w.Form_MouseMove(kLeftButton, 0, from + (right ? 10 : -10), row);
        right = !right;
    }
}

BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceCursorDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewScreenDragStep)->Unit(benchmark::kMillisecond);

} // namespace
