// The Timing menu: clock source, opening and closing the views, data routing, trace style,
// line width, filter, persistence and refresh; and the Parameters window's View-menu items.
#include <algorithm>
#include <string>

#include "app/acquisition/instance_block.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/menu_rules.h"
#include "app/mainwindow/open_views.h"
#include "app/mainwindow/tool_placement.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/files/apply_setting.h"
#include "app/routines/setup/arrange_parameters.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/model/record_depth.h"
#include "app/routines/model/time_base.h"
#include "app/routines/model/time_div.h"
#include "app/setup/form2.h"
#include "app/views/arrange_views.h"
#include "app/views/cursor_readouts.h"
#include "app/views/form1.h"
#include "app/views/pair_colors.h"
#include "toolkit/text/conversions.h"

namespace mainwindow {

namespace {

constexpr int kExternalItem = 1;   // mnuInternal(1) "&External" opens the edge submenu
constexpr int kTooltipTracks = 38; // rows 0..37 get their tool tips
constexpr int kLineStyles = 3;     // Lines, Dots, Lines and Dots
constexpr std::uint8_t kPersistOn = 255;
constexpr int kTallItem = 0, kWideItem = 1;
constexpr int kParameterX = 200, kParameterY = 420, kParameterStep = 30; // screen pixels
constexpr int kBoardItem = 1; // Combo14 item naming the second board
constexpr int kFirstBoardModel = 48, kLastBoardModel = 50;

state::ProgramState& P() {
    return state::Program();
}

// The highest view index the Timing items cover.
int LastView() {
    return std::clamp(P().views.WinLast, 0, kTimingItems - 1);
}

std::string Numbered(const char* text, int n) {
    return text + tk::Str(n);
}

void SetRowToolTips(views::form1& view) {
    for (int n = 0; n < kTooltipTracks; ++n) {
        view.LabelV1[n].SetToolTipText(Numbered("Cursor A D", n));
        view.LabelV2[n].SetToolTipText(Numbered("Cursor B D", n));
        view.LabelTrig[n].SetToolTipText(Numbered("Trigger cursor D", n));
        view.Text1[n].SetToolTipText(Numbered("Edit channel D", n) + " name");
    }
    // Analog and M boxes are numbered from 1 in their tool tips, so box 0 is announced as channel
    // 1, whereas the D rows above keep their index from 0.
    for (int k = 0; k < views::kTraceBoxes; ++k) {
        view.Text17[k].SetToolTipText(Numbered("Edit channel A", k + 1));
        view.Text18[k].SetToolTipText(Numbered("Edit channel M", k + 1));
    }
}

// Brings the window of a view just opened up to date and shows it.
void OpenView(int index, views::form1& view) {
    state::ProgramState& p = P();
    view.Combo2.SetListIndex(p.views.Zoom[static_cast<std::size_t>(index)]);
    // One more than the last row's index, so with RowCount 21 the bar runs to 22.
    view.VScroll1.SetMax(p.views.RowCount + 1);
    view.HScroll7.SetVisible(false);
    p.data.DataSlot[static_cast<std::size_t>(index)] = 0;
    p.acquisition.WinTick[static_cast<std::size_t>(index)] = 0;
    model::ApplyBufDepth();
    views::ArrangeTimingViews(index);
    model::SetPosVoltCaption(view.VScroll2.Value(), view.Label9);
    model::SetPosVoltCaption(view.VScroll3.Value(), view.Label10);
    model::ShowVbarReadouts();
    model::SetZoomFactor();
    model::SetTimeDivCaptions();
    views::RefreshCursorReadouts();
    view.Show();
}

std::string ViewCaption(int index) {
    return "Timing view " + tk::Str(index + 1);
}

} // namespace

// The external item leads to the edge submenu and changes nothing here; mnurising_Click makes that
// choice. Each of the two handlers clears the other's marks, so internal clock and edges are never
// left checked together by a click.
void DsoQ7::mnuInternal_Click(int index) {
    if (index == kExternalItem) {
        return;
    }
    mnuInternal[0].SetChecked(true);
    P().acquisition.ClockSrc = kClockInternal;
    mnurising.ForEach([](int, tk::MenuItem& item) { item.SetChecked(false); });
    model::ApplySampleRate();
    P().ui.SettingsChanged = 1;
}

void DsoQ7::mnurising_Click(int index) {
    mnurising.ForEach([](int, tk::MenuItem& item) { item.SetChecked(false); });
    mnurising[index].SetChecked(true);
    mnuInternal[0].SetChecked(false);
    // at() throws for an index outside the edge table instead of reading past its end.
    P().acquisition.ClockSrc = kEdgeClockSrc.at(static_cast<std::size_t>(index));
    P().ui.SettingsChanged = 1;
}

void DsoQ7::munTiming_Click(int index) {
    if (!munTiming.Exists(index)) {
        return;
    }
    state::ProgramState& p = P();
    tk::MenuItem& item = munTiming[index];
    {
        const model::BusyScope busy(model::BusyScope::LowerAtEnd);
        // The mark is inverted first because everything below reads Checked() as the new state.
        item.SetChecked(!item.Checked());
        // Every checked view is brought back to its normal window state, not just the clicked one,
        // since all of them take part in the tiling at the end.
        for (int i = 0; i <= LastView(); ++i) {
            views::form1* view = model::ViewWindow(i);
            if (view != nullptr && munTiming[i].Checked()) {
                view->SetWindowState(tk::WindowState::Normal);
                SetRowToolTips(*view);
            }
        }
        views::form1* view = model::ViewWindow(index);
        if (view != nullptr) {
            if (item.Checked()) {
                view->Show();
            } else {
                view->Hide();
            }
            view->SetCaption(ViewCaption(index));
            view->SetTag(std::to_string(index));
        }
        // WinIdx follows the click even when the click closed the view, so refreshscreen_Click
        // then clears the picture of that hidden view.
        p.views.WinIdx = index;
        if (view != nullptr && item.Checked()) {
            OpenView(index, *view);
        }
        views::RefreshAllViews();
    }
    // Marks are stored for all covered views, and captions and slots are refreshed for the checked
    // ones. Tiling comes last, when the set of open views is settled.
    for (int i = 0; i <= LastView(); ++i) {
        StoreTimingMenuState(i);
    }
    RenameTimingItems(false);
    windowTileHorizontal_Click();
}

// Keeps the mark as the text "True" or "False". An index without a menu item or outside the stored
// table is ignored, and the negative test must come before the cast to an unsigned size.
void DsoQ7::StoreTimingMenuState(int index) {
    auto& stored = P().views.TimingMenuState;
    if (munTiming.Exists(index) && index >= 0 && index < static_cast<int>(stored.size())) {
        stored[static_cast<std::size_t>(index)] = munTiming[index].Checked() ? "True" : "False";
    }
}

// The routing captions and data slots as start-up and the view items give them: each view its
// own slot while a routing item is checked, else slot 0 for all; `everyView` renames the items
// of closed views too.
void DsoQ7::RenameTimingItems(bool everyView) {
    // Either routing mark counts as Point here. The Auto captions and slots are assigned by
    // data2timingbyauto_Click itself.
    const Routing routing =
        data2timing.Checked() || data2timingbyauto.Checked() ? Routing::Point : Routing::None;
    for (int i = 0; i <= LastView(); ++i) {
        if (everyView || munTiming[i].Checked()) {
            munTiming[i].SetCaption(TimingItemCaption(i, routing, P().views.WinLast));
            P().data.DataSlot[static_cast<std::size_t>(i)] = RoutedSlot(i, routing);
        }
    }
}

// The two routing items exclude each other, but both may be off, which sends every view to slot 0.
// The marks have to be final before RenameTimingItems, which works out the routing from them.
void DsoQ7::data2timing_Click() {
    data2timing.SetChecked(!data2timing.Checked());
    if (data2timing.Checked()) {
        data2timingbyauto.SetChecked(false);
    }
    RenameTimingItems(true);
    views::SyncTriggerCursorToViews();
    views::RefreshAllViews();
}

void DsoQ7::data2timingbyauto_Click() {
    // Tested before the mark is inverted, so AutoSlot returns to 0 when automatic routing is being
    // switched off, not when it is switched on.
    if (data2timingbyauto.Checked()) {
        P().data.AutoSlot = 0;
    }
    data2timingbyauto.SetChecked(!data2timingbyauto.Checked());
    if (data2timingbyauto.Checked()) {
        data2timing.SetChecked(false);
        for (int i = 0; i <= LastView(); ++i) {
            munTiming[i].SetCaption(TimingItemCaption(i, Routing::Auto, P().views.WinLast));
            P().data.DataSlot[static_cast<std::size_t>(i)] = RoutedSlot(i, Routing::Auto);
        }
    } else {
        RenameTimingItems(true);
    }
    views::SyncTriggerCursorToViews();
    views::RefreshAllViews();
}

// The position in this array is the stored style: 0 for lines, 1 for dots, 2 for both. Choosing
// the current style again leaves it checked.
void DsoQ7::SetLineStyle(int style) {
    tk::MenuItem* items[kLineStyles] = {&timingline, &timingdot, &timinglinedot};
    for (int i = 0; i < kLineStyles; ++i) {
        items[i]->SetChecked(i == style);
    }
    P().views.LineStyle = static_cast<std::uint8_t>(style);
    views::RefreshAllViews();
}

void DsoQ7::timingline_Click() {
    SetLineStyle(0);
}
void DsoQ7::timingdot_Click() {
    SetLineStyle(1);
}
void DsoQ7::timinglinedot_Click() {
    SetLineStyle(2);
}

void DsoQ7::thickness_Click(int index) {
    // The new mark is worked out before the loop clears them all. Clicking the checked item
    // therefore leaves none checked, although item 2 still sets a width of 3.
    const bool now = !thickness[index].Checked();
    thickness.ForEach([](int, tk::MenuItem& item) { item.SetChecked(false); });
    thickness[index].SetChecked(now);
    // The width follows the clicked item even when the click unchecked it.
    model::ForEachOpenView(
        [index](int, views::form1& view) { view.Picture1.SetDrawWidth(index + 1); });
    views::RefreshAllViews();
}

// The check mark is all that changes here: nothing is copied to the program state and no redraw is
// asked for.
void DsoQ7::interpolatefilter_Click() {
    interpolatefilter.SetChecked(!interpolatefilter.Checked());
}

void DsoQ7::timingpersistence_Click() {
    timingpersistence.SetChecked(!timingpersistence.Checked());
    P().views.Persist = timingpersistence.Checked() ? kPersistOn : 0;
}

void DsoQ7::refreshscreen_Click() {
    // Erases the picture of the view last opened or closed from the menu, if its window exists;
    // the redraw that follows covers all views in any case.
    if (views::form1* view = model::ViewWindow(P().views.WinIdx)) {
        view->Picture1.Cls();
    }
    views::RefreshAllViews();
}

// At most one of the two layouts stays checked. Clicking the checked one clears both, and
// Parameter_window1 then hides the window.
void DsoQ7::Parameter_window_Click(int index) {
    tk::MenuItem& item = Parameter_window[index];
    item.SetChecked(!item.Checked());
    if (item.Checked()) {
        Parameter_window[index == kTallItem ? kWideItem : kTallItem].SetChecked(false);
    }
    Parameter_window1(index);
}

// SettingsChanged is left as it is: a change the user made before the window was shown is
// still published by the next capture.
void DsoQ7::Parameter_window1(int /*index*/) {
    setup::Form2& f = setup::Form2Window();
    const bool shown =
        Parameter_window[kTallItem].Checked() || Parameter_window[kWideItem].Checked();
    if (!shown) {
        f.Hide();
        return;
    }
    f.Show();
    model::ArrangeParameterWindow();
    files::ApplySetting();
    views::ShowPairColors();
    // Each program instance shifts the window by 30 pixels both ways so that they do not cover
    // each other: slot 2 places it at 200 + 60 = 260 and 420 + 60 = 480.
    const int slot = acquisition::InstanceBlock().InstanceSlot;
    views::ShowOnTop(f, static_cast<std::int16_t>(kParameterX + kParameterStep * slot),
                     static_cast<std::int16_t>(kParameterY + kParameterStep * slot), true);
    f.Label4.SetVisible(true);
    f.Combo2.SetVisible(true);
    // Both model limits are inclusive: codes 48, 49 and 50 name the entry "Board1", while 47 and
    // 51 get the other text. The entry is rewritten each time the window is shown, so it follows a
    // change of model.
    const int model = P().model.ModelCode;
    f.Combo14.SetList(
        kBoardItem, model >= kFirstBoardModel && model <= kLastBoardModel ? "Board1" : "LA-J816P");
}

} // namespace mainwindow
