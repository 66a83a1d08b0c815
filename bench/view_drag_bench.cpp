// Drag steps over the open timing views beside the full repaint of those views: a cursor
// dragged in the trace area (erase and redraw of the cursor at every step, the first view
// repainted on every 21st) and the screen mark and the trigger cursor dragged on the overview bar
// (every view repainted at every step). Without the throttle each trace-area step would cost the
// full repaint. Two cases: four views at zoom step 4 on 64 K records, and ten views at step 15
// on 4 Mi records, the widest view of the deepest record; wall time, and the processor time of
// the whole process (the views are painted on several threads).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/views/arrange_views.h"
#include "app/views/form1.h"
#include "bench/offscreen_app.h"
#include "render/api/drawing.h"

namespace {

constexpr int kLastRow = 12;
constexpr int kLeftButton = 1;
constexpr int kCursorA = 0;      // trace grab code
constexpr int kCursorT = 2;      // overview grab code of the trigger cursor
constexpr int kScreenMark = 3;   // overview grab code
constexpr double kTraceRow = 20; // a row of the trace area with no bar, level or position
// A, B, T at columns 100, 400 and 600 from the screen start 100; bars at rows 10 and 242.
std::array<std::int32_t, 9> CursorsAt(float pxPerSample) {
    const auto at = [&](int column) { return 100 + static_cast<std::int32_t>(column / pxPerSample); };
    return {at(100), at(400), at(600), 100, 10, 242, 0, 0, 7};
}

// Open views, record blocks of 1024 samples less one, zoom step.
struct Case {
    int views;
    int depthK;
    int step;
    bool operator==(const Case&) const = default;
};

// Pixels per sample of a zoom step.
float PixelsPerSample(int step) {
    const float factor = static_cast<float>(outr5::kZoomFactor[static_cast<std::size_t>(step)]);
    return step <= outr5::kOneToOneStep ? factor : 1 / factor;
}

// Open views over a sine on A1 and square waves on eight logic channels.
struct Program {
    explicit Program(const Case& c) : shape(c) {
        OffscreenApp();
        state::ResetProgram();
        state::ProgramState& p = state::Program();
        p.model.ModelCode = 39;
        p.model.AnalogCount = 4;
        p.views.WinLast = c.views - 1;
        p.views.OneMonitor = 255;
        state::CreateDataBuffers(p.data, {c.depthK, kLastRow, 0}, p.model.ModelCode);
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
        for (int v = 0; v < c.views; ++v) {
            const auto vi = static_cast<std::size_t>(v);
            views.push_back(views::MakeTimingView(true));
            views.back()->SetTag(std::to_string(v));
            p.views.Wins[vi] = views.back().get();
            for (int c = 0; c <= p.views.RowCount; ++c) {
                p.views.RowCode[vi][static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(30 + c);
            }
            p.views.Zoom[vi] = static_cast<std::uint8_t>(c.step);
            p.views.PxPerSample[vi] = PixelsPerSample(c.step);
            p.views.CHA[vi][0] = 1;
            p.cursors.Cursor[vi] = CursorsAt(PixelsPerSample(c.step));
            main.munTiming[v].SetChecked(true);
        }
        views::ArrangeTimingViews(0);
        views::RefreshAllViews();
    }
    ~Program() {
        state::Program().views.Wins = {};
        for (int v = 0; v < shape.views; ++v) {
            mainwindow::MainWindow().munTiming[v].SetChecked(false);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The first view with its cursors and screen where they started, repainted.
    views::form1& First() {
        state::Program().cursors.Cursor[0] = CursorsAt(PixelsPerSample(shape.step));
        views::RefreshAllViews();
        return *views.front();
    }

    Case shape;
    std::vector<std::unique_ptr<views::form1>> views;
};

// The program of the benchmark's case, made anew when the case changes.
Program& TheProgram(const benchmark::State& state) {
    static std::unique_ptr<Program> program;
    const Case c{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 static_cast<int>(state.range(2))};
    if (!program || !(program->shape == c)) {
        program.reset();
        program = std::make_unique<Program>(c);
    }
    return *program;
}

void BM_FullRepaint(benchmark::State& state) {
    TheProgram(state);
    for (auto _ : state) {
        views::RefreshAllViews();
    }
}

// One move step each iteration, cursor A swinging between columns 100 and 300.
void BM_TraceCursorDragStep(benchmark::State& state) {
    views::form1& w = TheProgram(state).First();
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

// One move step each iteration, an overview object swinging back and forth by 10 pixels.
void OverviewDrag(benchmark::State& state, int grabbed) {
    views::form1& w = TheProgram(state).First();
    if (grabbed == kCursorT) {
        // The trigger cursor in mid-record, its mark well apart from the others.
        state::Program().cursors.Cursor[0][kCursorT] = state::Program().acquisition.RecLen / 2;
        views::RefreshAllViews();
    }
    const tk::LineItem& mark = grabbed == kScreenMark ? w.Line1 : w.Line4;
    const double row = grabbed == kScreenMark ? mark.Y1() : (mark.Y1() + mark.Y2()) / 2;
    const double grab = std::ceil(mark.X1());
    w.Form_MouseDown(kLeftButton, 0, grab, row);
    if (state::Program().views.GrabObject[1] != grabbed) {
        state.SkipWithError("the overview object was not taken hold of");
        return;
    }
    bool right = true;
    for (auto _ : state) {
        const double from = state::Program().views.OverviewDownPos[0];
        w.Form_MouseMove(kLeftButton, 0, from + (right ? 10 : -10), row);
        right = !right;
    }
}

void BM_OverviewScreenDragStep(benchmark::State& state) {
    OverviewDrag(state, kScreenMark);
}

void BM_OverviewTriggerCursorDragStep(benchmark::State& state) {
    OverviewDrag(state, kCursorT);
}

void Cases(benchmark::internal::Benchmark* b) {
    b->Args({4, 63, 4});      // 64 K records, 2 pixels per sample
    b->Args({10, 4095, 15});  // 4 Mi records, 2000 samples per pixel
    b->ArgNames({"views", "depthK", "zoom"});
    b->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FullRepaint)->Apply(Cases);
BENCHMARK(BM_TraceCursorDragStep)->Apply(Cases);
BENCHMARK(BM_OverviewScreenDragStep)->Apply(Cases);
BENCHMARK(BM_OverviewTriggerCursorDragStep)->Apply(Cases);

} // namespace
