#include "app/routines/views/paint_view.h"

#include <algorithm>
#include <cstdint>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/routines/tools/clock_jitter.h"
#include "app/routines/views/parallel_paint.h"
#include "app/routines/tools/tool_menus.h"
#include "app/tools/frm_fft.h"
#include "app/views/cursor_readouts.h"
#include "app/views/form1.h"
#include "app/views/paint_values.h"
#include "app/views/row_summaries.h"
#include "app/views/view_tracks.h"
#include "render/api/drawing.h"
#include "toolkit/text/conversions.h"

namespace views {

namespace {

constexpr int kGridColor = 541;
constexpr int kAnalogDotColor = 404;
constexpr int kMathDotColor = 525;
constexpr int kGridOn = 32;
constexpr int kMathTraces = 4;
constexpr int kFirstMathTrace = 8;
constexpr int kCaptionTabStep = 11;
constexpr int kSecondTextLine = 15;
constexpr int kThirdTextLine = 30;
constexpr int kRowTopLift = 5;
constexpr int kListingTab = 5;
constexpr int kListingFirstLine = 20;
constexpr int kListingLineStep = 20;
constexpr int kEightLogicChannels = 2; // LaStatus channel mode: 8 channels
constexpr int kChannelsPerRow = 8;
constexpr int kTrigSourceBoardChannels = 2; // sources 2 and 3 follow their box when VScroll7 > 2

// Status-line columns after HeaderCol.
constexpr std::array<int, 6> kStatusTabs = {0, 12, 20, 30, 43, 50};

std::uint8_t g_dotFlag = 255; // DotFlag: kept between paintings for an unknown line style

// The box's fore colour (its pen and text colour); setting it restyles the box's widget, so an
// unchanged colour is not set again.
void SetPen(tk::PictureBox& pic, tk::OleColor color) {
    if (pic.ForeColor() != color) {
        pic.SetForeColor(color);
    }
}

bool JitterItemOn() {
    const auto& on = state::Program().measure.JitterOn;
    return std::any_of(on.begin(), on.end(), [](std::int32_t v) { return v == -1; });
}

using SlotRecord = std::array<std::int32_t, state::kSlotRecordLen>;

// A copy of a slot record; zeros for none (the drawing then gets none, see SlotOf).
SlotRecord CopyOf(const std::int32_t* slotRecord) {
    SlotRecord copy{};
    if (slotRecord != nullptr) {
        std::copy_n(slotRecord, copy.size(), copy.begin());
    }
    return copy;
}

const std::int32_t* SlotOf(const SlotRecord& copy, bool present) {
    return present ? copy.data() : nullptr;
}

std::int64_t g_painting = 0; // counts the views' paintings, each a number of its own

// The row summary a trace or a channel track of view v of `width` columns from sample `first`
// reads at zoom step `step`: a column reads its F samples (a channel's, F + 1), and a trace
// fills its slice up to F columns past the width. What the drawing will read, the samples or
// the summary's blocks, is noted for the order of the views painted side by side.
HeldSummary TraceSummary(int v, int row, int slot, int step, std::int64_t first, int width,
                         bool trace) {
    if (step <= outr5::kOneToOneStep || step > outr5::kLastZoomStep) {
        return {};
    }
    const std::int64_t f = outr5::kZoomFactor[static_cast<std::size_t>(step)];
    const std::int64_t columns = std::int64_t{width} + (trace ? f : 1);
    HeldSummary summary =
        SummaryFor(row, slot, step, first - 1, first + columns * f + 1, g_painting);
    const std::int64_t samples = columns * f;
    NoteSamplesRead(v, summary.get() != nullptr ? samples / outr5::kSummaryBlock : samples);
    return summary;
}

// One analog or math trace of view v, row `rowIndex` of data slot `slot`, through its box. The
// slot record goes by value: the painting of a later view of the same slot sets another
// trigger shift in it, perhaps before this trace is drawn (see parallel_paint.h).
void DrawTrace(tk::PictureBox& pic, int v, int trace, int rowIndex, int slot,
               const std::int32_t* slotRecord, std::uint32_t dot, int drawW, std::size_t rowLen) {
    const std::uint8_t* row = SlotRow(rowIndex, slot);
    if (row == nullptr || slotRecord == nullptr) {
        return; // the drawing would draw and store nothing
    }
    const state::ProgramState& p = state::Program();
    const auto vi = static_cast<std::size_t>(v);
    const std::uint8_t zoom = p.views.Zoom[vi];
    outr5::DrawWork& work = TraceWork(v, trace, zoom);
    const std::int32_t start = p.cursors.Cursor[vi][state::kScreenStart];
    pic.Draw([=, &work, slot = CopyOf(slotRecord), lineFlag = g_dotFlag,
              summary = TraceSummary(v, rowIndex, slot, zoom,
                                     start + std::int64_t{slotRecord[outr5::kSlotTimeOffset]},
                                     drawW, true)](platform::DeviceContext& dc) {
        outr5::Drawzoom(static_cast<std::uint8_t>(trace), &dc, row, work, zoom, slot.data(), start,
                        dot, lineFlag, static_cast<std::int16_t>(drawW),
                        static_cast<std::int32_t>(rowLen), summary.get());
    });
}

void DrawAnalogTraces(form1& w, const SlotRows& rows, int v, int drawW) {
    state::ProgramState& p = state::Program();
    tk::PictureBox& pic = w.Picture1;
    for (int i = 0; i < p.model.AnalogCount && i < kTraceBoxes; ++i) {
        if (w.Check1[i].Value() != 1) {
            continue;
        }
        const tk::OleColor line = w.Text17[i].ForeColor();
        SetPen(pic, line);
        const std::uint32_t dot =
            p.views.LineStyle == 0 ? line : p.colors.Scolor[std::size_t(kAnalogDotColor + i)];
        DrawTrace(pic, v, i, state::kRowAnalogA1 + i, rows.slot, rows.adjaddr, dot, drawW,
                  rows.rowLen);
        pic.SetCurrentY(0);
        pic.SetCurrentX(0);
        pic.PrintTab(i * kCaptionTabStep, p.channels.VdivText[std::size_t(i)], false);
        pic.SetCurrentY(kSecondTextLine);
        pic.SetCurrentX(0);
        pic.PrintTab(i * kCaptionTabStep, p.channels.PosText[std::size_t(i)], true);
    }
}

void DrawMathTraces(form1& w, const SlotRows& rows, int v, int drawW) {
    state::ProgramState& p = state::Program();
    tk::PictureBox& pic = w.Picture1;
    const int firstRow =
        p.model.AnalogCount == kEightChannels ? state::kRowMath8ch : state::kRowSecondBoard;
    for (int k = 0; k < kMathTraces; ++k) {
        if (w.Check2[k].Value() != 1) {
            continue;
        }
        const tk::OleColor line = w.Text18[k].ForeColor();
        SetPen(pic, line);
        const std::uint32_t dot =
            p.views.LineStyle == 0 ? line : p.colors.Scolor[std::size_t(kMathDotColor + k)];
        // The math rows are those of the view's own slot, placed by its data slot's record.
        DrawTrace(pic, v, kFirstMathTrace + k, firstRow + k, v, rows.madjaddr, dot, drawW,
                  rows.rowLen);
    }
}

void DrawLogicTracks(form1& w, const SlotRows& rows, int v, int drawW) {
    state::ProgramState& p = state::Program();
    tk::PictureBox& pic = w.Picture1;
    const auto vi = static_cast<std::size_t>(v);
    state::LaGroupTable& g = p.laGroups;
    for (int n : ShownTracks(v, w.VScroll1.Value(), w.VScroll4.Value())) {
        const auto ni = static_cast<std::size_t>(n);
        SetPen(pic, p.colors.Scolor[ni + kTrackColor]);
        const std::uint8_t* code = &p.views.RowCode[vi][ni];
        int row = 0;
        int bit = 0;
        if (*code >= outr5::kFirstChannelCode) {
            const int c = *code - outr5::kFirstChannelCode;
            row = p.driver.LaStatus[outr5::kLaChannelMode] == kEightLogicChannels
                      ? 0
                      : c / kChannelsPerRow;
            bit = c % kChannelsPerRow;
        }
        const std::uint8_t* channelRow = rows.Row(row);
        if (rows.logic0 != nullptr && channelRow != nullptr) {
            // The values the painting moves on (row top, start, pen) go by value; the group
            // tables stay in place while the views are painted.
            pic.Draw([=, &p, &g, slot = CopyOf(rows.adjaddr), hasSlot = rows.adjaddr != nullptr,
                      start = p.views.LaStartPos,
                      summary = *code >= outr5::kFirstChannelCode
                                    ? TraceSummary(v, row, rows.slot, p.views.Zoom[vi],
                                                   p.views.LaStartPos, drawW, false)
                                    : HeldSummary{},
                      zoom = p.views.Zoom[vi], height = p.views.RowHeight[vi][ni],
                      top = p.views.RowY, pen = pic.ForeColor(), row1 = rows.Row(1),
                      row2 = rows.Row(2)](platform::DeviceContext& dc) {
                outr5::DrawLa(&dc, channelRow, start, static_cast<std::uint8_t>(bit), zoom,
                              SlotOf(slot, hasSlot), static_cast<std::int8_t>(height), pen,
                              static_cast<std::int16_t>(drawW), static_cast<std::int16_t>(top),
                              p.timebase.RateIdx, p.model.ModelCode, &p.driver.DsoState,
                              &p.driver.DsoShadow, g.UserBits, g.StateGrpMap.data(), &g.StateOn[vi],
                              g.GrpBase, g.GrpWidth, g.GrpBit, g.StateVal.data(),
                              g.StateBitText.data(), code, g.UserMnemBytes, rows.logic0, row1, row2,
                              static_cast<std::int32_t>(rows.rowLen), p.driver.LaStatus,
                              summary.get());
            });
        }
        p.views.RowY += TrackHeight(p.views.RowHeight[vi][ni]);
    }
}

void DrawStateListing(form1& w, const SlotRows& rows, int v) {
    state::ProgramState& p = state::Program();
    tk::PictureBox& pic = w.Picture1;
    state::LaGroupTable& g = p.laGroups;
    const auto vi = static_cast<std::size_t>(v);
    SetPen(pic, p.colors.WhiteColor);
    pic.SetCurrentY(p.views.RowY);
    pic.PrintTab(kListingTab, "Position", false);

    {
        // A position past the new end moves to it without the bar's handler: that handler
        // redraws every view, which would paint this one again inside its own painting.
        const tk::HeldEvent hold(w.ScrollBar1.Change);
        w.ScrollBar1.SetMax(w.HScroll1.Max());
    }
    w.ScrollBar1.SetLargeChange(w.HScroll1.LargeChange());
    w.ScrollBar1.SetTop(p.views.RowY);
    w.ScrollBar1.SetLeft(0);
    double below = w.ScrollBar1.Top() + w.ScrollBar1.Height();
    for (tk::CommandButton* b : {&w.Command3, &w.Command2, &w.Command1}) {
        b->SetTop(below);
        b->SetLeft(0);
        below = b->Top() + b->Height();
    }

    const auto tabs = StateColumnTabs(g, v);
    std::copy(tabs.begin(), tabs.end(), g.StateColX.begin());
    const auto& on = g.StateOn[vi];
    const auto& group = g.StateGroup[vi];
    for (std::size_t k = 0; k < kStateColumns; ++k) {
        if (on[k] == 0 && group[k] >= 0 && group[k] < state::kLaGroups) {
            pic.PrintTab(tabs[k], g.GrpName[static_cast<std::size_t>(group[k])], false);
        }
    }
    pic.Print("", true);

    if (rows.logic0 == nullptr) {
        return;
    }
    p.views.LaStartPos = w.ScrollBar1.Value() + rows.adjaddr[outr5::kSlotTimeOffset];
    outr5::statedraw(&p.model.ModelCode, p.views.LaStartPos, &p.driver.DsoState,
                     &p.driver.DsoShadow, g.UserBits, g.StateGrpMap, &g.StateOn[vi], g.GrpBase,
                     g.GrpWidth, g.GrpBit, g.StateVal, g.StateBitText, rows.logic0, rows.Row(1),
                     rows.Row(2), static_cast<std::int32_t>(rows.rowLen), p.driver.LaStatus);
    for (int r = 0; r < outr5::kStateRows; ++r) {
        pic.SetCurrentY(p.views.RowY + kListingFirstLine + kListingLineStep * r);
        pic.PrintTab(kListingTab, tk::Str(r + w.ScrollBar1.Value()), false);
        // Columns 0..15 are the ones with a header and a place.
        for (std::size_t k = 0; k < kStateColumns; ++k) {
            if (on[k] == 0) {
                pic.PrintTab(tabs[k], StateCellText(g, r, group[k]), false);
            }
        }
        pic.Print("", true);
    }
}

void DrawStatusLine(form1& w, int v) {
    state::ProgramState& p = state::Program();
    tk::PictureBox& pic = w.Picture1;
    const int src = p.trigger.Trigsource;
    SetPen(pic, w.Text1[0].ForeColor());
    const bool boardSource = (src == 2 || src == 3) &&
                             mainwindow::MainWindow().VScroll7.Max() > kTrigSourceBoardChannels;
    if (src == 0 || src == 1 || boardSource) {
        SetPen(pic, w.Text17[src].ForeColor());
    }
    pic.SetCurrentY(kSecondTextLine);
    pic.SetCurrentX(0);
    const std::array<const std::string*, 6> texts = {
        &p.trigger.LevelText,    &p.trigger.SrcName,
        &p.timebase.RateCaption, &p.views.TimeDivText[static_cast<std::size_t>(v)],
        &p.trigger.ModeText,     &p.trigger.SlopeText};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        pic.PrintTab(p.views.HeaderCol + kStatusTabs[i], *texts[i], i + 1 == texts.size());
    }
    pic.SetCurrentY(kThirdTextLine);
    pic.SetCurrentX(0);
}

} // namespace

