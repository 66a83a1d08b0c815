/*
 * Turns shared program state (cursor positions, bar values, channel offsets, record length) into
 * lines on a view's picture box and marks on its overview bar. RefreshTimingWindow works on the
 * current view: it sets the visible width first, then paints the trace and the overlays, because
 * the overlays measure against that width and must land on top. The same draw functions take a
 * view number and can be called singly, and leave quietly when that view has no window.
 */
#include "app/routines/views/view_overlays.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/paint_view.h"
#include "app/views/cursor_readouts.h"
#include "app/views/form1.h"

namespace views {

namespace {

constexpr int kDashDot = 3;
constexpr int kDashDotDot = 4;
constexpr int kInsideSolid = 6;
constexpr int kDragThrottle = 20; // a drag repaints on every 21st move
constexpr int kOverviewEnd = 25;  // overview pixels left free at each end of the bar
constexpr int kOverviewSpan = 45; // overview pixels left out of the screen-mark scale
constexpr int kShortestMark = 3;
constexpr int kArrowLength = 10;
constexpr int kArrowHalf = 5;
constexpr int kMarkerStagger = 5;
constexpr int kMarkerStroke = 9;
constexpr int kPhasePaint = 2;
constexpr int kPhaseOverlays = 3;

// Null for a number outside the view table as well as for a view without a window, so callers need
// one test only.
form1* ViewOf(int v) {
    return v >= 0 && v < state::kMaxViews ? model::ViewWindow(v) : nullptr;
}

// PxPerSample of the view, a zero replaced by 1 in the record.
double PixelsPerSample(int v) {
    float& px = state::Program().views.PxPerSample[static_cast<std::size_t>(v)];
    if (px == 0) {
        px = 1;
    }
    return px;
}

// OverviewX divides by the record length, so this must run before it. With no record yet, the
// bar's own width stands in.
void FixRecordLength(const form1& w) {
    std::int32_t& recLen = state::Program().acquisition.RecLen;
    if (recLen == 0) {
        recLen = static_cast<std::int32_t>(w.HScroll1.Width());
    }
}

// Maps a sample position to the overview bar, with position 0 at the left margin and RecLen at the
// right one. With Left 0, width 1050 and RecLen 10000, position 5000 gives 25 + 5000 * 1000 /
// 10000 = 525.
double OverviewX(const form1& w, double position) {
    const double recLen = state::Program().acquisition.RecLen;
    return w.HScroll1.Left() + kOverviewEnd +
           position * (w.HScroll1.Width() - 2 * kOverviewEnd) / recLen;
}

void DrawCursor(int v, int item, tk::Label form1::*label, tk::LineItem form1::*mark) {
    form1* w = ViewOf(v);
    if (w == nullptr) {
        return;
    }
    state::ProgramState& p = state::Program();
    const auto vi = static_cast<std::size_t>(v);
    w->Picture1.SetDrawStyle(kDashDot);
    const double px = PixelsPerSample(v);
    const double s = p.cursors.Cursor[vi][state::kScreenStart];
    const double c = p.cursors.Cursor[vi][static_cast<std::size_t>(item)];
    // Both edges of the screen count as visible. With s = 1000, VisW = 800 and px = 0.5 the screen
    // ends at sample 2600, and a cursor at 1400 is drawn at x = 200.
    if (c >= s && s + p.views.VisW / px >= c) {
        const double x = px * (c - s);
        w->Picture1.Line(x, 0, x, p.views.RowY, (w->*label).ForeColor());
    }
    // Outside the visibility test, since a cursor scrolled off the screen still has its mark on
    // the overview bar.
    FixRecordLength(*w);
    if (p.views.DragBusy == 1) {
        return; // the overview marks stay during a drag
    }
    const double x = OverviewX(*w, c);
    (w->*mark).SetX1(x);
    (w->*mark).SetX2(x);
}

void DrawBar(int v, tk::ScrollBar form1::*bar, tk::Label form1::*label) {
    form1* w = ViewOf(v);
    if (w == nullptr || state::Program().views.VbarMarkerOn != 1) {
        return;
    }
    w->Picture1.SetDrawStyle(kDashDotDot);
    // The bar's value is used directly as a pixel row.
    const double y = (w->*bar).Value();
    w->Picture1.Line(0, y, state::Program().views.VisW, y, (w->*label).ForeColor());
}

void DrawMarker(form1& w, int k) {
    const double y = state::Program().channels.VOffDex[static_cast<std::size_t>(k)];
    // Each channel starts 5 pixels further right, so markers at equal heights stay
    // distinguishable: channel 3 runs from x = 15 to 25 with its stroke at 24.
    const double x = kMarkerStagger * k;
    const tk::OleColor c = w.Text17[k].ForeColor();
    w.Picture1.Line(x, y, x + kArrowLength, y, c);
    w.Picture1.Line(x + kMarkerStroke, y - kArrowHalf, x + kMarkerStroke, y + kArrowHalf, c);
}

void DrawOverlays(int v) {
    DrawCursorA(v);
    DrawCursorB(v);
    DrawCursorT(v);
    DrawScreenMark(v);
    DrawV1Bar(v);
    DrawV2Bar(v);
    DrawTrigLevelMark(v);
    DrawChannelMarkers(v);
}

} // namespace

void RefreshTimingWindow() {
    state::ProgramState& p = state::Program();
    state::TimingWindowTable& t = p.views;
    // With DragBusy at 1 a repaint passes once DragMoves exceeds the throttle; any other nonzero
    // value blocks it. Returning here leaves the count standing, while a refresh that goes through
    // clears it.
    if (t.DragBusy != 0 && !(t.DragBusy == 1 && t.DragMoves > kDragThrottle)) {
        return;
    }
    const int v = t.WinIdx;
    if (form1* w = ViewOf(v)) {
        t.VisW = static_cast<std::int32_t>(w->ScaleWidth() - w->Picture1.Left() - 2);
        FixRecordLength(*w);
        // Without a software capture both layers are drawn in one call. During one, painting and
        // overlays belong to separate phases, and other phases draw nothing.
        if (p.acquisition.SoftCaptureRunning == 0) {
            DrawTimingWindow();
            DrawOverlays(v);
        } else if (p.acquisition.SoftPhase == kPhasePaint) {
            DrawTimingWindow();
        } else if (p.acquisition.SoftPhase == kPhaseOverlays) {
            DrawOverlays(v);
        }
        w->Painted();
    }
    t.DragMoves = 0;
}

void DrawCursorA(int v) {
    DrawCursor(v, state::kCursorA, &form1::Label1, &form1::Line2);
}

void DrawCursorB(int v) {
    DrawCursor(v, state::kCursorB, &form1::Label2, &form1::Line3);
}

void DrawCursorT(int v) {
    DrawCursor(v, state::kCursorT, &form1::Label3, &form1::Line4);
}

void DrawScreenMark(int v) {
    form1* w = ViewOf(v);
    if (w == nullptr) {
        return;
    }
    state::ProgramState& p = state::Program();
    const double width = w->HScroll1.Width();
    const double px = PixelsPerSample(v);
    // q is how many view pixels one overview pixel covers. RecLen 100000, width 1045 and px 0.5
    // give 50, so a VisW of 800 yields a mark 16 long. A bar too narrow to scale, or an empty
    // record, falls through to the shortest mark.
    double q = width > kOverviewSpan ? p.acquisition.RecLen / (width - kOverviewSpan) * px : 0;
    if (q == 0) {
        q = p.views.VisW;
    }
    FixRecordLength(*w);
    const double x1 =
        OverviewX(*w, p.cursors.Cursor[static_cast<std::size_t>(v)][state::kScreenStart]);
    double len = q > 0 ? std::floor(p.views.VisW / q) : kShortestMark;
    if (len <= 2) {
        len = kShortestMark;
    }
    w->Line1.SetX1(x1);
    w->Line1.SetX2(x1 + len);
}

void DrawV1Bar(int v) {
    DrawBar(v, &form1::VScroll2, &form1::Label4);
}

void DrawV2Bar(int v) {
    DrawBar(v, &form1::VScroll3, &form1::Label5);
}

void DrawTrigLevelMark(int v) {
    form1* w = ViewOf(v);
    if (w == nullptr) {
        return;
    }
    w->Picture1.SetDrawStyle(kInsideSolid);
    const std::optional<int> level = TriggerLevelRow();
    if (!level) {
        return;
    }
    const double y = *level;
    const tk::OleColor c = w->Label3.ForeColor();
    tk::PictureBox& pic = w->Picture1;
    // A shaft and two barbs meeting at x = 10, so the arrow points right into the trace.
    pic.Line(0, y, kArrowLength, y, c);
    pic.Line(kArrowHalf, y - kArrowHalf, kArrowLength, y, c);
    pic.Line(kArrowHalf, y + kArrowHalf, kArrowLength, y, c);
    if (state::Program().trigger.TrigMarkerOn == 1) {
        pic.Line(0, y, state::Program().views.VisW, y, c);
    }
}

void DrawChannelMarkers(int v) {
    form1* w = ViewOf(v);
    if (w == nullptr) {
        return;
    }
    w->Picture1.SetDrawStyle(kInsideSolid);
    const state::ProgramState& p = state::Program();
    // Channels 0 and 1 always, 2 and 3 on four- and eight-channel models, 4..7 on eight.
    const int count = p.model.AnalogCount >= 8 ? 8 : p.model.AnalogCount >= 4 ? 4 : 2;
    for (int k = 0; k < count; ++k) {
        DrawMarker(*w, k);
    }
    const int sel = p.channels.SelChan;
    if (sel >= 0 && sel < kTraceBoxes) {
        DrawMarker(*w, sel); // the selected channel's marker on top
    }
}

} // namespace views
