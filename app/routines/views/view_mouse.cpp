// The trace area's mouse: a left press takes hold of a cursor, a bar, the trigger level, a
// channel's position or else the screen; each move with the left button held drags it; the
// release repaints every view. A right press shows the Parameters window in its wide
// arrangement.
//
// Object drags move only the object at each step (erased at its old place, drawn at the new
// one) and leave the repaints they ask for to the throttle of the view refresh; the screen drag
// repaints every step.

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/views/drag_support.h"
#include "app/routines/views/view_overlays.h"
#include "app/setup/form2.h"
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
// At the end of the record the screen drag stops where this many pixels of samples still fit.
constexpr double kScreenDragWidth = 850;
constexpr int kLastAnalogTrigger = 3; // TrigCh 0..3 are analog channels
constexpr int kBoardChannels = 4;     // analog channels per board, and level columns per board
constexpr int kPairChannels = 2;

struct BarParts {
    tk::Label form1::*colour;
    tk::ScrollBar form1::*bar;
    void (*draw)(int);
};

constexpr std::array<BarParts, 2> kBarParts{{
    {&form1::Label4, &form1::VScroll2, DrawV1Bar},
    {&form1::Label5, &form1::VScroll3, DrawV2Bar},
}};

state::ProgramState& P() {
    return state::Program();
}

std::array<std::int32_t, 9>& CursorsOf(int v) {
    return P().cursors.Cursor[static_cast<std::size_t>(v)];
}

// `value` held within the bar's range, whichever way the bar runs.
double ClampToBar(double value, const tk::ScrollBar& bar) {
    return std::clamp<double>(value, std::min(bar.Min(), bar.Max()),
                              std::max(bar.Min(), bar.Max()));
}

TraceScene SceneOf(const form1& w, int v) {
    const state::ProgramState& p = P();
    const auto& cursor = CursorsOf(v);
    TraceScene scene;
    scene.pxPerSample = SelectedZoom(w.Combo2);
    scene.cursors = {cursor[state::kCursorA], cursor[state::kCursorB], cursor[state::kCursorT]};
    scene.screenStart = cursor[state::kScreenStart];
    scene.v1Row = w.VScroll2.Value();
    scene.v2Row = w.VScroll3.Value();
    // The level is taken hold of where its mark is drawn: not for a logic trigger, nor for a
    // current sequencer level without a trigger word.
    scene.levelRow = TriggerLevelRow();
    std::copy_n(p.channels.VOffDex.begin(), scene.positions.size(), scene.positions.begin());
    scene.tOpensScreenDrag = w.Variant() == ViewVariant::Free && p.acquisition.tridelay == 1;
    return scene;
}

void DragScreen(form1& w, int v, double p, double x) {
    state::TimingWindowTable& t = P().views;
    auto& cursor = CursorsOf(v);
    const std::int32_t s =
        FitScreenStart(cursor[state::kScreenStart] - (t.MouseDownX - x) / p, w.HScroll1.Max(),
                       kScreenDragWidth / StoredPxPerSample(v));
    cursor[state::kScreenStart] = s;
    w.HScroll1.SetValue(s);
    w.Label12.SetCaption(std::to_string(s));
    t.MouseDownX = tk::CLng(x);
    t.DragBusy = 0; // the whole trace moves: every step repaints
    RefreshAllViews();
}

void DragCursor(form1& w, int v, int k, double p, double x) {
    const CursorParts& parts = kCursorParts[static_cast<std::size_t>(k)];
    RefreshAllViews();
    EraseOverlay(v, {&(w.*parts.colour)}, parts.draw);
    auto& cursor = CursorsOf(v);
    tk::ScrollBar& bar = w.*parts.bar;
    const std::int32_t q = CursorAtColumn(cursor[state::kScreenStart], x, p, bar.Max());
    cursor[static_cast<std::size_t>(k)] = q;
    bar.SetValue(q);
    (w.*parts.caption).SetCaption(std::to_string(q));
    if (k == state::kCursorT) {
        SyncTriggerCursorToViews();
    }
    parts.draw(v);
}

void DragBar(form1& w, int v, int code, double y) {
    const BarParts& parts = kBarParts[static_cast<std::size_t>(code - kGrabV1)];
    EraseOverlay(v, {&(w.*parts.colour)}, parts.draw);
    tk::ScrollBar& bar = w.*parts.bar;
    // The bar's change handler stores the row, restarts the bar timer and shows the bar.
    bar.SetValue(tk::CLng(ClampToBar(y, bar)));
    parts.draw(v);
}

// The position of the trigger channel on the board whose levels are live; 0 for a logic
// trigger, which has no position.
std::int32_t LevelSourceRow() {
    const state::ProgramState& p = P();
    const int ch = p.trigger.TrigCh;
    if (ch > kLastAnalogTrigger) {
        return 0;
    }
    const int board = p.trigger.trigboardsource != 0 ? 1 : 0;
    return p.channels.VOffDex[static_cast<std::size_t>(ch + board * kBoardChannels)];
}

