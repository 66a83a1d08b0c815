/*
 * Turns stored screen rows, thresholds and V-bar positions into label captions. The voltage
 * readouts share one scale, UvPerPixel, which CalUvPerPixel works out for a single channel, so
 * that call must come directly before the text of the same channel. The text helpers return an
 * optional; when it is empty, the caption and any stored text keep their last value.
 * ShowVbarReadouts works per open view, the other readouts on the Parameters window.
 */
#include "app/routines/model/readout_routines.h"

#include <algorithm>

#include "app/mainwindow/open_views.h"
#include "app/model/channel_scale.h"
#include "app/model/readouts.h"
#include "app/model/state/program_state.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"

namespace model {

namespace {

constexpr int kLastPair = 3;
constexpr int kFirstChannelObject = 5; // Combo1 items 5..8: "Object A1(V1,2)" .. A4
constexpr std::int32_t kJitterTicked = -1;

void SetIf(tk::Label& label, const std::optional<std::string>& text) {
    if (text) {
        label.SetCaption(*text);
    }
}

// One entry equal to -1 is enough to turn the mode on; any other nonzero value does not count as
// ticked.
bool JitterMode() {
    const auto& on = state::Program().measure.JitterOn;
    return std::find(on.begin(), on.end(), kJitterTicked) != on.end();
}

} // namespace

void SetPosVoltCaption(int pos, tk::Label& label) {
    SetIf(label, PosVoltText(pos, state::Program().channels.UvPerPixel));
}

void SetPosTimeCaption(int pos, tk::Label& label) {
    SetIf(label, PosTimeText(pos, state::Program().timebase.PeriodPs));
}

void ShowPairPositions() {
    state::ChannelSettings& ch = state::Program().channels;
    for (int k = 0; k < state::kAnalogChannels; ++k) {
        // CalUvPerPixel gets a copy, so nothing it does to its argument can disturb the loop
        // index.
        int channel = k;
        CalUvPerPixel(channel);
        const auto i = static_cast<std::size_t>(k);
        if (const auto text = PosVoltText(ch.VOffDex[i], ch.UvPerPixel)) {
            ch.PosText[i] = *text;
        }
    }
    // A pair page outside 0..3 (from a settings file) names no channels to show.
    if (ch.ChPair >= 0 && ch.ChPair <= kLastPair) {
        setup::Form2& f2 = setup::Form2Window();
        // Page 1, for example, shows channels 2 and 3. The loop above leaves the scale at the last
        // analog channel, so it is worked out again before each of the two labels.
        int left = 2 * ch.ChPair;
        int right = left + 1;
        CalUvPerPixel(left);
        SetPosVoltCaption(ch.VOffDex[static_cast<std::size_t>(left)], f2.Label9);
        CalUvPerPixel(right);
        SetPosVoltCaption(ch.VOffDex[static_cast<std::size_t>(right)], f2.Label17);
    }
    setup::CalcTrigLevel();
}

void RefreshPosAndTrigReadouts() {
    ShowPairPositions();
    setup::CalcTrigLevel();
}

void RefreshForm2Readouts() {
    RefreshPosAndTrigReadouts();
    ShowPairPositions();
    setup::CalcTrigLevel();
}

void ShowThresholdVolts(int& i) {
    state::ProgramState& p = state::Program();
    // With the expansion both thresholds read v_tshd[0], while the bar and the label still follow
    // `index`: i = 1 then pairs v_tshd[0] with VScroll2[1] and Label1[1].
    const int index = i == 0 ? 0 : 1;
    const bool expansion = p.model.laJ313mode == 1;
    const int threshold = p.trigger.v_tshd[expansion ? 0 : static_cast<std::size_t>(index)];
    setup::Form2& f2 = setup::Form2Window();
    const auto text = ThresholdText(threshold, f2.VScroll2[index].Value(), expansion);
    if (text) {
        f2.Label1[index].SetCaption(*text);
        p.trigger.LevelText = *text;
    }
}

// VbarDiff and SelChan are single shared fields, overwritten for each view, so after the loop they
// hold the values of the last view visited.
void ShowVbarReadouts() {
    state::ProgramState& p = state::Program();
    ForEachOpenView([&](int, views::form1& view) {
        const int v1 = view.VScroll2.Value();
        const int v2 = view.VScroll3.Value();
        p.channels.VbarDiff = v2 - v1;
        if (JitterMode()) {
            SetIf(view.Label20, VbarTimeText(p.channels.VbarDiff, p.timebase.PeriodPs));
            SetPosTimeCaption(v1, view.Label9);
            SetPosTimeCaption(v2, view.Label10);
            // Leaves the lambda for this view only. In jitter mode the bars read as times, so
            // SelChan and the voltage scale stay untouched.
            return;
        }
        const int object = view.Combo1.ListIndex();
        // Item 6 gives channel 1; items below 5, and no selection (-1), fall back to channel 0.
        p.channels.SelChan = object >= kFirstChannelObject ? object - kFirstChannelObject : 0;
        int channel = p.channels.SelChan;
        CalUvPerPixel(channel);
        SetIf(view.Label20, VbarVoltText(p.channels.VbarDiff, p.channels.UvPerPixel));
        SetPosVoltCaption(v1, view.Label9);
        SetPosVoltCaption(v2, view.Label10);
    });
}

} // namespace model
