// The Parameters window's load and unload.

#include "app/mainwindow/dso_q7.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"

namespace setup {

namespace {

constexpr int kThresholdMax = 166;
constexpr int kStripLevelMaxFirstBank = 160;
constexpr int kThresholdMaxExpansion = 391;

} // namespace

// Runs once per creation, also when another window touches this one before it is shown. The
// flag is held raised while the ranges move (they may move values and run handlers) and given
// back afterwards: a caller that holds it raised (start-up) keeps it so, and a window created by
// any other touch does not leave user input ignored.
void Form2::Form_Load() {
    state::ProgramState& p = state::Program();
    if (p.driver.DsoShadow[dsow3::shadow::kSecondBankFlag] != 1) {
        return;
    }
    const model::BusyScope busy(model::BusyScope::Restore);
    for (int i = 0; i < 2; ++i) {
        VScroll2[i].SetMin(0);
        VScroll2[i].SetMax(kThresholdMax);
    }
    tk::ScrollBar& stripLevel = mainwindow::MainWindow().VScroll5;
    if (stripLevel.Max() == kStripLevelMaxFirstBank) {
        stripLevel.SetMax(kThresholdMax);
        VScroll2[0].SetMax(kThresholdMax);
    }
    if (p.model.laJ313mode == 1) {
        stripLevel.SetMax(kThresholdMaxExpansion);
        VScroll2[0].SetMax(kThresholdMaxExpansion);
        VScroll2[1].SetMax(kThresholdMaxExpansion);
    }
}

void Form2::Form_Unload(int& Cancel) {
    (void)Cancel;
    mainwindow::MainWindow().Parameter_window.ForEach(
        [](int, tk::MenuItem& item) { item.SetChecked(false); });
}

} // namespace setup