bool PaintingReadsItsDrawing() {
    return JitterItemOn() || state::Program().fft.FftOn != 0;
}

bool RepaintReplacesViews() {
    const state::ProgramState& p = state::Program();
    return p.acquisition.SoftCaptureRunning == 0 && p.acquisition.CapDone == 1 &&
           p.views.Persist == 0 && p.fft.FftOn == 0;
}

void DrawTimingWindow() {
    state::ProgramState& p = state::Program();
    const int v = p.views.WinIdx;
    form1* w = model::ViewWindow(v);
    if (w == nullptr || v < 0 || v >= state::kMaxViews) {
        return;
    }
    tk::PictureBox& pic = w->Picture1;
    const auto vi = static_cast<std::size_t>(v);
    const SlotRows rows = ViewSlot(v);
    ++g_painting;

    // 1. Widths. The slot's logic time offset is the capture loop's to write, for the slot it
    // captured; the newest read-back's offset belongs to no older slot a view may show.
    p.views.VisW = static_cast<std::int32_t>(w->ScaleWidth() - pic.Left() - 2);
    const std::int32_t start = p.cursors.Cursor[vi][state::kScreenStart];
    const int drawW = DataDrawWidth(p.views.PxPerSample[vi], p.acquisition.RecLen,
                                    w->HScroll1.Value(), p.acquisition.Depth, p.views.VisW);
    // 2..5. Clearing, jitter traces, grid, pen.
    if (p.acquisition.CapDone == 1 && p.views.Persist == 0) {
        pic.Cls();
    }
    if (JitterItemOn()) {
        tools::jittertest();
    }
    if (p.colors.Trans[kGridOn] == 1) {
        pic.Draw([color = p.colors.Scolor[kGridColor],
                  width = static_cast<std::int16_t>(p.views.VisW)](platform::DeviceContext& dc) {
            outr5::Grid(&dc, color, width);
        });
    }
    pic.SetDrawStyle(0);
    g_dotFlag = DotFlagFor(p.views.LineStyle, g_dotFlag);
    // 6. The sub-sample trigger shift of the enlarged analog traces.
    FindTriggerFraction(v);
    if (rows.adjaddr != nullptr) {
        p.data.Adjaddr[static_cast<std::size_t>(rows.slot)][outr5::kSlotTriggerShift] =
            -p.views.TrigFraction;
    }
    DrawAnalogTraces(*w, rows, v, drawW);
    p.views.HeaderCol = p.model.AnalogCount * kCaptionTabStep;
    DrawMathTraces(*w, rows, v, drawW);
    p.views.LaStartPos = start + (rows.adjaddr != nullptr ? rows.adjaddr[0] : 0);
    p.views.RowY = p.views.RowTop - kRowTopLift;
    if (p.model.AnalogCount != kEightChannels) {
        DrawLogicTracks(*w, rows, v, drawW);
    }
    p.views.RowY += kTrackGap;
    if (p.model.AnalogCount != kEightChannels && mainwindow::MainWindow().munsTATEview.Checked()) {
        DrawStateListing(*w, rows, v);
    }
    if (p.fft.FftOn != 0) {
        tools::RefreshFftAfterView();
    }
    UpdateCursorValues();
    DrawStatusLine(*w, v);
    tools::RefreshFrequencyCounter();
}

} // namespace views