void DragLevel(form1& w, int v, double y) {
    state::ProgramState& p = P();
    p.trigger.TrigMarkerOn = 1;
    EraseOverlay(v, {&w.Label3}, DrawTrigLevelMark);
    tk::ScrollBar& level = setup::Form2Window().VScroll6;
    const std::int32_t position =
        LevelScrollPosition(y, LevelSourceRow(), level.Min(), level.Max());
    level.SetValue(position);
    p.trigger.LevelPos = position;
    mainwindow::MainWindow().VScroll5.SetValue(p.trigger.LevelPos);
    DrawTrigLevelMark(v);
}

// Whether the levels of the trigger table belong to channel k's board.
bool OnLevelBoard(int k) {
    return k / kBoardChannels == (P().trigger.trigboardsource != 0 ? 1 : 0);
}

void DragPosition(form1& w, int v, int k, double y) {
    state::ProgramState& p = P();
    const bool freeWindow = w.Variant() == ViewVariant::Free;
    if (freeWindow && k >= kBoardChannels) {
        return; // the free window drags the first board's positions only
    }
    const int pair = k / kPairChannels;
    const int side = k % kPairChannels;
    p.trigger.TrigMarkerOn = 1;
    EraseOverlay(v, {&w.Label3}, DrawTrigLevelMark);
    EraseOverlay(v, {&w.Text17[kPairChannels * pair], &w.Text17[kPairChannels * pair + 1]},
                 DrawChannelMarkers);
    setup::Form2& f2 = setup::Form2Window();
    const double row = ClampToBar(y, f2.VScroll1[0]);
    std::int32_t& position = p.channels.VOffDex[static_cast<std::size_t>(k)];
    if (!freeWindow && OnLevelBoard(k)) {
        auto& column = p.trigProgram.WordLevel[static_cast<std::size_t>(k % kBoardChannels)];
        ShiftLevels(std::span(column).first(state::kTrigWords), position, row);
    }
    position = tk::CLng(row);
    if (p.channels.ChPair == pair) {
        // Its handler applies the position (already stored, so nothing shifts twice).
        f2.VScroll1[side].SetValue(position);
    }
    DrawTrigLevelMark(v);
    DrawChannelMarkers(v);
}

} // namespace

void form1::WireMouse() {
    Picture1.MouseDown = [this](int b, int s, double x, double y) {
        Picture1_MouseDown(b, s, x, y);
    };
    Picture1.MouseMove = [this](int b, int s, double x, double y) {
        Picture1_MouseMove(b, s, x, y);
    };
    Picture1.MouseUp = [this](int b, int s, double x, double y) { Picture1_MouseUp(b, s, x, y); };
}

void form1::Picture1_MouseDown(int Button, int /*Shift*/, double X, double Y) {
    if ((Button & kRightButton) != 0) {
        OpenWideParameters();
        return;
    }
    if (Button != kLeftButton) {
        return;
    }
    const std::optional<int> v = MakeViewCurrent(*this);
    if (!v) {
        return;
    }
    state::TimingWindowTable& t = P().views;
    t.GrabObject[0] = TraceGrab(SceneOf(*this, *v), X, Y);
    if (t.GrabObject[0] == kGrabScreen) {
        t.MouseDownX = tk::CLng(X);
    }
}

void form1::Picture1_MouseMove(int Button, int /*Shift*/, double X, double Y) {
    if (Button != kLeftButton) {
        return;
    }
    const std::optional<int> v = MakeViewCurrent(*this);
    if (!v) {
        return;
    }
    const TraceDragStep step;
    if (Combo2.ListIndex() < 0) {
        Combo2.SetListIndex(0);
    }
    const double p = SelectedZoom(Combo2);
    P().views.ViewLock = kDragStepLock;
    const double x = std::max(X, 0.0);
    const int code = P().views.GrabObject[0];
    if (code == kGrabScreen) {
        DragScreen(*this, *v, p, x);
    } else if (code <= kGrabCursorT) {
        DragCursor(*this, *v, code, p, x);
    } else if (code <= kGrabV2) {
        DragBar(*this, *v, code, Y);
    } else if (code == kGrabLevel) {
        DragLevel(*this, *v, Y);
    } else if (code <= kGrabLastPosition) {
        DragPosition(*this, *v, code - kGrabFirstPosition, Y);
    }
    RefreshCursorReadouts();
}

void form1::Picture1_MouseUp(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {
    state::TimingWindowTable& t = P().views;
    t.MouseDownX = 0;
    RefreshAllViews();
    t.DragMoves = 0;
}

} // namespace views
