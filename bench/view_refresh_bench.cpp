// RefreshAllViews of 10 timing views, each over a data slot of its own of the largest record, at
// every zoom step, of 1 and 4 at steps 0, 5, 10 and 15, painted into offscreen picture boxes,
// again (as a drag repaints), first after a capture (the one slot it wrote read anew, the
// others' row summaries kept) and first after every slot was written (every view reads new
// rows, as after the buffer was created anew), beside two
// baselines in the same run: the views painted one after the other straight into their boxes
// (the refresh before the views were painted side by side), and the bare drawing-library calls
// (grid, four analog traces, 32 logic channel tracks) of the very same views, reading the rows'
// summaries at the wide steps as a repeated refresh does; the difference to the serial refresh
// is the program's own share: layout of the tracks, texts, captions, overlays and cursor values.
// Times are wall times; the processor time is the whole process's, all threads. Run it held to
// four cores (taskset -c 0-3), the processor a user's desktop leaves the program.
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
constexpr int kViews = 10;

// Pixels per sample of a zoom step: 50 at step 0, 1 at step 5, 1/2000 at step 15.
float PixelsPerSample(int step) {
    const float factor = static_cast<float>(outr5::kZoomFactor[static_cast<std::size_t>(step)]);
    return step <= outr5::kOneToOneStep ? factor : 1 / factor;
}

