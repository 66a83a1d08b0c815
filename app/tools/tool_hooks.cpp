/*
 * Connects menu clicks and view painting to the analysis tools by filling two hook tables. The
 * menus' check marks serve as shared state: the counter handlers set them, and CounterMenuState
 * reads them back both after a click on a counter channel and when a view asks for the counter.
 * Handlers for exclusive choices tick the clicked item and clear the others before they pass the
 * choice on.
 */
#include "app/tools/tool_hooks.h"

#include <array>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/hooks.h"
#include "app/model/record_depth.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"
#include "app/tools/clock_jitter.h"
#include "app/tools/frequency_counter.h"
#include "app/tools/frm_fft.h"
#include "app/tools/frm_function.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_search.h"
#include "app/tools/frm_xy.h"
#include "app/views/view_services.h"

namespace tools {

namespace {

constexpr int kFftItems = 2;
constexpr int kCounterChannels = 4;
// These are menu indexes; item 0 of mnuCountRes is left out of both loops that use them.
constexpr std::array<int, 2> kResolutionItems{1, 2};
constexpr int kPpmItems = 11;
constexpr int kCounterDepthEntry = 3; // the fourth entry of the record-depth list

mainwindow::DsoQ7& Main() {
    return mainwindow::MainWindow();
}

// Returns the state after the flip, which the callers use to decide between opening and closing.
bool Toggle(tk::MenuItem& item) {
    item.SetChecked(!item.Checked());
    return item.Checked();
}

CounterMenu CounterMenuState() {
    CounterMenu menu;
    for (int ch = 0; ch < kCounterChannels; ++ch) {
        menu.channels[static_cast<std::size_t>(ch)] = Main().mnuCount[ch].Checked();
    }
    for (int i : kResolutionItems) {
        menu.anyResolution = menu.anyResolution || Main().mnuCountRes[i].Checked();
    }
    return menu;
}

void FftMenu(int k) {
    for (int i = 0; i < kFftItems; ++i) {
        Main().mnuFFTopt[i].SetChecked(i == k);
    }
    OpenFftWindow(k);
}

void JitterMenu(int i) {
    std::array<bool, kJitterItems> checks{};
    for (int k = 0; k < kJitterItems; ++k) {
        checks[static_cast<std::size_t>(k)] = Main().mnuPjitter[k].Checked();
    }
    // Flipped in the copy, not in the menu. ApplyJitterItem gets the new choice first, and the
    // marks are then set from the array as it stands after the call.
    checks[static_cast<std::size_t>(i)] = !checks[static_cast<std::size_t>(i)];
    ApplyJitterItem(i, checks);
    for (int k = 0; k < kJitterItems; ++k) {
        Main().mnuPjitter[k].SetChecked(checks[static_cast<std::size_t>(k)]);
    }
}

void CounterMenuItem(int i) {
    // The toggle comes first because CounterMenuState reads the marks from the menu. On is
    // recorded as -1, not 1.
    const bool on = Toggle(Main().mnuCount[i]);
    state::Program().counter.CountOn[static_cast<std::size_t>(i)] = on ? -1 : 0;
    ChFrequency(CounterMenuState());
}

void ResolutionMenu(int i) {
    for (int k : kResolutionItems) {
        Main().mnuCountRes[k].SetChecked(k == i);
    }
    // The menu index itself is recorded. The fourth depth entry is then selected in the list
    // before ApplyBufDepth is called.
    state::Program().counter.CountAvg[0] = static_cast<std::int16_t>(i);
    setup::Form2Window().Combo3[0].SetListIndex(kCounterDepthEntry);
    model::ApplyBufDepth();
}

void PpmMenu(int i) {
    for (int k = 0; k < kPpmItems; ++k) {
        Main().mnuCountppm[k].SetChecked(k == i);
    }
    state::Program().counter.PpmIdx = static_cast<std::int16_t>(i);
}

void MeasureMenu(tk::MenuItem& item, bool viewColors) {
    // The new state of the mark decides, so the same item opens the box on one click and closes it
    // on the next.
    if (Toggle(item)) {
        OpenMeasureBox(viewColors);
    } else {
        CloseMeasureBox();
    }
}

} // namespace

void InstallToolHooks() {
    auto& h = mainwindow::Hooks();
    h.mnuFFTopt_Click = FftMenu;
    h.mnubackup_Click = OpenFunctionWindow;
    h.mnuXYplot_Click = [] { ApplyXyPlotItem(Toggle(Main().mnuXYplot)); };
    h.mnuPjitter_Click = JitterMenu;
    h.mnuSearch_Click = OpenSearchWindow;
    h.mnuCount_Click = CounterMenuItem;
    h.mnuCountRes_Click = ResolutionMenu;
    h.mnuCountppm_Click = PpmMenu;
    h.mnuMeasureSetup_Click = OpenMeasureItems;
    // Both measure items act on the same box and differ in whether it takes the view background
    // colour.
    h.mnuMeasure_Click = [] { MeasureMenu(Main().mnuMeasure, true); };
    h.mDisplay_Measurements_Click = [] { MeasureMenu(Main().mDisplay_Measurements, false); };

    auto& v = views::ViewHooks();
    v.Jittertest = jittertest;
    v.FftRefresh = RefreshFftAfterView;
    // Reads the marks at each call rather than once at installation, so later menu changes count.
    v.ChFrequency = [] { ChFrequency(CounterMenuState()); };
    v.XYplot = [] {
        // The mark is tested first because XyWindow would create the window if there were none.
        if (Main().mnuXYplot.Checked()) {
            XyWindow().XYplot();
        }
    };
}

} // namespace tools
