/*
 * Arranges the Parameters window and fits the main menus, function window, trigger window and
 * timing views to the current instrument model. Controls are placed first, judged partly by the
 * channel count left from the previous arrangement. Then hidden controls are shown again and the
 * model table's row hides what the model does not use. Applying that row replaces AnalogCount, so
 * the trigger source, view sizes and source lists that follow work from the new count. Several
 * steps read positions or state set by earlier ones, so their order must hold.
 */
#include "app/routines/setup/arrange_parameters.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/arrangement_table.h"
#include "app/model/busy_scope.h"
#include "app/model/model_table.h"
#include "app/model/state/program_state.h"
#include "app/routines/model/time_base.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/tools/frm_function.h"
#include "app/views/form1.h"

namespace model {

namespace {

constexpr int kTallItem = 0; // Parameter_window(0) "&Tall Parameters window"
constexpr double kTallWidth = 2700, kTallHeight = 5000; // twips
constexpr double kWideWidth = 7400, kWideHeight = 2600; // twips
constexpr int kLastLoadItem = 11;    // mnuLoaddata(0..11) are shown by the arrangement
constexpr int kNameBoxesHidden = 37; // view 0 Text1(0..37) hidden before the rows are shown
constexpr int kLastTrackBox = 69;    // view 0 has Text1(0..69)
constexpr int kTrackBoxPitch = 20;

// Timing-view heights (twips) and trace-area heights (pixels).
constexpr double kStateViewHeight = 11500;
constexpr double kEightChannelViewHeight = 4000;
constexpr double kViewHeight = 8000;
constexpr double kTraceAreaBase = 460;
constexpr double kTraceAreaStateView = 200;
constexpr double kTraceAreaPerTrack = 10;

constexpr std::array<const char*, 4> kAnalogItems{"A1", "A2", "A3", "A4"};
constexpr std::array<const char*, 4> kSecondBoardItems{"B1A1", "B1A2", "B1A3", "B1A4"};
constexpr const char* kLogicItem = "Logic";
constexpr int kTwoChannelLogicItem = 2;            // "Logic1" in Combo7(0)
constexpr int kLogicItemOther = 4;                 // "Logic" in Combo7(1)
constexpr std::uint8_t kFirstBoardNamedModel = 48; // 48..50 name the second board "B1A.."
constexpr std::uint8_t kLastBoardNamedModel = 50;

using Controls = std::initializer_list<tk::Control*>;

// Uses the control's current left edge, so the control must already have been placed in this pass;
// otherwise its neighbour lands beside the old position.
double RightOf(const tk::Control& c, double plus) {
    return c.Left() + c.Width() + plus;
}

void Place(tk::Control& c, double top, double left) {
    c.SetTop(top);
    c.SetLeft(left);
}

bool TallForm() {
    return mainwindow::MainWindow().Parameter_window[kTallItem].Checked();
}

bool StateView() {
    return mainwindow::MainWindow().munsTATEview.Checked();
}

// Runs before PlaceTall or PlaceWide, which read the left edges of Label9 and Combo15 set here.
void PlaceCommon(setup::Form2& f) {
    Place(f.HScroll1, 0, 0);
    Place(f.Label29, 20, 0);
    Place(f.Label13, 40, 0);
    Place(f.Label15, 60, 0);
    Place(f.Label14, 80, 0);
    Place(f.Label3[0], 0, 55);
    Place(f.Label3[1], 0, 150);
    Place(f.Combo11, 20, 55);
    Place(f.Combo15, 20, RightOf(f.Combo11, 10));
    // The four volts/div lists of a side, one per probe choice, share one spot because a single
    // one is meant to show. Each Combo16 list is offset from the Combo10 list of the same index,
    // so differing widths do not overlap.
    for (int i = 0; i < 4; ++i) {
        Place(f.Combo10[i], 40, 55);
        Place(f.Combo16[i], 40, RightOf(f.Combo10[i], 10));
    }
    Place(f.Combo8, 60, 55);
    Place(f.Combo13, 60, RightOf(f.Combo8, 10));
    Place(f.Label9, 82, 55);
    // Provisional position: the tall form moves Combo2 to row 105 and the wide form to row 120.
    Place(f.Combo2, 122, 55);
    Place(f.VScroll1[0], 80, RightOf(f.Label9, 0));
    Place(f.Label17, 82, RightOf(f.VScroll1[0], 10));
    Place(f.VScroll1[1], 80, RightOf(f.Label17, 0));
}

// Alternatives are stacked on one another: both source lists share a row, and the level label and
// bar share the next row with the two threshold labels and bars. With top 160, as in the tall
// form, the rows fall at 160, 182, 200, 220 and 240.
void PlaceTriggerRows(setup::Form2& f, double top, double left) {
    Place(f.Combo7[0], top, left);
    Place(f.Combo7[1], top, left);
    for (tk::Control* c : Controls{&f.Label21, &f.Label1[0], &f.Label1[1]}) {
        Place(*c, top + 22, left);
    }
    // All three bars align to Label21's right edge, so a threshold bar does not move with the
    // width of its own label.
    const double barLeft = RightOf(f.Label21, 0);
    for (tk::Control* c : Controls{&f.VScroll6, &f.VScroll2[0], &f.VScroll2[1]}) {
        Place(*c, top + 22, barLeft);
    }
    Place(f.Combo5, top + 40, left);
    Place(f.Text1, top + 60, left);
    Place(f.Text2, top + 60, RightOf(f.Text1, 5));
    Place(f.Combo4, top + 80, left);
}

void PlaceTall(setup::Form2& f) {
    f.SetWidth(kTallWidth);
    f.SetHeight(kTallHeight);
    Place(f.Label4, 105, 0);
    Place(f.Label7, 126, 0);
    Place(f.Combo2, 105, f.Label9.Left());
    Place(f.Combo9, 126, f.Label9.Left());
    Place(f.Label19, 160, 160);
    Place(f.Combo14, 160, RightOf(f.Label19, 4));
    // The five row captions step by 20 from 160 to 240, matching the rows PlaceTriggerRows lays
    // out from the same top.
    tk::Label* rows[] = {&f.Label31, &f.Label32, &f.Label33, &f.Label34, &f.Label35};
    for (int i = 0; i < 5; ++i) {
        Place(*rows[i], 160 + 20 * i, 0);
    }
    Place(f.Label2, 280, 0);
    Place(f.Label5, 300, 0);
    PlaceTriggerRows(f, 160, 55);
    Place(f.Combo3[0], 280, 55);
    Place(f.Combo1[0], 300, 55);
    Place(f.Command1, 340, 55);
}

void PlaceWide(setup::Form2& f, std::uint8_t previousAnalogCount, bool expansion) {
    f.SetWidth(kWideWidth);
    f.SetHeight(kWideHeight);
    // The trigger column starts lower when the trigger-board row above it is in use, judged by
    // the channel count of the previous arrangement.
    const double t = (previousAnalogCount == 8 || expansion) ? 20 : 0;
    // The second column starts 15 past Combo15, whose position PlaceCommon derives from the width
    // of Combo11.
    const double c2 = RightOf(f.Combo15, 15);
    Place(f.Label19, t, c2);
    Place(f.Combo14, 20, RightOf(f.Label19, 8));
    tk::Label* rows[] = {&f.Label31, &f.Label32, &f.Label33, &f.Label34, &f.Label35};
    for (int i = 0; i < 5; ++i) {
        Place(*rows[i], t + 20 + 20 * i, c2);
    }
    Place(f.Label4, 120, 0);
    Place(f.Label7, 140, 0);
    Place(f.Combo2, 120, f.Label9.Left());
    Place(f.Combo9, 140, f.Label9.Left());
    PlaceTriggerRows(f, t + 20, c2 + 50);
    // Read after PlaceTriggerRows, since that call sets Combo4's left edge; taken earlier, the
    // third column would follow the previous layout.
    const double c3 = RightOf(f.Combo4, 0);
    Place(f.Combo3[0], 20, c3 + 75);
    Place(f.Combo1[0], 40, c3 + 75);
    Place(f.Command1, 80, c3 + 75);
    Place(f.Label2, 20, c3 + 15);
    Place(f.Label5, 40, c3 + 15);
}

// The channel-name boxes of view 0, placed and shown for the tracks in use.
void PlaceNameBoxes(views::form1& view, int rowCount, std::uint8_t previousAnalogCount) {
    // The loops below include this index, so a row count of 20 covers boxes 0 to 20, and a count
    // of 100 is cut to 69 to stay inside the control array.
    const int last = std::min(rowCount, kLastTrackBox);
    const double top = view.Picture1.Top() + state::Program().views.RowTop;
    for (int i = 0; i <= last; ++i) {
        view.Text1[i].SetTop(top + kTrackBoxPitch * i);
    }
    // Hiding comes before showing, so boxes past the new last row drop out: with last at 10, boxes
    // 11 to 37 end hidden.
    for (int i = 0; i <= kNameBoxesHidden; ++i) {
        view.Text1[i].SetVisible(false);
    }
    for (int i = 0; i <= last; ++i) {
        view.Text1[i].SetVisible(true);
    }
    // Overrides the showing above. The count tested is that of the previous arrangement, because
    // the model row has not been applied yet.
    if (previousAnalogCount == 8) {
        for (int i = 0; i <= kLastTrackBox; ++i) {
            view.Text1[i].SetVisible(false);
            view.LabelV1[i].SetVisible(false);
            view.LabelV2[i].SetVisible(false);
            view.LabelTrig[i].SetVisible(false);
        }
    }
}

// Everything the model table may hide.
void ShowAll(setup::Form2& f, views::form1* view0) {
    // Must run before ApplyModelRow, which for many of these controls can only hide; without this
    // step they would stay hidden after a change to a model that uses them. View 0 may not be
    // open, hence the null test.
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    if (view0 != nullptr) {
        for (int i = 0; i < 4; ++i) {
            view0->Text18[i].SetVisible(true);
            view0->Check2[i].SetVisible(true);
        }
        for (int i = 0; i < views::kTraceBoxes; ++i) {
            view0->Check1[i].SetVisible(true);
            view0->Text17[i].SetVisible(true);
        }
    }
    for (int i = 0; i <= kLastLoadItem; ++i) {
        main.mnuLoaddata[i].SetVisible(true);
    }
    f.Combo7[1].SetVisible(true);
    f.Combo7[0].SetVisible(true);
    f.Label1[1].SetVisible(true);
    f.HScroll1.SetVisible(true);
    // Default that stands when the model code has no table row, since ApplyModelRow then returns
    // without choosing a list.
    state::Program().trigger.Combo7Sel = 1;
    tools::frmFunction& math = tools::FunctionWindow();
    math.cmbSource[1].SetVisible(true);
    math.cmbSource[2].SetVisible(true);
    math.cmbSource[4].SetVisible(false);
    math.cmbSource[5].SetVisible(false);
}

// The model table's row of the model code; a code outside the table changes nothing.
void ApplyModelRow(setup::Form2& f, views::form1* view0) {
    state::ProgramState& p = state::Program();
    const ModelRow* row = FindModelRow(p.model.ModelCode);
    if (row == nullptr) {
        return;
    }
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    // From here on AnalogCount describes the new model; code that needs the old count must have
    // copied it before this call.
    p.model.AnalogCount = row->analogCount;
    f.Label4.SetCaption(std::string(row->channelModeText));
    main.SetCaption(
        std::string(ModelCaption(*row, p.driver.DsoState[dsow3::state::kTriggerLevelCount])));
    main.mnuCountRes[1].SetCaption(std::string(row->countRes1));
    main.mnuCountRes[2].SetCaption(std::string(row->countRes2));

    const ArrangementRow& a = ArrangementOf(row->arrangement);
    main.VScroll7.SetMax(a.sourceScrollMax);
    // ShowAll has already made the pair bar visible, so the shown case needs just its range.
    if (a.pairPageShown) {
        f.HScroll1.SetMax(a.pairPageMax);
    } else {
        f.HScroll1.SetVisible(false);
    }
    p.trigger.Combo7Sel = a.combo7Sel;
    // Hides the list that is not in use: a selection of 0 hides Combo7(1), any other value hides
    // Combo7(0).
    f.Combo7[a.combo7Sel == 0 ? 1 : 0].SetVisible(false);
    if (a.hideTriggerWord2) {
        f.Text2.SetVisible(false);
    }
    if (a.hideThreshold2) {
        f.Label1[1].SetVisible(false);
    }
    tools::frmFunction& math = tools::FunctionWindow();
    math.cmbSource[1].SetVisible(a.twoChannelMath);
    math.cmbSource[2].SetVisible(a.twoChannelMath);
    math.cmbSource[4].SetVisible(!a.twoChannelMath);
    math.cmbSource[5].SetVisible(!a.twoChannelMath);
    if (view0 != nullptr) {
        // The table gives the first index to hide: 2 keeps boxes 0 and 1 and hides the rest, while
        // a value of kTraceBoxes or more hides none.
        for (int i = a.firstHiddenAnalogBox; i < views::kTraceBoxes; ++i) {
            view0->Text17[i].SetVisible(false);
            view0->Check1[i].SetVisible(false);
        }
        for (int i = a.firstHiddenMathBox; i < views::kTraceBoxes; ++i) {
            view0->Text18[i].SetVisible(false);
            view0->Check2[i].SetVisible(false);
        }
    }
    for (int i = a.firstHiddenLoadItem; i <= kLastLoadItem; ++i) {
        main.mnuLoaddata[i].SetVisible(false);
    }
}

// The trigger source shown in the source list in use, with the flag up: showing the stored
// source applies nothing.
void SelectTriggerSource(setup::Form2& f) {
    state::ProgramState& p = state::Program();
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    state::TriggerSetup& t = p.trigger;
    const int analog = p.model.AnalogCount;
    // Analog sources use their channel number as item index and as Trigsource: on a four-channel
    // model, TrigCh 2 selects item 2 and stores 2. A TrigCh at or above the channel count falls
    // through to the logic item.
    if (t.TrigCh < analog) {
        // Both threshold labels go for an analog source, even where the model row left the second
        // one visible.
        f.Label1[0].SetVisible(false);
        f.Label1[1].SetVisible(false);
        f.Combo7[t.Combo7Sel == 0 ? 0 : 1].SetListIndex(t.TrigCh);
        t.Trigsource = t.TrigCh;
        return;
    }
    // The logic item of the list in use; models 44 and 45 count two channels but use the
    // four-channel list.
    if (t.Combo7Sel == 0) {
        f.Combo7[0].SetListIndex(kTwoChannelLogicItem);
    } else {
        f.Combo7[1].SetListIndex(kLogicItemOther);
    }
    // Follows the channel count rather than the list in use, so a two-channel model on the
    // four-channel list selects item 4 but stores 2.
    t.Trigsource = analog == 2 ? 2 : 4;
}

// View heights and trace areas.
void SizeViews() {
    const state::ProgramState& p = state::Program();
    const bool stateView = StateView();
    ForEachOpenView([&](int, views::form1& view) {
        // Minimised and maximised windows keep their height and their scroll bar's visibility.
        if (view.GetWindowState() != tk::WindowState::Normal) {
            return;
        }
        // The state view takes precedence: with it checked, an eight-channel model still gets the
        // state height and keeps the row scroll bar.
        const bool eightChannels = !stateView && p.model.AnalogCount == 8;
        view.SetHeight(stateView       ? kStateViewHeight
                       : eightChannels ? kEightChannelViewHeight
                                       : kViewHeight);
        // The row scroll bar comes back when a later arrangement shows channel rows again.
        view.VScroll1.SetVisible(!eightChannels);
    });
    // Unlike the pass above, this one does not skip windows by state. With 20 rows the trace area
    // is 460 + 200 = 660 pixels, or 860 in the state view.
    ForEachOpenView([&](int, views::form1& view) {
        view.Picture1.SetHeight(kTraceAreaBase + (stateView ? kTraceAreaStateView : 0) +
                                kTraceAreaPerTrack * p.views.RowCount);
    });
}

// The trigger window's source list, refilled and selected with the flag up.
void FillTriggerWindowSources() {
    state::ProgramState& p = state::Program();
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    const int analog = p.model.AnalogCount;
    tk::ComboBox& list = setup::TrigWindow().Combo3;
    // A current word outside the table (from a settings file) has no source to show or change.
    const int word = p.trigProgram.CurWord;
    const bool wordInRange = word >= 0 && word < state::kTrigTableLen;
    std::int32_t noWord = -1;
    // A reference, so the remapping below is stored in the word table itself. For an out-of-range
    // word it binds to the local -1, which keeps the table untouched and selects no item.
    std::int32_t& source =
        wordInRange ? p.trigProgram.WordSrc[static_cast<std::size_t>(word)] : noWord;
    list.Clear();
    list.AddItem(kAnalogItems[0]);
    list.AddItem(kAnalogItems[1]);
    if (analog == 2) {
        // The logic source is item 2 in the two-channel list but item 4 in the four-channel one,
        // so a stored 4 would point past the three items here.
        if (source == 4) {
            source = 2;
        }
        list.AddItem(kLogicItem);
    } else {
        list.AddItem(kAnalogItems[2]);
        list.AddItem(kAnalogItems[3]);
        if (analog == 4 && p.model.laJ313mode != 1) {
            list.AddItem(kLogicItem);
        }
    }
    // Renames the items in place, leaving their indexes and so the stored source numbers
    // unchanged. An eight-channel list has no logic item, so these four names cover it entirely.
    if (analog == 8 && p.trigger.trigboardsource == 1) {
        for (int i = 0; i < 4; ++i) {
            list.SetList(i, kSecondBoardItems[static_cast<std::size_t>(i)]);
        }
    }
    // A source without an item in this list (the logic word with the expansion) selects none.
    list.SetListIndex(source);
}

// The four- and eight-channel source list.
void FillSourceList(setup::Form2& f) {
    const state::ProgramState& p = state::Program();
    const int analog = p.model.AnalogCount;
    tk::ComboBox& list = f.Combo7[1];
    list.Clear();
    for (const char* item : kAnalogItems) {
        list.AddItem(item);
    }
    if (analog == 4 && p.model.laJ313mode != 1) {
        list.AddItem(kLogicItem);
    }
    // These models end with exactly four items: clearing the list also drops a logic item added
    // just above. The second board's names need both eight channels and that board chosen as
    // trigger source.
    if (p.model.ModelCode >= kFirstBoardNamedModel && p.model.ModelCode <= kLastBoardNamedModel) {
        list.Clear();
        const bool secondBoard = analog == 8 && p.trigger.trigboardsource == 1;
        for (int i = 0; i < 4; ++i) {
            list.AddItem(secondBoard ? kSecondBoardItems[static_cast<std::size_t>(i)]
                                     : kAnalogItems[static_cast<std::size_t>(i)]);
        }
    }
}

} // namespace

void ArrangeParameterWindow() {
    state::ProgramState& p = state::Program();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    setup::Form2& f = setup::Form2Window();
    views::form1* view0 = ViewWindow(0);
    // Copied before ApplyModelRow overwrites the count; the wide layout and the name boxes still
    // depend on the old value.
    const std::uint8_t previousAnalogCount = p.model.AnalogCount;
    const bool expansion = p.model.laJ313mode == 1;
    const bool small = IsSmallModel(p.model.ModelCode);

    FillRateList();
    f.SetWindowState(tk::WindowState::Normal);
    // A small model has no second pair page, so a page of 1 left by a larger model returns to 0.
    // ChPair is set directly as well, so it is right whether or not moving the bar runs its
    // handler.
    if (small && f.HScroll1.Value() == 1) {
        p.channels.ChPair = 0;
        f.HScroll1.SetValue(0);
    }
    PlaceCommon(f);
    if (TallForm()) {
        PlaceTall(f);
    } else {
        PlaceWide(f, previousAnalogCount, expansion);
    }
    p.views.WinIdx = 0;
    main.mnuCount[2].SetVisible(!small);
    main.mnuCount[3].SetVisible(!small);
    if (view0 != nullptr && main.munTiming[0].Checked()) {
        PlaceNameBoxes(*view0, p.views.RowCount, previousAnalogCount);
    }
    ShowAll(f, view0);
    // Drops the flag even if the caller held it raised; it is not given back at the end.
    p.ui.BusyFlag = 0;
    main.mnuSearch.SetCaption(expansion ? "Search D31-D0 data" : "Search D7-D0 data");
    f.Label7.SetVisible(expansion);
    f.Combo9.SetVisible(expansion);
    ApplyModelRow(f, view0);
    SelectTriggerSource(f);
    SizeViews();
    const int analog = p.model.AnalogCount;
    // Shown again whenever the model allows them, so that a rearrangement after a model change
    // brings back what an earlier arrangement hid.
    main.mnuSaveTxtCh[2].SetVisible(analog != 2);
    main.mnuSaveTxtCh[3].SetVisible(analog != 2);
    // Tests for any nonzero mode, whereas the search caption, Label7 and Combo9 above require
    // exactly 1.
    for (int i = 5; i <= 7; ++i) {
        main.mnuSaveTxtCh[i].SetVisible(p.model.laJ313mode != 0);
    }
    FillTriggerWindowSources();
    const bool boardChoice = analog == 8 || p.model.laJ313mode != 0;
    f.Label19.SetVisible(boardChoice);
    f.Combo14.SetVisible(boardChoice);
    main.mnuSearch.SetVisible(analog != 8);
    FillSourceList(f);
}

} // namespace model