// The program with ten views, each over its own slot of the largest record.
struct Program {
    Program() {
        OffscreenApp();
        state::ResetProgram();
        state::ProgramState& p = state::Program();
        p.model.ModelCode = 44;
        p.model.AnalogCount = kAnalog;
        p.views.WinLast = 9;
        p.views.OneMonitor = 255;
        state::CreateDataBuffers(p.data, {kDepthK, kLastRow, kViews - 1}, p.model.ModelCode);
        const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
        p.acquisition.RecLen = rowLen;
        p.acquisition.Depth = 8;
        p.acquisition.CapDone = 1;
        // Slot s holds the waves of slot 0 moved on by s samples.
        for (int s = 0; s < kViews; ++s) {
            for (int t = 0; t < kAnalog; ++t) {
                std::uint8_t* row = state::RowAddress(p.data, state::kRowAnalogA1 + t, s);
                for (std::int32_t i = 0; i < rowLen; ++i) {
                    row[i] =
                        static_cast<std::uint8_t>(128 + 80 * std::sin((i + s) / (900.0 * (t + 1))));
                }
            }
            for (int c = 0; c < kChannels; ++c) {
                std::uint8_t* row = state::RowAddress(p.data, c / 8, s);
                const std::int32_t half = 3 << (c % 16);
                for (std::int32_t i = 0; i < rowLen; ++i) {
                    row[i] =
                        static_cast<std::uint8_t>(row[i] | ((((i + s) / half) & 1) << (c % 8)));
                }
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
        for (int v = 0; v < kViews; ++v) {
            p.data.DataSlot[static_cast<std::size_t>(v)] = v;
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
        for (int v = 0; v < kViews; ++v) {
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

// Every row of data slot `slot` handed out for writing, as a capture into the slot hands out
// its rows: their kept summaries are dropped.
void WriteSlot(int slot) {
    for (int r = 0; r <= kLastRow; ++r) {
        state::RowAddress(state::Program().data, r, slot);
    }
}

// The first refresh after new data as a user meets it: one capture has written one slot, each
// time the next one, as the captures routed to the timing views by auto go round them; the nine
// other views' slots keep their rows and their summaries.
void BM_RefreshAfterNewData(benchmark::State& state) {
    Program& program = TheProgram();
    program.Show(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int slot = 0;
    for (auto _ : state) {
        WriteSlot(slot);
        slot = (slot + 1) % kViews;
        views::RefreshAllViews();
    }
}

// The first refresh after every slot was written (the buffer created anew, each view's slot
// loaded from a file): no view finds a kept summary.
void BM_RefreshAfterEverySlotWritten(benchmark::State& state) {
    Program& program = TheProgram();
    program.Show(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        for (int s = 0; s < kViews; ++s) {
            WriteSlot(s);
        }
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

// The rows' summaries the bare calls read at the wide steps, as a repeated refresh finds them
// kept: built once, outside the timing, for every row the views read.
struct SlotSummaries {
    SlotSummaries() {
        const state::ProgramState& p = state::Program();
        const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
        const std::int64_t blocks = rowLen / outr5::kSummaryBlock;
        for (int s = 0; s < kViews; ++s) {
            for (int r = 0; r <= state::kRowAnalogA1 + kAnalog - 1; ++r) {
                auto& a = arrays[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)];
                for (auto& v : a) {
                    v.resize(static_cast<std::size_t>(blocks));
                }
                outr5::SummarizeRow(state::RowForReading(p.data, r, s), rowLen, 0, blocks,
                                    a[0].data(), a[1].data(), a[2].data(), a[3].data());
                rows[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)] = {
                    a[0].data(), a[1].data(), a[2].data(), a[3].data(), 0, blocks};
            }
        }
    }
    const outr5::RowSummary* Of(int slot, int row, int step) const {
        const bool reads =
            outr5::kZoomFactor[static_cast<std::size_t>(step)] >= outr5::kSummaryMinFactor;
        return reads ? &rows[static_cast<std::size_t>(slot)][static_cast<std::size_t>(row)]
                     : nullptr;
    }

    std::array<std::array<std::array<std::vector<std::uint8_t>, 4>, kLastRow + 1>, kViews> arrays;
    std::array<std::array<outr5::RowSummary, kLastRow + 1>, kViews> rows{};
};

// The library's share: the same calls with the same arguments into the same picture boxes, one
// view after the other.
void BM_BareLibraryCalls(benchmark::State& state) {
    Program& program = TheProgram();
    const int open = static_cast<int>(state.range(0));
    const int step = static_cast<int>(state.range(1));
    program.Show(open, step);
    views::RefreshAllViews(); // fixes VisW, the widths and the slot records as the painting does
    static const SlotSummaries summaries;
    state::ProgramState& p = state::Program();
    const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
    const auto width = static_cast<std::int16_t>(p.views.VisW);
    for (auto _ : state) {
        for (int v = 0; v < open; ++v) {
            const auto vi = static_cast<std::size_t>(v);
            const std::int32_t* slot = p.data.Adjaddr[vi].data();
            const std::uint8_t* row0 = state::RowForReading(p.data, 0, v);
            tk::PictureBox& pic = program.views[vi]->Picture1;
            platform::DeviceContext* dc = &pic.hDC();
            pic.Cls();
            outr5::Grid(dc, 0x808080, width);
            for (int i = 0; i < kAnalog; ++i) {
                const int r = state::kRowAnalogA1 + i;
                outr5::Drawzoom(static_cast<std::uint8_t>(i), dc,
                                state::RowForReading(p.data, r, v), p.data.DrawWork,
                                p.views.Zoom[vi], slot, kScreenStart, 0xFFFF, 255, width, rowLen,
                                summaries.Of(v, r, step));
            }
            auto& g = p.laGroups;
            int top = p.views.RowTop - 5;
            for (int c = 0; c < kChannels; ++c, top += 18) {
                outr5::DrawLa(dc, state::RowForReading(p.data, c / 8, v), kScreenStart,
                              static_cast<std::uint8_t>(c % 8), p.views.Zoom[vi], slot, 0, 0xFF00,
                              width, static_cast<std::int16_t>(top), 0, 0, nullptr, nullptr,
                              g.UserBits, nullptr, nullptr, g.GrpBase, g.GrpWidth, g.GrpBit,
                              nullptr, nullptr, &p.views.RowCode[vi][static_cast<std::size_t>(c)],
                              g.UserMnemBytes, row0, nullptr, nullptr, rowLen, p.driver.LaStatus,
                              summaries.Of(v, c / 8, step));
            }
        }
    }
}

// Case by case, the refresh beside its two baselines, so that a change in the machine's load
// touches all three alike.
[[maybe_unused]] const bool kRegistered = [] {
    using Bench = void (*)(benchmark::State&);
    const std::array<std::pair<const char*, Bench>, 5> benches{{
        {"BM_RefreshAllViews", BM_RefreshAllViews},
        {"BM_RefreshAfterNewData", BM_RefreshAfterNewData},
        {"BM_RefreshAfterEverySlotWritten", BM_RefreshAfterEverySlotWritten},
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
