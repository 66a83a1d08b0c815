// The View menu's own items: the colour window, the toolbar and status bar, the grid and the
// unit of the cursor readouts.
#include "app/mainwindow/color_setup.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/menu_rules.h"
#include "app/mainwindow/tool_placement.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/views/cursor_readouts.h"

namespace mainwindow {

namespace {

constexpr int kColorWindowX = 50, kColorWindowY = 50; // screen pixels

} // namespace

// ColorInitial runs on every click, also when the window already exists, because ColorWindow hands
// back the one kept instance.
void DsoQ7::viewcolorname_Click() {
    Color& window = ColorWindow();
    window.ColorInitial();
    views::KeepOnTop(window, kColorWindowX, kColorWindowY, true);
    window.Show();
}

// The check mark is flipped first and the visibility is read back from it, so the menu item is the
// one place that holds the state.
void DsoQ7::viewtoolbar_Click() {
    viewtoolbar.SetChecked(!viewtoolbar.Checked());
    Toolbar1.SetVisible(viewtoolbar.Checked());
}

void DsoQ7::mnuViewStatusBar_Click() {
    mnuViewStatusBar.SetChecked(!mnuViewStatusBar.Checked());
    sbStatusBar.SetVisible(mnuViewStatusBar.Checked());
}

void DsoQ7::mnuGrid_Click() {
    mnuGrid.SetChecked(!mnuGrid.Checked());
    const int on = mnuGrid.Checked() ? 1 : 0;
    state::Program().colors.Trans[state::kTransGrid] = static_cast<std::uint8_t>(on);
    // Asks only for a window that already exists; ColorWindow() here would create one just to tick
    // its box.
    if (Color* window = ColorWindowIfLoaded()) {
        window->Check[kDisplayGridBox].SetValue(on);
    }
    views::RefreshAllViews();
}

// `clicked` is a position in `items` (0 time, 1 sample, 2 frequency), so the array, the braces
// passed to the rule and the three handlers below must keep the same order. The rule returns all
// three marks, and all are written back.
void DsoQ7::SetDisplayUnits(int clicked) {
    tk::MenuItem* items[] = {&displaytime, &displaysample, &displayFrequency};
    const DisplayUnitChecks now =
        ToggleDisplayUnit({items[0]->Checked(), items[1]->Checked(), items[2]->Checked()}, clicked);
    for (std::size_t i = 0; i < now.size(); ++i) {
        items[i]->SetChecked(now[i]);
    }
    views::RefreshCursorReadouts();
}

void DsoQ7::displaytime_Click() {
    SetDisplayUnits(0);
}
void DsoQ7::displaysample_Click() {
    SetDisplayUnits(1);
}
void DsoQ7::displayFrequency_Click() {
    SetDisplayUnits(2);
}

} // namespace mainwindow
