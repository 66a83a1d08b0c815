#include "app/routines/views/view_controls.h"

#include <array>
#include <optional>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/views/view_resize_redraw.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/views/view_scroll.h"
#include "app/routines/views/view_zoom.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"
#include "app/views/open_view_set.h"
#include "app/views/view_handler.h"
#include "app/views/view_tracks.h"

namespace views {

namespace {

constexpr int kPairs = 4; // ChPair 0..3
constexpr int kObjectAllCursors = 4;
constexpr int kLastObject = 8;

void Redraw() {
    views::RefreshAllViews();
}

// Cursor to window: the cursor's bar takes the screen start + `pixels` x samples per pixel,
// unless that passes the bar's end.
void CursorToWindow(form1& w, tk::ScrollBar form1::*bar, double pixels, bool trigger) {
    const std::optional<int> v = BeginViewHandler(w);
    if (!v) {
        return;
    }
    const double s = SamplesPerPixelOf(w.Combo2.ListIndex());
    const double p = CursorOf(*v, state::kScreenStart) + pixels * s;
    if (trigger && state::Program().acquisition.tridelay != 0) {
        return;
    }
    if (p <= (w.*bar).Max()) {
        SetBarTo(w.*bar, p); // the bar's handler stores the cursor and redraws
    }
}

// Window to an object: the object list takes `object`, then the zoom brings it into sight.
void WindowTo(form1& w, int object) {
    const std::optional<int> v = BeginViewHandler(w);
    if (!v) {
        return;
    }
    w.Combo1.SetListIndex(object);
    const int listed = w.Combo1.ListIndex();
    if (listed >= 0 && listed <= kLastObject) {
        state::Program().views.object[static_cast<std::size_t>(*v)] =
            static_cast<std::uint8_t>(listed);
    }
    ApplyTimingZoom();
}

void StateListTo(form1& w, int item) {
    // The buttons show only on a view; a window without a view number has no cursors to go to.
    const std::optional<int> v = ViewNumberOf(w);
    if (!v) {
        return;
    }
    SetBarTo(w.ScrollBar1, CursorOf(*v, item));
    Redraw();
}

} // namespace

void Label1_Click(form1& w) {
    CursorToWindow(w, &form1::HScroll3, 20, false);
}
void Label2_Click(form1& w) {
    CursorToWindow(w, &form1::HScroll5, 200, false);
}
void Label3_Click(form1& w) {
    CursorToWindow(w, &form1::HScroll6, 400, true);
}

void Label6_Click(form1& w) {
    WindowTo(w, state::kCursorA);
}
void Label7_Click(form1& w) {
    WindowTo(w, state::kCursorB);
}
void Label8_Click(form1& w) {
    WindowTo(w, state::kCursorT);
}
void Label11_Click(form1& w) {
    WindowTo(w, kObjectAllCursors);
}

void Combo1_Click(form1& w) {
    const std::optional<int> v = BeginViewHandler(w);
    if (!v) {
        return;
    }
    const int listed = w.Combo1.ListIndex();
    if (listed >= 0 && listed <= kLastObject) {
        state::Program().views.object[static_cast<std::size_t>(*v)] =
            static_cast<std::uint8_t>(listed);
    }
    model::ShowVbarReadouts();
    Combo2_Click(w);
}

void Combo2_Click(form1& w) {
    if (BeginViewHandler(w)) {
        ApplyTimingZoom();
    }
}

void Text1_Change(form1&) {
    state::ProgramState& p = state::Program();
    if (p.ui.BusyFlag == state::kBusy) {
        return;
    }
    // Every open view's boxes go back into the tracks they show, along the walk that laid
    // them out; unedited boxes still hold their track's name, so only the edit changes.
    for (int i = 0; i <= LastView(); ++i) {
        form1* view = OpenWindow(i);
        if (view == nullptr) {
            continue;
        }
        int b = 0;
        for (int t : ShownTracks(i, view->VScroll1.Value(), view->VScroll4.Value())) {
            if (b >= kRowBoxes) {
                break;
            }
            p.views.Ch_D[static_cast<std::size_t>(i)][static_cast<std::size_t>(t)] =
                view->Text1[b].Text();
            ++b;
        }
    }
}

void Text17_Change(form1&) {
    state::ProgramState& p = state::Program();
    const int pair = p.channels.ChPair;
    // The current view's boxes, open or closed: closing a view makes view 0 current even when
    // view 0 is closed too, and its names still go to the Parameters window.
    form1* current = model::ViewWindow(p.views.WinIdx);
    if (pair < 0 || pair >= kPairs || current == nullptr) {
        return;
    }
    setup::Form2& f = setup::Form2Window();
    f.Label3[0].SetCaption(current->Text17[2 * pair].Text());
    f.Label3[1].SetCaption(current->Text17[2 * pair + 1].Text());
}

void Check1_Click(form1& w, int index) {
    state::ProgramState& p = state::Program();
    const std::optional<int> v = ViewNumberOf(w);
    if (p.ui.BusyFlag == state::kBusy || !v || index < 0 || index >= kTraceBoxes) {
        return;
    }
    p.views.WinIdx = *v;
    p.views.CHA[static_cast<std::size_t>(*v)][static_cast<std::size_t>(index)] =
        w.Check1[index].Value() == 1 ? 1 : 0;
    Redraw();
}

void Check2_Click(form1&) {
    if (state::Program().ui.BusyFlag != state::kBusy) {
        Redraw();
    }
}

void Command1_Click(form1& w) {
    StateListTo(w, state::kCursorT);
}
void Command2_Click(form1& w) {
    StateListTo(w, state::kCursorB);
}
void Command3_Click(form1& w) {
    StateListTo(w, state::kCursorA);
}

void ViewResized(form1& w) {
    // A window is first resized as it is shown, before the Timing menu gives it its Tag: a
    // window without a view number is left as it is rather than hidden.
    if (!ViewNumberOf(w)) {
        return;
    }
    const double width = w.ScaleWidth() - w.Picture1.Left();
    if (width > 0) {
        const bool changed = width != w.Picture1.Width();
        w.Picture1.SetWidth(width);
        if (changed) {
            RedrawResizedView(w);
        }
    }
}

void ViewUnloaded(form1& w) {
    const std::optional<int> v = ViewNumberOf(w);
    if (!v) {
        w.Hide();
        return;
    }
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    main.munTiming[*v].SetChecked(false);
    main.StoreTimingMenuState(*v); // a closed view stays closed at the next load
    state::Program().views.WinIdx = 0;
}

void form1::WireControls() {
    form1& w = *this;
    form1* f = this;
    w.HScroll1.Scroll = [f] { HScroll1_Scroll(*f); };
    w.HScroll1.Change = [f] { HScroll1_Change(*f); };
    w.HScroll3.Scroll = [f] { HScroll3_Change(*f); };
    w.HScroll3.Change = [f] { HScroll3_Change(*f); };
    w.HScroll5.Scroll = [f] { HScroll5_Change(*f); };
    w.HScroll5.Change = [f] { HScroll5_Change(*f); };
    w.HScroll6.Scroll = [f] { HScroll6_Change(*f); };
    w.HScroll6.Change = [f] { HScroll6_Change(*f); };
    w.HScroll7.Change = [f] { HScroll7_Change(*f); };
    w.VScroll1.Change = [f] { VScroll1_Change(*f); };
    w.VScroll2.Change = [f] { VScroll2_Change(*f); };
    w.VScroll3.Change = [f] { VScroll3_Change(*f); };
    w.VScroll4.Change = [f] { VScroll4_Change(*f); };
    w.ScrollBar1.Change = [f] { ScrollBar1_Change(*f); };
    w.Label1.Click = [f] { Label1_Click(*f); };
    w.Label2.Click = [f] { Label2_Click(*f); };
    w.Label3.Click = [f] { Label3_Click(*f); };
    w.Label6.Click = [f] { Label6_Click(*f); };
    w.Label7.Click = [f] { Label7_Click(*f); };
    w.Label8.Click = [f] { Label8_Click(*f); };
    w.Label11.Click = [f] { Label11_Click(*f); };
    w.Combo1.Click = [f] { Combo1_Click(*f); };
    w.Combo2.Click = [f] { Combo2_Click(*f); };
    w.Text1.Wire(&tk::TextBox::Change, [f](int) { Text1_Change(*f); });
    w.Text17.Wire(&tk::TextBox::Change, [f](int) { Text17_Change(*f); });
    w.Check1.Wire(&tk::CheckBox::Click, [f](int i) { Check1_Click(*f, i); });
    w.Check2.Wire(&tk::CheckBox::Click, [f](int) { Check2_Click(*f); });
    w.Command1.Click = [f] { Command1_Click(*f); };
    w.Command2.Click = [f] { Command2_Click(*f); };
    w.Command3.Click = [f] { Command3_Click(*f); };
}

void form1::Form_Resize() {
    ViewResized(*this);
}

void form1::Form_Unload(int&) {
    ViewUnloaded(*this);
}

} // namespace views
