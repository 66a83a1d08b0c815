// RefreshAllViews of 10 timing views over the largest record at every zoom step, of 1 and 4 at
// steps 0, 5, 10 and 15, painted into offscreen picture boxes, again (as a drag repaints) and first
// after new data (the row summaries built anew), beside two baselines in the same run: the views
// painted one after the other straight into their boxes (the refresh before the views were
// painted side by side), and the bare drawing-library calls (grid, four analog traces, 32 logic
// channel tracks) of the very same views, whose difference to the serial refresh is the
// program's own share: layout of the tracks, texts, captions, overlays and cursor values.
// Times are wall times; the processor time is the whole process's, all threads.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/views/view_overlays.h"
#include "app/views/arrange_views.h"
#include "app/views/form1.h"
#include "bench/offscreen_app.h"
#include "render/api/drawing.h"

namespace {

constexpr int kDepthK = 4096; // the largest record: 4097 blocks per row
constexpr int kLastRow = 12;
constexpr int kAnalog = 4;
constexpr int kChannels = 32;
constexpr std::int32_t kScreenStart = 100000;

// Pixels per sample of a zoom step: 50 at step 0, 1 at step 5, 1/2000 at step 15.
float PixelsPerSample(int step) {
    const float factor = static_cast<float>(outr5::kZoomFactor[static_cast<std::size_t>(step)]);
    return step <= outr5::kOneToOneStep ? factor : 1 / factor;
}

// The program with ten views over one slot of the largest record.
struct Program {
    Program() {
        OffscreenApp();
        state::ResetProgram();
        state::ProgramState& p = state::Program();
        p.model.ModelCode = 44;
        p.model.AnalogCount = kAnalog;
        p.views.WinLast = 9;
        p.views.OneMonitor = 255;
        state::CreateDataBuffers(p.data, {kDepthK, kLastRow, 0}, p.model.ModelCode);
        const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
        p.acquisition.RecLen = rowLen;
        p.acquisition.Depth = 8;
        p.acquisition.CapDone = 1;
        for (int t = 0; t < kAnalog; ++t) {
            std::uint8_t* row = state::RowAddress(p.data, state::kRowAnalogA1 + t, 0);
            for (std::int32_t i = 0; i < rowLen; ++i) {
                row[i] = static_cast<std::uint8_t>(128 + 80 * std::sin(i / (900.0 * (t + 1))));
            }
        }
        for (int c = 0; c < kChannels; ++c) {
            std::uint8_t* row = state::RowAddress(p.data, c / 8, 0);
            const std::int32_t half = 3 << (c % 16);
            for (std::int32_t i = 0; i < rowLen; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] | (((i / half) & 1) << (c % 8)));
            }
        }
        p.views.RowCount = kChannels - 1;
        p.views.RowTop = 270;
        p.colors.Trans[32] = 1;
        for (int c = 0; c < kChannels; ++c) {
            p.laGroups.ChanEnable[static_cast<std::size_t>(c)] = 1;
            p.colors.Scolor[static_cast<std::size_t>(6 + c)] =
                0x00FF00u + static_cast<std::uint32_t>(c);
        }
        mainwindow::DsoQ7& main = mainwindow::MainWindow();
        main.Move(0, 0, 1000 * 15, 700 * 15);
        for (int v = 0; v < 10; ++v) {
            views.push_back(views::MakeTimingView(true));
            views.back()->SetTag(std::to_string(v));
            p.views.Wins[static_cast<std::size_t>(v)] = views.back().get();
            for (int c = 0; c < kChannels; ++c) {
                p.views.RowCode[static_cast<std::size_t>(v)][static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(30 + c);
            }
            p.cursors.Cursor[static_cast<std::size_t>(v)] = {kScreenStart + 10, kScreenStart + 20,
                                                             kScreenStart + 5, kScreenStart};
            main.munTiming[v].SetChecked(true);
        }
        views::ArrangeTimingViews(0);
        for (auto& w : views) {
            w->VScroll4.SetMax(kChannels);
            w->VScroll4.SetValue(kChannels - 1);
            for (int i = 0; i < kAnalog; ++i) {
                w->Check1[i].SetValue(1);
            }
        }
    }

