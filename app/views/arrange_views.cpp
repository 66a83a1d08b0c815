#include "app/views/arrange_views.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/busy_scope.h"
#include "app/model/cursor_fit.h"
#include "app/model/readouts.h"
#include "app/model/state/program_state.h"
#include "app/views/channel_rows.h"
#include "app/views/color_scheme.h"
#include "app/views/form1.h"
#include "app/views/open_view_set.h"
#include "toolkit/text/conversions.h"

namespace views {

namespace {

// Window sizes and places in twips.
constexpr double kFreeWindowTop = 1100; // just below the main window's strip
constexpr double kTimingHeight = 8000;
constexpr double kEightChannelHeight = 4000;
constexpr double kStateListHeight = 13000;

// Places inside a view, pixels.
constexpr double kDesignedColumnWidth = 113; // HScroll3 as designed
constexpr double kTraceAreaTop = 32;
constexpr double kTraceAreaBase = 460;
constexpr double kTraceAreaStateList = 200; // added while the state list is shown
constexpr double kTraceAreaPerTrack = 10;
constexpr double kRowPitch = 20; // Text1 boxes
constexpr double kOverviewY = 27;
constexpr double kRowBarGap = 2;
constexpr double kSecondBoxRow = 18;
constexpr double kCheckOffset = 10; // check box right of the group's edge
constexpr double kNameOffset = 30;  // name box right of the group's edge
constexpr double kPairOffset = 60;  // second pair of a group of four

constexpr int kHiddenRows = 37; // Text1 and its labels hidden before the rows in use are shown
constexpr int kStateListRows = 8;
constexpr int kTimingRows = 13;
constexpr int kExpansionRows = 37;
constexpr int kMathBoxesShown = 4;

// Models whose analog boxes end after channel 2, and the model that has six channels' boxes.
constexpr std::array<int, 5> kTwoBoxModels{27, 28, 34, 38, 42};
constexpr int kSixBoxModel = 30;

bool StateListLayout() {
    return state::Program().model.AnalogCount != 8 &&
           mainwindow::MainWindow().munsTATEview.Checked();
}

bool Normal(const form1& w) {
    return w.GetWindowState() == tk::WindowState::Normal;
}

double RightOf(const tk::Control& c) {
    return c.Left() + c.Width();
}

struct FixedPlace {
    tk::Control* control;
    double top, left;
};

std::array<FixedPlace, 31> FixedPlaces(form1& w) {
    return {{
        {&w.Label1, 0, 0},     {&w.Label6, 0, 70},    {&w.Label2, 30, 0},     {&w.Label7, 30, 70},
        {&w.Label3, 60, 0},    {&w.Label8, 60, 60},   {&w.Label4, 90, 25},    {&w.Label9, 90, 70},
        {&w.Label16, 115, 25}, {&w.Label20, 115, 70}, {&w.Label5, 140, 25},   {&w.Label10, 140, 70},
        {&w.Label11, 0, 145},  {&w.Label12, 16, 150}, {&w.HScroll3, 15, 0},   {&w.HScroll5, 45, 0},
        {&w.HScroll6, 75, 0},  {&w.HScroll7, 75, 0},  {&w.HScroll1, 13, 200}, {&w.VScroll2, 90, 0},
        {&w.VScroll3, 125, 0}, {&w.Label13, 160, 0},  {&w.Label14, 180, 0},   {&w.Label15, 200, 0},
        {&w.Label17, 160, 45}, {&w.Label18, 180, 45}, {&w.Label19, 200, 45},  {&w.Label50, 260, 0},
        {&w.Label27, 260, 60}, {&w.Combo1, 215, 0},   {&w.Combo2, 235, 0},
    }};
}

// The left column holds the cursor bars, the readouts and the lists; the trace area begins
// right of it, at HScroll3's width. The column is as wide as the widest of its controls as
// designed (several readouts reach past the cursor bars) and as its lists need to show every
// item whole, and its bars and lists span it: no control of the column lies over the trace area
// and its readouts, and the area cuts none of the column's texts.
void FitLeftColumn(form1& w) {
    double width = kDesignedColumnWidth;
    for (const auto& [control, top, left] : FixedPlaces(w)) {
        if (left < kDesignedColumnWidth) {
            width = std::max(width, left + control->Width());
        }
    }
    for (const tk::ComboBox* list : {&w.Combo1, &w.Combo2}) {
        width = std::max(width, list->LongestItemWidth());
    }
    for (tk::Control* spanning : std::initializer_list<tk::Control*>{
             &w.HScroll3, &w.HScroll5, &w.HScroll6, &w.HScroll7, &w.Combo1, &w.Combo2}) {
        spanning->SetWidth(width);
    }
}

// Caption, scale, shown; size and place; trace area.
void PlaceWindow(int v, form1& w) {
    const state::ProgramState& p = state::Program();
    w.SetCaption(ViewCaption(v));
    w.SetScaleMode(tk::ScaleMode::Pixels);
    w.Show();
    FitLeftColumn(w);
    if (Normal(w)) {
        const double top = p.views.OneMonitor != 0 ? w.Top() : kFreeWindowTop;
        w.Move(0, top, mainwindow::MainWindow().Width(), w.Height());
        w.Picture1.SetLeft(w.HScroll3.Width());
        const double width = w.ScaleWidth() - w.Picture1.Left();
        if (width > 0) {
            w.Picture1.SetWidth(width);
        }
    }
    const double extra = mainwindow::MainWindow().munsTATEview.Checked() ? kTraceAreaStateList : 0;
    w.Picture1.SetHeight(kTraceAreaBase + extra + kTraceAreaPerTrack * p.views.RowCount);
    w.Picture1.SetTop(kTraceAreaTop);
}

void PlaceFixedControls(form1& w) {
    for (const auto& [control, top, left] : FixedPlaces(w)) {
        control->SetTop(top);
        control->SetLeft(left);
    }
    w.Line1.SetY1(kOverviewY);
    w.Line1.SetY2(kOverviewY);
}

// The strip above the trace area ends where the area begins: its lower name boxes and the screen
// readout, as designed, reach a pixel or two into it, over the area's header line.
void EndTopStripAtTraceArea(form1& w) {
    std::vector<tk::Control*> strip{&w.Label11, &w.Label12, &w.HScroll1};
    for (int i = 0; i < kTraceBoxes; ++i) {
        strip.insert(strip.end(), {&w.Check1[i], &w.Text17[i], &w.Check2[i], &w.Text18[i]});
    }
    const double areaTop = w.Picture1.Top();
    for (tk::Control* c : strip) {
        if (c->Top() < areaTop && c->Top() + c->Height() > areaTop) {
            c->SetHeight(areaTop - c->Top());
        }
    }
}

// Check and name boxes right of the screen bar, in groups of four on two rows; each group
// starts at the right edge of the box before it, read after that box was placed.
void PlaceTraceBoxes(form1& w) {
    const auto placeGroup = [](tk::ControlArray<tk::CheckBox>& checks,
                               tk::ControlArray<tk::TextBox>& names, int first, double edge) {
        for (int i = first; i < first + 4; ++i) {
            const double top = (i % 2) * kSecondBoxRow;
            const double pair = ((i % 4) / 2) * kPairOffset;
            checks[i].SetTop(top);
            checks[i].SetLeft(edge + pair + kCheckOffset);
            names[i].SetTop(top);
            names[i].SetLeft(edge + pair + kNameOffset);
        }
    };
    placeGroup(w.Check1, w.Text17, 0, RightOf(w.HScroll1));
    placeGroup(w.Check1, w.Text17, 4, RightOf(w.Text17[3]));
    placeGroup(w.Check2, w.Text18, 0, RightOf(w.Text17[7]));
    placeGroup(w.Check2, w.Text18, 4, RightOf(w.Text18[3]));
}

// Under point routing each view keeps its own trigger cursors; otherwise all views hold view
// 0's, which the trigger row then shows.
int TriggerSourceView(int v) {
    return mainwindow::MainWindow().data2timing.Checked() ? v : 0;
}

// Positions against the record length, then bars, readouts and lists from the records.
void ApplyPositions(int v, form1& w) {
    state::ProgramState& p = state::Program();
    auto& cursor = p.cursors.Cursor[static_cast<std::size_t>(v)];
    const std::int32_t recLen = p.acquisition.RecLen;
    // A bar that a new maximum moves runs its handler, which may store the moved value; the
    // positions kept in the records are the ones fitted here.
    std::array<std::int32_t, 9> fitted = cursor;
    model::FitCursors(fitted, recLen);
    for (tk::ScrollBar* bar : {&w.HScroll1, &w.HScroll3, &w.HScroll5, &w.HScroll6}) {
        bar->SetMax(recLen - model::kBarTail);
    }
    cursor = fitted;

    w.HScroll3.SetValue(cursor[state::kCursorA]);
    w.HScroll5.SetValue(cursor[state::kCursorB]);
    w.HScroll6.SetValue(cursor[state::kCursorT]);
    w.HScroll1.SetValue(cursor[state::kScreenStart]);
    w.Label6.SetCaption(std::to_string(cursor[state::kCursorA]));
    w.Label7.SetCaption(std::to_string(cursor[state::kCursorB]));
    w.VScroll1.SetValue(cursor[state::kFirstRowShown]);
    w.VScroll4.SetValue(cursor[state::kRowsShown]);

    const auto& trigger = p.cursors.Cursor[static_cast<std::size_t>(TriggerSourceView(v))];
    if (p.acquisition.tridelay == 0) {
        w.HScroll7.SetVisible(false);
        w.HScroll6.SetVisible(true);
        w.Label8.SetCaption(std::to_string(trigger[state::kCursorT]));
        w.HScroll6.SetValue(trigger[state::kCursorT]);
    } else {
        w.HScroll7.SetVisible(true);
        w.HScroll6.SetVisible(false);
        w.Label8.SetCaption(model::TriggerDelayCaption(p.acquisition.DelayScale,
                                                       p.acquisition.DelayBase, w.HScroll7.Max(),
                                                       trigger[state::kTrigDelay]));
        w.HScroll7.SetValue(trigger[state::kTrigDelay]);
    }

    w.Label12.SetCaption(std::to_string(cursor[state::kScreenStart]));
    w.VScroll2.SetValue(cursor[state::kBarV1]);
    w.VScroll3.SetValue(cursor[state::kBarV2]);
    w.VScroll1.SetValue(cursor[state::kFirstRowShown]);
    // A zoom or object out of the lists' range selects nothing new.
    w.Combo2.SetListIndex(p.views.Zoom[static_cast<std::size_t>(v)]);
    w.Combo1.SetListIndex(p.views.object[static_cast<std::size_t>(v)]);
}

void ShowRow(form1& w, int i, bool shown) {
    w.Text1[i].SetVisible(shown);
    w.LabelV1[i].SetVisible(shown);
    w.LabelV2[i].SetVisible(shown);
    w.LabelTrig[i].SetVisible(shown);
}

void ShowRowsAndBoxes(int v, form1& w) {
    const state::ProgramState& p = state::Program();
    const int lastRow = std::min(p.views.RowCount, kRowBoxes - 1);
    const double rowsTop = w.Picture1.Top() + p.views.RowTop;
    for (int i = 0; i <= lastRow; ++i) {
        w.Text1[i].SetTop(rowsTop + kRowPitch * i);
    }
    for (int i = 0; i <= kHiddenRows; ++i) {
        ShowRow(w, i, false);
    }
    for (int i = 0; i <= lastRow; ++i) {
        ShowRow(w, i, true);
    }

    const BoxesShown shown = BoxesShownFor(p.model.ModelCode, p.model.AnalogCount);
    const auto& cha = p.views.CHA[static_cast<std::size_t>(v)];
    for (int i = 0; i < kTraceBoxes; ++i) {
        w.Check1[i].SetVisible(i < shown.analog);
        w.Text17[i].SetVisible(i < shown.analog);
        w.Check2[i].SetVisible(i < shown.math);
        w.Text18[i].SetVisible(i < shown.math);
        if (cha[static_cast<std::size_t>(i)] == 1 || cha[static_cast<std::size_t>(i)] == 0) {
            w.Check1[i].SetValue(cha[static_cast<std::size_t>(i)]);
        }
    }
    if (!shown.rows) {
        for (int i = 0; i < kRowBoxes; ++i) {
            ShowRow(w, i, false);
        }
    }
}

void LayOutOpenView(int v, form1& w) {
    PlaceWindow(v, w);
    PlaceFixedControls(w);
    PlaceTraceBoxes(w);
    EndTopStripAtTraceArea(w);
    w.VScroll1.SetTop(w.Picture1.Top() + state::Program().views.RowTop);
    w.VScroll1.SetLeft(RightOf(w.LabelTrig[0]) + kRowBarGap);
    ApplyPositions(v, w);
    ShowRowsAndBoxes(v, w);
    views::LayoutChannelRows();
}

void ShowStateListControls(form1& w, bool shown) {
    for (tk::Control* c : std::initializer_list<tk::Control*>{
             &w.ScrollBar1, &w.VScroll4, &w.Command1, &w.Command2, &w.Command3}) {
        c->SetVisible(shown);
    }
}

// The switch between the state-list and the timing layout, for every view once all are laid
// out.
void FinalPass() {
    state::ProgramState& p = state::Program();
    const bool stateList = StateListLayout();
    for (int v = 0; v <= LastView(); ++v) {
        p.views.WinIdx = v;
        form1* w = model::ViewWindow(v);
        if (w == nullptr) {
            continue;
        }
        if (stateList) {
            w->SetWindowState(tk::WindowState::Normal);
        }
        ShowStateListControls(*w, stateList);
        if (!IsOpen(v)) {
            continue;
        }
        if (stateList) {
            w->SetHeight(kStateListHeight);
            w->VScroll1.SetValue(0);
            w->VScroll4.SetValue(kStateListRows);
            continue;
        }
        const int rows = p.model.laJ313mode != 0 ? kExpansionRows : kTimingRows;
        w->VScroll4.SetMax(rows);
        w->VScroll4.SetValue(rows);
        p.cursors.Cursor[static_cast<std::size_t>(v)][state::kRowsShown] = rows;
        if (p.model.AnalogCount == 8) {
            w->SetWindowState(tk::WindowState::Normal);
            w->SetHeight(kEightChannelHeight);
            w->VScroll1.SetVisible(false);
        } else if (Normal(*w)) {
            w->SetHeight(kTimingHeight);
        }
    }
}

} // namespace

std::string ViewCaption(int v) {
    return "Timing view " + tk::Str(v + 1);
}

BoxesShown BoxesShownFor(int modelCode, int analogCount) {
    BoxesShown shown{kTraceBoxes, kMathBoxesShown, true};
    if (std::find(kTwoBoxModels.begin(), kTwoBoxModels.end(), modelCode) != kTwoBoxModels.end()) {
        shown.analog = 2;
    } else if (modelCode == kSixBoxModel) {
        shown.analog = 6;
    }
    if (analogCount == 4) {
        shown.analog = std::min(shown.analog, 4);
    } else if (analogCount == 8) {
        shown.rows = false;
    }
    return shown;
}

void ArrangeTimingViews(int view) {
    state::ProgramState& p = state::Program();
    if (view < 0 || view > LastView()) {
        view = 0;
    }
    p.views.WinIdx = view;
    ApplyColorScheme();
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    const int last = LastView();
    for (int v = 0; v <= last; ++v) {
        p.views.WinIdx = v;
        if (form1* w = OpenWindow(v)) {
            // Each view's bars are set from its records with the flag raised, so that no
            // handler stores into the records being restored; the channel-row layout ends with
            // the flag lowered, and the final pass runs so, its row bar re-laying the rows.
            const model::BusyScope held(model::BusyScope::LowerAtEnd);
            LayOutOpenView(v, *w);
        }
    }
    FinalPass();
    p.views.WinIdx = view;
}

} // namespace views
