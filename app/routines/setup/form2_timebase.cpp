// The time-base half of the Parameters window: sample rate, record depth, and the one-channel and
// 32-channel modes.

#include "app/logic/la_groups.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/record_depth.h"
#include "app/routines/model/time_base.h"
#include "app/routines/model/time_div.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/routines/views/view_zoom.h"
#include "app/setup/busy_flag.h"
#include "app/setup/form2.h"
#include "app/setup/timebase_rules.h"
#include "app/tools/frm_fft.h"
#include "app/views/channel_rows.h"
#include "app/views/cursor_readouts.h"
#include "app/views/form1.h"

namespace setup {

namespace {

constexpr std::uint8_t kEquivalentTimeClock = 1;
constexpr std::uint8_t kCaptureNormal = 1;

bool OneChannel() {
    return state::Program().acquisition.onechannel == 1;
}

bool EquivalentTime() {
    return state::Program().timebase.ClockCode == kEquivalentTimeClock;
}

// While the FFT window is open its points list may not ask for more points than the record
// holds.
void CapFftPoints(int depthIndex) {
    tools::frmFFT* fft = tools::FftWindowIfLoaded();
    state::FftState& f = state::Program().fft;
    if (f.FftOn != 1 || fft == nullptr) {
        return;
    }
    const int points = CappedFftPoints(depthIndex, fft->cmbPoint.ListIndex());
    if (points < 0) {
        return; // the list shows no selection
    }
    f.FftPoints = static_cast<std::uint8_t>(points);
    fft->cmbPoint.SetListIndex(points);
}

// The trigger-delay bar and the paired trace boxes of an open view in the chosen mode.
void ApplyDelayMode(int v, views::form1& view, const DelayMode& mode, bool oneChannel) {
    state::ProgramState& p = state::Program();
    view.HScroll7.SetMax(mode.delayMax);
    view.HScroll7.SetValue(mode.delayMax);
    p.cursors.Cursor[static_cast<std::size_t>(v)][state::kTrigDelay] = view.HScroll7.Value();
    view.HScroll7.SetToolTipText(mode.toolTip);
    view.HScroll7.SetSmallChange(mode.delayScale);
    for (const int box : kPairedTraceBoxes) {
        if (!view.Check1.Exists(box)) {
            continue;
        }
        tk::CheckBox& check = view.Check1[box];
        check.SetVisible(!oneChannel && PairedTraceBoxShown(box, p.model.AnalogCount));
        check.SetValue(oneChannel ? 0 : 1);
    }
}

} // namespace

void Form2::WireTimebaseHandlers() {
    Combo1[0].Click = [this] { Combo1_Click(); };
    Combo3[0].Click = [this] { Combo3_Click(); };
    Combo2.Click = [this] { Combo2_Click(); };
    Combo9.Click = [this] { Combo9_Click(); };
}

void Form2::StoreRateIndex() {
    state::TimebaseState& tb = state::Program().timebase;
    tk::ScrollBar& bar = mainwindow::MainWindow().VScroll8;
    const std::uint8_t index = StoredRateIndex(Combo1[0].ListIndex(), bar.Max());
    (OneChannel() ? tb.Rate1ch : tb.Rate) = index;
    bar.SetValue(index);
}

// An equivalent-time rate forces Normal capture (the mode list's handler moves the strip's mode
// bar) and allows at most the third depth. The busy flag held for the depth correction is
// lowered when the handler ends, not left for some later routine.
void Form2::Combo1_Click() {
    if (Busy()) {
        return;
    }
    state::ProgramState& p = state::Program();
    const model::BusyScope flag(model::BusyScope::Restore, model::BusyScope::Start::AsItIs);
    p.ui.SettingsChanged = 1;
    StoreRateIndex();
    model::ApplySampleRate();
    if (EquivalentTime()) {
        p.acquisition.Capture = kCaptureNormal;
        Combo4.SetListIndex(kCaptureNormal);
    }
    if (EquivalentTime() && Combo3[0].ListIndex() == kEquivalentTimeDepthRefused) {
        p.ui.BusyFlag = state::kBusy;
        Combo3[0].SetListIndex(kLastEquivalentTimeDepth);
        model::ApplyBufDepth();
    }
    model::SetTimeDivCaptions();
    views::RefreshCursorReadouts();
}

void Form2::Combo3_Click() {
    Combo3_Change();
}

void Form2::Combo3_Change() {
    if (Busy()) {
        return;
    }
    state::ProgramState& p = state::Program();
    const model::BusyScope flag(model::BusyScope::Restore, model::BusyScope::Start::AsItIs);
    tk::ComboBox& depth = Combo3[0];
    if (EquivalentTime() && depth.ListIndex() == kEquivalentTimeDepthRefused) {
        p.ui.BusyFlag = state::kBusy;
        depth.SetListIndex(kLastEquivalentTimeDepth);
    }
    p.ui.SettingsChanged = 1;
    model::ApplyBufDepth();
    model::FillMemoryList();
    CapFftPoints(depth.ListIndex());
    views::ApplyTimingZoom();
    // The zoom's redraw lowered the flag; the views' zoom lists change without their handlers.
    p.ui.BusyFlag = state::kBusy;
    const int memSel = p.acquisition.MemSel;
    model::ForEachOpenView([memSel](int, views::form1& view) {
        if (view.Combo2.ListIndex() > memSel) {
            view.Combo2.SetListIndex(memSel);
        }
    });
    views::RefreshAllViews();
}

void Form2::Combo2_Click() {
    if (Busy() || Combo2.ListIndex() < 0) {
        return;
    }
    state::ProgramState& p = state::Program();
    const model::BusyScope busy(model::BusyScope::Restore);
    p.acquisition.onechannel = Combo2.ListIndex();
    const bool one = OneChannel();
    model::FillRateList();
    model::FillMemoryList();
    if (one) {
        Combo9.SetListIndex(0);
    }
    logic::SetLaChannelWidth();
    views::LayoutChannelRows();
    p.ui.BusyFlag = 0; // as the channel rows' layout leaves it: the steps below run handlers
    model::ApplyBufDepth();

    const DelayMode& mode = DelayModeOf(one);
    p.acquisition.DelayBase = mode.delayBase;
    p.acquisition.DelayScale = mode.delayScale;
    model::ForEachOpenView([&](int v, views::form1& view) { ApplyDelayMode(v, view, mode, one); });

    if (one) {
        tk::ComboBox& source = Combo7[p.trigger.Combo7Sel == 0 ? 0 : 1];
        const int item = OneChannelSource(source.ListIndex());
        if (item != source.ListIndex()) {
            source.SetListIndex(item);
            p.trigger.Trigsource = item;
        }
        setup::ApplyTrigSourceColor();
    }
    p.driver.DsoShadow[dsow3::shadow::kInterleave] = one ? 1 : 0;
    p.ui.SettingsChanged = 1;
    StoreRateIndex();
    setup::BuildTriggerBitTable();
    model::ApplySampleRate();
    model::SetTimeDivCaptions();
    views::RefreshAllViews();
}

// Runs while the busy flag is raised too. The channel width decides which lanes of the trigger
// words exist, so the bit table is built again before the rows are laid out.
void Form2::Combo9_Click() {
    if (Combo9.ListIndex() < 0) {
        return;
    }
    state::ProgramState& p = state::Program();
    p.model.Mode32ch = static_cast<std::uint8_t>(Combo9.ListIndex());
    logic::SetLaChannelWidth();
    setup::BuildTriggerBitTable();
    views::LayoutChannelRows();
    views::RefreshAllViews();
    p.ui.BusyFlag = 0; // as the redraw leaves it
}

} // namespace setup
