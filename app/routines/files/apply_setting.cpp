/*
 * Copies the stored settings into the controls of the open views, the main window and Form2.
 * ApplySetting leads: the open views come first, then Form2's lists section by section, and last
 * the routines that derive colours, captions and readouts from the finished state. BusyFlag is
 * raised while values go in, so that handlers do not react to a half-filled window; since some
 * calls lower it, it is raised again between sections. Stored values that a bar or the model
 * cannot hold are corrected on the way, in the program state as well as on screen.
 */
#include "app/routines/files/apply_setting.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/busy_scope.h"
#include "app/model/memory_lists.h"
#include "app/model/state/program_state.h"
#include "app/model/zoom_steps.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/model/record_depth.h"
#include "app/routines/files/settings_windows.h"
#include "app/routines/model/time_div.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/form2.h"
#include "app/views/channel_rows.h"
#include "app/views/color_scheme.h"
#include "app/views/cursor_readouts.h"
#include "app/views/form1.h"

namespace files {

namespace {

using std::size_t;

// Topmost row a V bar may be given here, unless the bar's own range ends before it.
constexpr int kLowestVbarRow = 3;
constexpr std::uint8_t kLastAnalogTrigCh = 3;
constexpr int kTwoChannelSourceFallback = 0; // channels 2 and 3 on a two-channel model
// The logic entry follows the analog channels in the source list: entries 0 and 1 are analog on a
// two-channel model, 0 to 3 otherwise.
constexpr int kLogicSourceTwoChannel = 2;
constexpr int kLogicSourceOther = 4;
constexpr int kPairCount = 4;
constexpr int kProbeLists = 4;
constexpr int kDefaultRateItem = 9;

size_t At(int i) {
    return static_cast<size_t>(i);
}

// Keeps the stored selector inside the two Combo7 lists, so a stored value of 5 picks list 1
// instead of indexing past them.
int Combo7Index() {
    return std::clamp(state::Program().trigger.Combo7Sel, 0, 1);
}

void ShowView(int v, views::form1& view) {
    state::ProgramState& p = state::Program();
    auto& cursor = p.cursors.Cursor[At(v)];
    p.ui.BusyFlag = state::kBusy;
    // The order must match the cursor indices from kCursorA to kScreenStart, because the loops
    // below use one index for both arrays.
    tk::ScrollBar* bars[] = {&view.HScroll3, &view.HScroll5, &view.HScroll6, &view.HScroll1};
    for (int i = state::kCursorA; i <= state::kScreenStart; ++i) {
        // Only the upper end is checked. The lowered value goes back into the state, so the labels
        // further down show what the bar really holds.
        cursor[At(i)] = std::min(cursor[At(i)], bars[i]->Max());
    }
    view.HScroll7.SetVisible(false);
    view.HScroll6.SetVisible(true);
    // Read from view 0 whichever view is being filled, so Label8 shows the same trigger position
    // in each of them.
    const std::int32_t trigger = p.cursors.Cursor[0][state::kCursorT];
    view.Label8.SetCaption(std::to_string(trigger));
    view.HScroll6.SetValue(trigger);
    for (int i = state::kCursorA; i <= state::kScreenStart; ++i) {
        bars[i]->SetValue(cursor[At(i)]);
    }
    view.Label6.SetCaption(std::to_string(cursor[state::kCursorA]));
    view.Label7.SetCaption(std::to_string(cursor[state::kCursorB]));
    view.Label12.SetCaption(std::to_string(cursor[state::kScreenStart]));
    // The V rows stay inside their bars, so a stored row can never be refused.
    for (int i : {state::kBarV1, state::kBarV2}) {
        tk::ScrollBar& bar = i == state::kBarV1 ? view.VScroll2 : view.VScroll3;
        // A bar may run downwards, with Min above Max, so the ends are sorted first. With Min 400
        // and Max 0, a stored 500 becomes 400 and a stored 1 becomes 3; in a bar that ends at 2,
        // the bar wins over row 3.
        const int lo = std::min(bar.Min(), bar.Max());
        const int hi = std::max(bar.Min(), bar.Max());
        cursor[At(i)] = std::clamp(std::max(cursor[At(i)], kLowestVbarRow), lo, std::max(lo, hi));
        bar.SetValue(cursor[At(i)]);
    }
    view.Label9.SetCaption(std::to_string(cursor[state::kBarV1]));
    view.Label10.SetCaption(std::to_string(cursor[state::kBarV2]));
    view.VScroll1.SetValue(cursor[state::kFirstRowShown]);
    // The row bar's handler lowers the flag; the zoom and object lists below stay quiet, so
    // that the stored screen start is kept.
    p.ui.BusyFlag = state::kBusy;
    // Copied before the list is touched, and used again after the two routines below, so the list
    // ends on the stored zoom whatever they do to it.
    const std::uint8_t zoom = p.views.Zoom[At(v)];
    view.Combo2.SetListIndex(zoom);
    model::SetZoomFactor();
    model::ShowVbarReadouts();
    view.Combo2.SetListIndex(zoom);
    const auto px = static_cast<float>(model::kPixelsPerDiv / model::SaPerDivOf(zoom));
    // A quotient of 0 is stored as 1, so the pixel width of a sample is never 0 for code that
    // divides by it.
    p.views.PxPerSample[At(v)] = px == 0 ? 1.0F : px;
    view.Combo1.SetListIndex(p.views.object[At(v)]);
    views::LayoutChannelRows();
}

// Fills the controls of the channel pair being shown. Pair k covers channels 2k and 2k + 1, so
// pair 1 shows channels 2 and 3; a stored pair outside 0 to 3 is taken as the nearest valid one.
void ShowPair(setup::Form2& form2) {
    state::ProgramState& p = state::Program();
    const state::ChannelSettings& ch = p.channels;
    const int k = std::clamp(ch.ChPair, 0, kPairCount - 1);
    const size_t a = At(2 * k);
    const size_t b = At(2 * k + 1);
    // There is one volts/div list per probe setting. All are hidden first, then the one matching
    // each channel's P_attn is shown; a P_attn of 4 or more leaves that channel's lists hidden.
    for (int i = 0; i < kProbeLists; ++i) {
        form2.Combo10[i].SetVisible(false);
        form2.Combo16[i].SetVisible(false);
    }
    if (ch.P_attn[a] < kProbeLists) {
        form2.Combo10[ch.P_attn[a]].SetVisible(true);
    }
    if (ch.P_attn[b] < kProbeLists) {
        form2.Combo16[ch.P_attn[b]].SetVisible(true);
    }
    form2.Combo11.SetListIndex(ch.P_attn[a]);
    form2.Combo15.SetListIndex(ch.P_attn[b]);
    // The hidden lists get the same item as the visible one, so all four agree when another probe
    // setting brings a different list to the front.
    for (int i = 0; i < kProbeLists; ++i) {
        form2.Combo10[i].SetListIndex(ch.Div[a]);
        form2.Combo16[i].SetListIndex(ch.Div[b]);
    }
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    main.VScroll1.SetValue(ch.Div[a]);
    main.VScroll2.SetValue(ch.Div[b]);
    form2.Combo8.SetListIndex(ch.Cp_val[a]);
    form2.Combo13.SetListIndex(ch.Cp_val[b]);
    form2.VScroll1[0].SetValue(ch.VOffDex[a]);
    form2.VScroll1[1].SetValue(ch.VOffDex[b]);
}

// Does nothing unless the logic group trigger is chosen, and then overrides the source that
// ApplyAnalogTriggerSource may have set. It must therefore run after it.
void ShowLogicTrigger(setup::Form2& form2) {
    state::ProgramState& p = state::Program();
    if (p.trigger.TrigLogic != state::kTrigLogicGroup) {
        return;
    }
    const int source = p.model.AnalogCount == 2 ? kLogicSourceTwoChannel : kLogicSourceOther;
    form2.Combo7[Combo7Index()].SetListIndex(source);
    // Stored by hand, because the list is set while BusyFlag is raised. LevelPos below is likewise
    // taken straight from the threshold and not left to the bar.
    p.trigger.Trigsource = source;
    form2.VScroll2[0].SetValue(p.trigger.v_tshd[0]);
    p.trigger.LevelPos = p.trigger.v_tshd[0];
    int first = 0;
    model::ShowThresholdVolts(first);
}

// Starts from the analog layout, with VScroll6 and its label shown. Only a logic trigger on a
// model without exactly two analog channels swaps them for the first threshold bar; a two-channel
// model keeps VScroll6 even then.
void ShowTriggerRows(setup::Form2& form2) {
    const state::ProgramState& p = state::Program();
    form2.VScroll6.SetVisible(true);
    form2.Label21.SetVisible(true);
    for (int i = 0; i < 2; ++i) {
        form2.VScroll2[i].SetVisible(false);
        form2.Label1[i].SetVisible(false);
    }
    if (p.model.AnalogCount != 2 && p.trigger.TrigCh == state::kTrigChLogic) {
        form2.VScroll6.SetVisible(false);
        form2.Label21.SetVisible(false);
        form2.VScroll2[0].SetVisible(true);
        form2.Label1[0].SetVisible(true);
    }
}

} // namespace

std::string CurrentLevelLane0() {
    const state::TriggerProgram& t = state::Program().trigProgram;
    if (t.CurLevel < 0 || t.CurLevel >= state::kTrigWords) {
        return {};
    }
    const std::int32_t entry = t.trigseq[At(t.CurLevel)];
    // A level without a word (0) has no lane to show.
    if (entry < 1 || entry > state::kTrigWords) {
        return {};
    }
    // Sequence entries count words from 1 and each word takes kTrigLanes places, so entry 3 reads
    // place 2 * kTrigLanes, the first lane of the third word.
    return t.trigword[At((entry - 1) * state::kTrigLanes)];
}

void ApplyAnalogTriggerSource() {
    state::ProgramState& p = state::Program();
    state::TriggerSetup& trig = p.trigger;
    if (trig.TrigCh > kLastAnalogTrigCh) {
        return;
    }
    // Combo7Sel 0 stands for the two-channel list, which has no analog entries 2 and 3.
    if (trig.Combo7Sel == 0 && trig.TrigCh >= 2) {
        trig.TrigCh = kTwoChannelSourceFallback;
    }
    // Shows the stored source without applying it; the flag is given back as it was.
    const model::BusyScope busy(model::BusyScope::Restore);
    setup::Form2Window().Combo7[Combo7Index()].SetListIndex(trig.TrigCh);
    trig.Trigsource = trig.TrigCh;
}

void ApplySetting() {
    state::ProgramState& p = state::Program();
    mainwindow::MainWindow().mnuAutoSaveSetting.SetChecked(p.files.AutoSavesetting != 0);
    model::ForEachOpenView([](int v, views::form1& view) { ShowView(v, view); });

    setup::Form2& form2 = setup::Form2Window();
    p.ui.BusyFlag = state::kBusy;
    model::FillMemoryList();
    form2.Combo2.SetListIndex(p.acquisition.onechannel);
    form2.Combo9.SetListIndex(p.model.Mode32ch);
    // Raised again so that the rate list is set quietly, whatever state the calls above left the
    // flag in.
    p.ui.BusyFlag = state::kBusy;
    // The one-channel mode keeps its own rate, so the list shows Rate1ch or Rate depending on
    // onechannel.
    form2.Combo1[0].SetListIndex(p.acquisition.onechannel != 0 ? p.timebase.Rate1ch
                                                               : p.timebase.Rate);
    ApplyAnalogTriggerSource();
    ShowPair(form2);
    views::ApplyColorScheme();
    p.ui.BusyFlag = state::kBusy;
    ShowLogicTrigger(form2);
    form2.Combo14.SetListIndex(p.trigger.trigboardsource);
    form2.Combo2.SetListIndex(p.acquisition.onechannel);
    form2.Combo4.SetListIndex(p.acquisition.Capture);
    // The list's handler does not run while the flag is raised: the views' status line takes
    // the mode it shows from here, so that both name the mode the next capture runs in.
    setup::SetTrigModeText();
    form2.Combo5.SetListIndex(
        p.channels.TrigSlop[std::min<size_t>(p.trigger.TrigCh, state::kChannelCodes - 1)]);
    // The list starts at the first depth code, so that code selects item 0.
    form2.Combo3[0].SetListIndex(p.acquisition.Depth - model::kFirstDepthCode);
    ShowTriggerRows(form2);
    form2.Text1.SetText(CurrentLevelLane0());

    // Everything is in place now, so the routines below work from complete settings and with
    // handlers active.
    p.ui.BusyFlag = 0;
    setup::ApplyTrigSourceColor();
    model::ShowPairPositions();
    model::SetTimeDivCaptions();
    views::RefreshCursorReadouts();
    views::SetParameterCaptions();
    views::RefreshAllViews();
    // A rate that matches no item leaves the list without a selection. Item 9 is then chosen with
    // the flag down, unlike the settings above.
    if (form2.Combo1[0].ListIndex() < 0) {
        form2.Combo1[0].SetListIndex(kDefaultRateItem);
    }
}

} // namespace files
