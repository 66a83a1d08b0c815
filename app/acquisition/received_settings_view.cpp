#include "app/acquisition/received_settings_view.h"

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"

namespace acquisition {

namespace {

constexpr int kPairCount = 4; // ChPair 0..3: channels (0, 1) .. (6, 7)

// One side of the pair: its probe list, its volts/div list per probe, its coupling list and the
// main window's volts/div bar.
struct PairSide {
    int channel;
    tk::ComboBox& probe;
    tk::ControlArray<tk::ComboBox>& vdivLists;
    tk::ComboBox& coupling;
    tk::ScrollBar& vdivBar;
};

} // namespace

void ShowReceivedSettings() {
    const state::ProgramState& p = state::Program();
    setup::Form2& form = setup::Form2Window();
    form.Combo2.SetListIndex(p.acquisition.onechannel);
    const int pair = p.channels.ChPair;
    if (pair < 0 || pair >= kPairCount)
        return;
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    const PairSide sides[] = {
        {2 * pair, form.Combo11, form.Combo10, form.Combo8, main.VScroll1},
        {2 * pair + 1, form.Combo15, form.Combo16, form.Combo13, main.VScroll2},
    };
    const state::ChannelSettings& ch = p.channels;
    // Each step for both channels before the next, so the lists' handlers see the same order
    // as when the user picks the values.
    for (const PairSide& s : sides)
        if (s.vdivLists.Exists(ch.P_attn[s.channel]))
            s.vdivLists[ch.P_attn[s.channel]].SetVisible(true);
    for (const PairSide& s : sides)
        s.probe.SetListIndex(ch.P_attn[s.channel]);
    for (const PairSide& s : sides)
        if (s.vdivLists.Exists(ch.P_attn[s.channel]))
            s.vdivLists[ch.P_attn[s.channel]].SetListIndex(ch.Div[s.channel]);
    for (const PairSide& s : sides)
        s.vdivBar.SetValue(ch.Div[s.channel]);
    for (const PairSide& s : sides)
        s.coupling.SetListIndex(ch.Cp_val[s.channel]);
}

} // namespace acquisition