    void Show(int open, int step) {
        state::ProgramState& p = state::Program();
        for (int v = 0; v < 10; ++v) {
            mainwindow::MainWindow().munTiming[v].SetChecked(v < open);
            p.views.Zoom[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(step);
            p.views.PxPerSample[static_cast<std::size_t>(v)] = PixelsPerSample(step);
        }
    }

    std::vector<std::unique_ptr<views::form1>> views;
};

Program& TheProgram() {
    static Program program;
    return program;
}

void BM_RefreshAllViews(benchmark::State& state) {
    Program& program = TheProgram();
    program.Show(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        views::RefreshAllViews();
    }
}

// The first refresh after a capture, a load or a math step: the rows' summaries the views kept
// are dropped and built again.
void BM_RefreshAfterNewData(benchmark::State& state) {
    Program& program = TheProgram();
    program.Show(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state::RowAddress(state::Program().data, 0, 0); // a row handed out for writing
        views::RefreshAllViews();
    }
}

// The baseline: every open view painted in turn straight into its box, as RefreshAllViews did
// before it painted them side by side.
void BM_ViewsOneAfterTheOther(benchmark::State& state) {
    Program& program = TheProgram();
    program.Show(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        model::ForEachOpenView([](int, views::form1&) { views::RefreshTimingWindow(); });
    }
}

// The library's share: the same calls with the same arguments into the same picture boxes.
void BM_BareLibraryCalls(benchmark::State& state) {
    Program& program = TheProgram();
    const int open = static_cast<int>(state.range(0));
    program.Show(open, static_cast<int>(state.range(1)));
    views::RefreshAllViews(); // fixes VisW, the widths and the slot record as the painting does
    state::ProgramState& p = state::Program();
    const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
    const std::int32_t* slot = p.data.Adjaddr[0].data();
    const std::uint8_t* row0 = state::RowAddress(p.data, 0, 0);
    const auto width = static_cast<std::int16_t>(p.views.VisW);
    for (auto _ : state) {
        for (int v = 0; v < open; ++v) {
            const auto vi = static_cast<std::size_t>(v);
            tk::PictureBox& pic = program.views[vi]->Picture1;
            platform::DeviceContext* dc = &pic.hDC();
            pic.Cls();
            outr5::Grid(dc, 0x808080, width);
            for (int i = 0; i < kAnalog; ++i) {
                outr5::Drawzoom(static_cast<std::uint8_t>(i), dc,
                                state::RowAddress(p.data, state::kRowAnalogA1 + i, 0),
                                p.data.DrawWork, p.views.Zoom[vi], slot, kScreenStart, 0xFFFF, 255,
                                width, rowLen);
            }
            auto& g = p.laGroups;
            int top = p.views.RowTop - 5;
            for (int c = 0; c < kChannels; ++c, top += 18) {
                outr5::DrawLa(dc, state::RowAddress(p.data, c / 8, 0), kScreenStart,
                              static_cast<std::uint8_t>(c % 8), p.views.Zoom[vi], slot, 0, 0xFF00,
                              width, static_cast<std::int16_t>(top), 0, 0, nullptr, nullptr,
                              g.UserBits, nullptr, nullptr, g.GrpBase, g.GrpWidth, g.GrpBit,
                              nullptr, nullptr, &p.views.RowCode[vi][static_cast<std::size_t>(c)],
                              g.UserMnemBytes, row0, nullptr, nullptr, rowLen, p.driver.LaStatus);
            }
        }
    }
}

// Case by case, the refresh beside its two baselines, so that a change in the machine's load
// touches all three alike.
[[maybe_unused]] const bool kRegistered = [] {
    using Bench = void (*)(benchmark::State&);
    const std::array<std::pair<const char*, Bench>, 4> benches{{
        {"BM_RefreshAllViews", BM_RefreshAllViews},
        {"BM_RefreshAfterNewData", BM_RefreshAfterNewData},
        {"BM_ViewsOneAfterTheOther", BM_ViewsOneAfterTheOther},
        {"BM_BareLibraryCalls", BM_BareLibraryCalls},
    }};
    for (int views : {1, 4, 10}) {
        for (int step = 0; step <= outr5::kLastZoomStep; ++step) {
            // Ten views, the case a drag must keep up with, at every step; fewer at four.
            if (views < 10 && step % 5 != 0) {
                continue;
            }
            for (const auto& [name, bench] : benches) {
                benchmark::RegisterBenchmark(name, bench)
                    ->Args({views, step})
                    ->ArgNames({"views", "zoom"})
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MeasureProcessCPUTime();
            }
        }
    }
    return true;
}();

} // namespace
