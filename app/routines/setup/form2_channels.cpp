// The channel half of the Parameters window: the pair page, probes, volts/div, coupling and
// positions of the two channels shown, and the strip's entries into it.

#include <cstdint>
#include <initializer_list>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/busy_scope.h"
#include "app/model/channel_scale.h"
#include "app/model/state/program_state.h"
#include "app/model/vdiv_ladder.h"
#include "app/routines/files/apply_setting.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/model/trigger_source.h"
#include "app/setup/busy_flag.h"
#include "app/setup/channel_rules.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"
#include "app/views/pair_colors.h"

namespace setup {

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kLastAnalogSource = 3;    // sources 0..3 are items 0..3 of either list
constexpr int kLogicItemTwoChannel = 2; // "Logic1" in Combo7(0)
constexpr int kLogicItemOther = 4;      // "Logic" in Combo7(1)

bool InDivRange(int index) {
    return index >= 0 && index <= model::kLastDivIndex;
}

bool AllSelected(const tk::ControlArray<tk::ComboBox>& lists) {
    bool all = true;
    lists.ForEach([&](int, const tk::ComboBox& list) { all = all && list.ListIndex() >= 0; });
    return all;
}

void SelectEach(const tk::ControlArray<tk::ComboBox>& lists, int index) {
    lists.ForEach([&](int, tk::ComboBox& list) { list.SetListIndex(index); });
}

// Lists without a selection get item 0 for the eye only: their handlers would store item 0 as
// the channel's probe or volts/div in place of the value the record holds.
void ShowFirstWhereUnselected(std::initializer_list<tk::ComboBox*> lists) {
    const model::BusyScope busy(model::BusyScope::Restore);
    for (tk::ComboBox* list : lists) {
        if (list->ListIndex() < 0) {
            list->SetListIndex(0);
        }
    }
}

void ShowFirstWhereUnselected(const tk::ControlArray<tk::ComboBox>& lists) {
    const model::BusyScope busy(model::BusyScope::Restore);
    lists.ForEach([](int, tk::ComboBox& list) {
        if (list.ListIndex() < 0) {
            list.SetListIndex(0);
        }
    });
}

// The list of the chosen probe among a side's four volts/div lists, when the probe list has a
// selection.
tk::ComboBox* ProbeList(const tk::ControlArray<tk::ComboBox>& lists, const tk::ComboBox& probe) {
    return lists.Exists(probe.ListIndex()) ? &lists[probe.ListIndex()] : nullptr;
}

void SetChannelScales() {
    for (std::int16_t ch = 0; ch < state::kAnalogChannels; ++ch) {
        std::int16_t code = ch;
        model::SetChannelScale(code);
    }
}

void SetStripBar(tk::ScrollBar& bar, const tk::ComboBox* list) {
    if (list != nullptr && list->ListIndex() >= 0) {
        bar.SetValue(list->ListIndex());
    }
}

// The common steps of setdisdiv and setdisdiv1 once the index is known to be on the list.
void SetPairDiv(int channel, int index, const tk::ControlArray<tk::ComboBox>& lists) {
    state::ProgramState& p = state::Program();
    p.ui.SettingsChanged = 1;
    p.channels.Div[static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(index);
    SelectEach(lists, index);
    RefreshScaleCodes(p.channels);
    model::RefreshPosAndTrigReadouts();
    model::ShowPairPositions();
    model::ShowVbarReadouts();
}

} // namespace

void Form2::WireChannelHandlers() {
    HScroll1.Change = [this] { HScroll1_Change(); };
    Combo10.ForEach([this](int, tk::ComboBox& list) { list.Click = [this] { Combo10_Click(); }; });
    Combo16.ForEach([this](int, tk::ComboBox& list) { list.Click = [this] { Combo16_Click(); }; });
    Combo11.Click = [this] { Combo11_Click(); };
    Combo15.Click = [this] { Combo15_Click(); };
    Combo8.Click = [this] { Combo8_Click(); };
    Combo13.Click = [this] { Combo13_Click(); };
    VScroll1.Wire(&tk::ScrollBar::Change, [this](int i) { VScroll1_Change(i); });
}

// The strip's handler raises the busy flag around this call, so the list changes here run no
// list handler. An index off the volts/div list, or a pair page that names no channel, is refused.
void Form2::setdisdiv(int index) {
    state::ChannelSettings& ch = state::Program().channels;
    const auto channel = PairChannel(ch.ChPair, kLeft);
    if (!channel || !InDivRange(index)) {
        return;
    }
    ch.SelChan = *channel;
    SetPairDiv(*channel, index, Combo10);
}

void Form2::setdisdiv1(int index) {
    const auto channel = PairChannel(state::Program().channels.ChPair, kRight);
    if (!channel || !InDivRange(index)) {
        return;
    }
    const model::BusyScope busy(model::BusyScope::Restore);
    SetPairDiv(*channel, index, Combo16);
}

void Form2::HScroll1_Change() {
    state::Program().channels.ChPair = HScroll1.Value();
    if (Busy()) {
        return;
    }
    ShowChannelPairNames();
    views::ShowPairColors();
    files::ApplySetting();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    SetStripBar(main.VScroll2, ProbeList(Combo16, Combo15));
    SetStripBar(main.VScroll1, ProbeList(Combo10, Combo11));
    model::ShowVbarReadouts();
}

// See Combo16_Click for when ChanScale is refreshed.
void Form2::Combo10_Click() {
    if (Busy() || !AllSelected(Combo10)) {
        return;
    }
    ApplyVdivChoice(ProbeList(Combo10, Combo11), mainwindow::MainWindow().VScroll1, kLeft);
}

// The volts/div lists refresh ChanScale after the new scale codes, so that a scale never lags a
// step behind when the strip's bar already held the index; the right list refreshes it too, so
// that the right channel's scale follows its own volts/div.
void Form2::Combo16_Click() {
    if (Busy()) {
        return;
    }
    ShowFirstWhereUnselected(Combo10);
    ShowFirstWhereUnselected(Combo16);
    ApplyVdivChoice(ProbeList(Combo16, Combo15), mainwindow::MainWindow().VScroll2, kRight);
}

void Form2::ApplyVdivChoice(const tk::ComboBox* list, tk::ScrollBar& strip, int side) {
    if (list == nullptr) {
        return;
    }
    const int index = list->ListIndex();
    strip.SetValue(index);
    if (side == kLeft) {
        setdisdiv(index);
    } else {
        setdisdiv1(index);
    }
    SetChannelScales();
    views::RefreshAllViews();
}

void Form2::ApplyProbe(tk::ControlArray<tk::ComboBox>& lists, int side, int probe) {
    state::ProgramState& p = state::Program();
    p.acquisition.ProbeChanged = 1;
    lists.ForEach([](int, tk::ComboBox& list) { list.SetVisible(false); });
    lists[probe].SetVisible(true);
    if (side == kRight) {
        ShowFirstWhereUnselected({&Combo11, &Combo15});
    }
    if (const auto channel = PairChannel(p.channels.ChPair, side)) {
        p.channels.P_attn[static_cast<std::size_t>(*channel)] = static_cast<std::uint8_t>(probe);
    }
    RefreshScaleCodes(p.channels);
    SetChannelScales();
    model::RefreshForm2Readouts();
    model::ShowVbarReadouts();
}

void Form2::Combo11_Click() {
    if (Busy() || !Combo10.Exists(Combo11.ListIndex())) {
        return;
    }
    ApplyProbe(Combo10, kLeft, Combo11.ListIndex());
}

void Form2::Combo15_Click() {
    if (Busy() || !Combo16.Exists(Combo15.ListIndex())) {
        return;
    }
    ApplyProbe(Combo16, kRight, Combo15.ListIndex());
}

namespace {

// Coupling of a side of the pair; no redraw, the next capture takes it.
void ApplyCoupling(int side, int item) {
    state::ProgramState& p = state::Program();
    const auto channel = PairChannel(p.channels.ChPair, side);
    if (!channel || item < 0) {
        return;
    }
    p.channels.SelChan = *channel;
    p.channels.Cp_val[static_cast<std::size_t>(*channel)] = static_cast<std::uint8_t>(item);
    p.ui.SettingsChanged = 1;
}

} // namespace

void Form2::Combo8_Click() {
    if (!Busy()) {
        ApplyCoupling(kLeft, Combo8.ListIndex());
    }
}

void Form2::Combo13_Click() {
    if (!Busy()) {
        ApplyCoupling(kRight, Combo13.ListIndex());
    }
}

// The strip's twin bar makes the same call when its value differs; with the value already
// stored the second call shifts nothing.
void Form2::VScroll1_Change(int Index) {
    if (Busy()) {
        return;
    }
    int value = VScroll1[Index].Value();
    mainwindow::MainWindow().VScroll3[Index].SetValue(value);
    int side = Index;
    model::ApplyChannelOffset(value, side);
}

void ShowChannelPairNames() {
    state::ProgramState& p = state::Program();
    Form2& f = Form2Window();
    ShowFirstWhereUnselected({&f.Combo11, &f.Combo15});
    if (const auto left = PairChannel(p.channels.ChPair, kLeft)) {
        if (const views::form1* view = model::ViewWindow(p.views.WinIdx)) {
            for (int side = kLeft; side <= kRight; ++side) {
                if (view->Text17.Exists(*left + side)) {
                    f.Label3[side].SetCaption(view->Text17[*left + side].Text());
                }
            }
        }
    }
    state::TriggerSetup& t = p.trigger;
    const int sel = t.Combo7Sel == 0 ? 0 : 1;
    if (t.TrigCh <= kLastAnalogSource) {
        f.Combo7[sel].SetListIndex(t.TrigCh);
        t.Trigsource = t.TrigCh;
    }
    if (t.TrigLogic == state::kTrigLogicGroup) {
        const int item = sel == 0 ? kLogicItemTwoChannel : kLogicItemOther;
        f.Combo7[sel].SetListIndex(item);
        t.Trigsource = item;
    }
    if (t.TrigCh < p.channels.TrigSlop.size()) {
        f.Combo5.SetListIndex(p.channels.TrigSlop[t.TrigCh]);
    }
}

} // namespace setup
