// The overview bar's mouse, on the window's surface: a left press takes hold of the mark of
// the screen or of a cursor; each move with the left button held moves that object through
// the whole record and repaints every open view. A right press shows the Parameters window in
// its wide arrangement unless that arrangement is already chosen. There is no release step.
//
// After every step the drag's anchor is the left end of the moved mark, so from the second
// step on the mark's left end follows the mouse (up to the difference between the drag's
// scale and the drawing's).

#include <algorithm>
#include <array>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/views/drag_support.h"
#include "app/routines/views/paint_view.h"
#include "app/routines/views/view_overlays.h"
#include "app/views/cursor_readouts.h"
#include "app/views/drag_arithmetic.h"
#include "app/views/form1.h"
#include "app/views/mouse_hits.h"
#include "app/views/view_handler.h"
#include "toolkit/text/conversions.h"

namespace views {

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kWideItem = 1;
// Overview pixels left out of the bar's width when a step turns mouse travel into samples:
// for the screen mark and for a cursor mark (the drawing itself leaves out 50).
constexpr double kScreenMargin = 58;
constexpr double kCursorMargin = 48;

MarkLine LineOf(const tk::LineItem& line) {
    return {line.X1(), line.Y1(), line.X2(), line.Y2()};
}

void DrawAllCursors(int v) {
    DrawCursorA(v);
    DrawCursorB(v);
    DrawCursorT(v);
}

// Moves the screen start by the mouse's travel from the anchor; the new start is kept where
// the view's drawing width of samples fits before the record's end.
void MoveScreen(form1& w, int v, double x) {
    state::ProgramState& p = state::Program();
    auto& cursor = p.cursors.Cursor[static_cast<std::size_t>(v)];
    const double perPixel =
        SamplesPerOverviewPixel(w.HScroll1.Max(), w.HScroll1.Width(), kScreenMargin);
    p.views.PxPerSample[static_cast<std::size_t>(v)] = static_cast<float>(SelectedZoom(w.Combo2));
    const double moved = cursor[state::kScreenStart] - perPixel * (p.views.OverviewDownPos[0] - x);
    const std::int32_t s =
        FitScreenStart(moved, w.HScroll1.Max(), p.views.VisW / StoredPxPerSample(v));
    cursor[state::kScreenStart] = s;
    w.HScroll1.SetValue(s);
    w.Label12.SetCaption(std::to_string(s));
}

void MoveCursor(form1& w, int v, int g, double x) {
    state::ProgramState& p = state::Program();
    EraseOverlay(v, {&w.Label1, &w.Label2, &w.Label3}, DrawAllCursors);
    const double perPixel =
        SamplesPerOverviewPixel(w.HScroll1.Max(), w.HScroll1.Width(), kCursorMargin);
    std::int32_t& c = p.cursors.Cursor[static_cast<std::size_t>(v)][static_cast<std::size_t>(g)];
    c = tk::CLng(c - perPixel * (p.views.OverviewDownPos[0] - x));
}

// The cursor held within the cursor bars' maximum, shown in its bar, caption, trace and mark;
// the anchor moves to the mark.
void PlaceCursor(form1& w, int v, int g) {
    state::ProgramState& p = state::Program();
    const CursorParts& parts = kCursorParts[static_cast<std::size_t>(g)];
    std::int32_t& c = p.cursors.Cursor[static_cast<std::size_t>(v)][static_cast<std::size_t>(g)];
    // The three cursor bars share one maximum, the record's.
    c = std::min(c, w.HScroll3.Max());
    (w.*parts.bar).SetValue(c);
    (w.*parts.caption).SetCaption(std::to_string(c));
    parts.draw(v);
    p.views.OverviewDownPos[0] = tk::CLng((w.*parts.mark).X1());
    if (g == state::kCursorT) {
        SyncTriggerCursorToViews();
        RefreshAllViews();
    }
}

} // namespace

void form1::Form_MouseDown(int Button, int /*Shift*/, double X, double Y) {
    if ((Button & kRightButton) != 0) {
        if (!mainwindow::MainWindow().Parameter_window[kWideItem].Checked()) {
            OpenWideParameters();
        }
        return;
    }
    if (Button != kLeftButton || !MakeViewCurrent(*this)) {
        return;
    }
    state::ProgramState& p = state::Program();
    p.views.GrabObject[1] = OverviewGrab({LineOf(Line2), LineOf(Line3), LineOf(Line4)},
                                         LineOf(Line1), p.acquisition.tridelay == 1, X, Y);
    p.views.OverviewDownPos = {tk::CLng(X), tk::CLng(Y)};
}

void form1::Form_MouseMove(int Button, int /*Shift*/, double X, double /*Y*/) {
    if (Button != kLeftButton) {
        return;
    }
    const std::optional<int> v = MakeViewCurrent(*this);
    if (!v) {
        return;
    }
    state::ProgramState& p = state::Program();
    const OverviewStepLock lock;
    auto& cursor = p.cursors.Cursor[static_cast<std::size_t>(*v)];
    cursor[state::kScreenStart] = std::max(cursor[state::kScreenStart], 0);
    const int g = p.views.GrabObject[1];
    if (g > kGrabScreen) {
        return; // nothing grabbed
    }
    const double x = std::max(X, 0.0);
    if (g == kGrabScreen) {
        MoveScreen(*this, *v, x);
    } else {
        MoveCursor(*this, *v, g, x);
    }
    cursor[static_cast<std::size_t>(g)] = std::max(cursor[static_cast<std::size_t>(g)], 0);
    // The trigger cursor is placed in every view and all of them repainted below; a repaint here
    // as well would only be painted over.
    if (g != state::kCursorT || !RepaintReplacesViews()) {
        RefreshAllViews();
    }
    p.views.OverviewDownPos[0] = tk::CLng(Line1.X1());
    if (g != kGrabScreen) {
        PlaceCursor(*this, *v, g);
    }
    RefreshCursorReadouts();
}

} // namespace views
