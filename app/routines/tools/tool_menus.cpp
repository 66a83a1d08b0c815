/*
 * Turns clicks on the analysis items of the main menu into program state and tool calls. The check
 * marks themselves hold much of the state: handlers change them first, then CounterMenuState or
 * RefreshXyPlot reads them back. The two refresh functions let the drawing code update the tools
 * without a click.
 */
#include "app/routines/tools/tool_menus.h"

#include <array>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/tools/clock_jitter.h"
#include "app/routines/model/record_depth.h"
#include "app/setup/form2.h"
#include "app/tools/frequency_counter.h"
#include "app/tools/frm_fft.h"
#include "app/tools/frm_function.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_search.h"
#include "app/tools/frm_xy.h"

namespace tools {

namespace {

constexpr int kFftItems = 2;
constexpr int kCounterChannels = 4;
constexpr std::array<int, 2> kResolutionItems{1, 2};
constexpr int kPpmItems = 11;
constexpr int kCounterDepthEntry = 3; // the fourth entry of the record-depth list

mainwindow::DsoQ7& Main() {
    return mainwindow::MainWindow();
}

// Flips the mark and returns the new state, not the old one.
bool Toggle(tk::MenuItem& item) {
    item.SetChecked(!item.Checked());
    return item.Checked();
}

// Collects the counter's settings from the marks, so a handler must update its item before calling
// this.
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

} // namespace

// Exactly the clicked item ends up checked, and clicking it again keeps it checked.
void mnuFFTopt_Click(int k) {
    for (int i = 0; i < kFftItems; ++i) {
        Main().mnuFFTopt[i].SetChecked(i == k);
    }
    OpenFftWindow(k);
}

// Works on a copy of the marks with the clicked one flipped. After ApplyJitterItem every mark is
// written back, so the menu shows the array as it stands after that call.
void mnuPjitter_Click(int i) {
    std::array<bool, kJitterItems> checks{};
    for (int k = 0; k < kJitterItems; ++k) {
        checks[static_cast<std::size_t>(k)] = Main().mnuPjitter[k].Checked();
    }
    checks[static_cast<std::size_t>(i)] = !checks[static_cast<std::size_t>(i)];
    ApplyJitterItem(i, checks);
    for (int k = 0; k < kJitterItems; ++k) {
        Main().mnuPjitter[k].SetChecked(checks[static_cast<std::size_t>(k)]);
    }
}

void mnuCount_Click(int i) {
    const bool on = Toggle(Main().mnuCount[i]);
    // On is stored as -1, not 1, so tests of this field should compare with zero.
    state::Program().counter.CountOn[static_cast<std::size_t>(i)] = on ? -1 : 0;
    ChFrequency(CounterMenuState());
}

// The two items act as a pair numbered 1 and 2, and that number goes directly into CountAvg.
void mnuCountRes_Click(int i) {
    for (int k : kResolutionItems) {
        Main().mnuCountRes[k].SetChecked(k == i);
    }
    state::Program().counter.CountAvg[0] = static_cast<std::int16_t>(i);
    // The depth entry is selected before ApplyBufDepth so that the fourth entry is the current one
    // when the depth is applied.
    setup::Form2Window().Combo3[0].SetListIndex(kCounterDepthEntry);
    model::ApplyBufDepth();
}

void mnuCountppm_Click(int i) {
    for (int k = 0; k < kPpmItems; ++k) {
        Main().mnuCountppm[k].SetChecked(k == i);
    }
    state::Program().counter.PpmIdx = static_cast<std::int16_t>(i);
}

namespace {

// Both measurement items share this path and differ only in viewColors: true from mnuMeasure,
// false from mDisplay_Measurements.
void MeasureMenu(tk::MenuItem& item, bool viewColors) {
    if (Toggle(item)) {
        OpenMeasureBox(viewColors);
    } else {
        CloseMeasureBox();
    }
}

} // namespace

void mnuMeasure_Click() {
    MeasureMenu(Main().mnuMeasure, true);
}

void mDisplay_Measurements_Click() {
    MeasureMenu(Main().mDisplay_Measurements, false);
}

void mnuXYplot_Click() {
    ApplyXyPlotItem(Toggle(Main().mnuXYplot));
}

void RefreshFrequencyCounter() {
    ChFrequency(CounterMenuState());
}

void RefreshXyPlot() {
    // The mark stands for an open window, since frmXY clears it on unload.
    if (Main().mnuXYplot.Checked()) {
        XyWindow().XYplot();
    }
}

} // namespace tools
