#include "app/routines/views/view_scroll.h"

#include <algorithm>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/model/busy_scope.h"
#include "app/model/readouts.h"
#include "app/model/state/program_state.h"
#include "app/routines/acquisition/capture_timers.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/views/view_overlays.h"
#include "app/routines/views/view_zoom.h"
#include "app/views/channel_rows.h"
#include "app/views/cursor_readouts.h"
#include "app/views/form1.h"
#include "app/views/view_handler.h"
#include "toolkit/text/conversions.h"

namespace views {

namespace {

// The screen start keeps this many pixels of trace before the end of the bar.
constexpr double kScreenWidth = 850;

void Redraw() {
    views::RefreshAllViews();
}

struct CursorBar {
    tk::ScrollBar form1::*bar;
    int item; // position in the view's cursor record
    tk::Label form1::*readout;
    void (*draw)(int v);
    bool trigger; // the trigger and trigger-delay bars are settings the capture must see
};

constexpr CursorBar kCursorA{&form1::HScroll3, state::kCursorA, &form1::Label6, DrawCursorA, false};
constexpr CursorBar kCursorB{&form1::HScroll5, state::kCursorB, &form1::Label7, DrawCursorB, false};
constexpr CursorBar kCursorT{&form1::HScroll6, state::kCursorT, &form1::Label8, DrawCursorT, true};
constexpr CursorBar kDelay{&form1::HScroll7, state::kTrigDelay, &form1::Label8, DrawCursorT, true};

std::string ReadoutOf(const form1& w, const CursorBar& c, std::int32_t position) {
    if (c.item != state::kTrigDelay) {
        return std::to_string(position);
    }
    const auto& a = state::Program().acquisition;
    return model::TriggerDelayCaption(a.DelayScale, a.DelayBase, w.HScroll7.Max(), position);
}

void CursorBarChange(form1& w, const CursorBar& c) {
    const std::optional<int> v = BeginViewHandler(w);
    if (!v) {
        return;
    }
    state::ProgramState& p = state::Program();
    if (c.trigger) {
        p.ui.SettingsChanged = 1; // also when the lock then ignores the event
    }
    if (p.views.ViewLock == kLockIdle) {
        ViewLockScope copying(kLockCursor);
        const std::int32_t position = (w.*c.bar).Value();
        CursorOf(*v, c.item) = position;
        (w.*c.readout).SetCaption(ReadoutOf(w, c, position));
        if (c.trigger) {
            SyncTriggerCursorToViews();
        }
    } else if (p.views.ViewLock != kLockCursor) {
        return;
    }
    p.views.ViewLock = kLockIdle;
    Redraw();
    c.draw(*v);
    RefreshCursorReadouts();
}

void VbarChange(form1& w, tk::ScrollBar form1::*bar, int item, void (*draw)(int)) {
    const std::optional<int> v = BeginViewHandler(w);
    if (!v) {
        return;
    }
    CursorOf(*v, item) = (w.*bar).Value();
    acquisition::RestartVbarTimer();
    state::Program().views.VbarMarkerOn = 1;
    Redraw();
    draw(*v);
    model::ShowVbarReadouts();
}

// Rows shown stay inside the track list: `bar` takes RowCount - other, 0 when that is
// negative, when `bar` + `other` passes RowCount.
void HoldRowsInside(tk::ScrollBar& bar, const tk::ScrollBar& other) {
    const std::int32_t room = state::Program().views.RowCount - other.Value();
    if (bar.Value() > room) {
        SetBarTo(bar, std::max(room, 0));
    }
}

void StoreRowsAndLayOut(form1& w, int v) {
    CursorOf(v, state::kFirstRowShown) = w.VScroll1.Value();
    CursorOf(v, state::kRowsShown) = w.VScroll4.Value();
    views::LayoutChannelRows();
    Redraw();
    state::Program().ui.BusyFlag = 0;
}

} // namespace

void HScroll1_Scroll(form1& w) {
    state::TimingWindowTable& t = state::Program().views;
    t.ViewLock = kLockThumb;
    HScroll1_Change(w);
    // A change that did not act (busy, or a window without a view) must not leave the bars
    // locked.
    if (t.ViewLock == kLockThumb) {
        t.ViewLock = kLockIdle;
    }
}

void HScroll1_Change(form1& w) {
    const std::optional<int> v = BeginViewHandler(w);
    state::ProgramState& p = state::Program();
    if (!v || (p.views.ViewLock != kLockIdle && p.views.ViewLock != kLockThumb)) {
        return;
    }
    ViewLockScope lock(kLockScreen);
    std::int32_t& start = CursorOf(*v, state::kScreenStart);
    start = w.HScroll1.Value();
    SelectFirstZoomIfNone(w);
    const float px = PixelsPerSampleOf(w.Combo2.ItemData(w.Combo2.ListIndex()));
    p.views.PxPerSample[static_cast<std::size_t>(*v)] = px;
    start = ClampScreenStart(start, w.HScroll1.Max(), kScreenWidth, px);
    SetBarTo(w.HScroll1, start);
    w.Label12.SetCaption(std::to_string(start));
    Redraw();
    DrawScreenMark(*v);
}

void HScroll3_Change(form1& w) {
    CursorBarChange(w, kCursorA);
}
void HScroll5_Change(form1& w) {
    CursorBarChange(w, kCursorB);
}
void HScroll6_Change(form1& w) {
    CursorBarChange(w, kCursorT);
}
void HScroll7_Change(form1& w) {
    CursorBarChange(w, kDelay);
}

void VScroll2_Change(form1& w) {
    VbarChange(w, &form1::VScroll2, state::kBarV1, DrawV1Bar);
}
void VScroll3_Change(form1& w) {
    VbarChange(w, &form1::VScroll3, state::kBarV2, DrawV2Bar);
}

void VScroll1_Change(form1& w) {
    // Neither busy nor hidden: the row layout moves this bar while BusyFlag is up. The bar's
    // own view becomes current, so that the rows of the view moved are the ones stored.
    const std::optional<int> v = ViewNumberOf(w);
    if (!v) {
        return;
    }
    state::Program().views.WinIdx = *v;
    if (mainwindow::MainWindow().munsTATEview.Checked()) {
        HoldRowsInside(w.VScroll4, w.VScroll1);
    }
    StoreRowsAndLayOut(w, *v);
}

void VScroll4_Change(form1& w) {
    const std::optional<int> v = BeginViewHandler(w);
    if (!v) {
        return;
    }
    model::BusyScope busy(model::BusyScope::LowerAtEnd);
    HoldRowsInside(w.VScroll1, w.VScroll4);
    StoreRowsAndLayOut(w, *v);
}

void ScrollBar1_Change(form1&) {
    Redraw();
}

} // namespace views
