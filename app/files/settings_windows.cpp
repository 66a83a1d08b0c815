/*
 * Copies values between the open windows, the program state and the SettingsControls record that
 * the settings file is written from. Gathering overwrites the record from the windows; the two
 * apply functions go the other way, one for window places and one for the boxes of a single view.
 * Marks owned by other windows are reached through one shared set of hooks, which has to be filled
 * before gathering for those marks to be read.
 */
#include "app/files/settings_windows.h"

#include <cstddef>

#include "app/mainwindow/dso_q7.h"
#include "app/model/memory_lists.h"
#include "app/model/open_views.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"

namespace files {

namespace {

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

// The static is built on the first call, so an owner can install its hook at any point of
// start-up. Callers get the one shared object and may change it.
SettingsHooks& SettingsWindowHooks() {
    static SettingsHooks hooks;
    return hooks;
}

void GatherSettingsControls(SettingsControls& controls) {
    const state::ProgramState& p = state::Program();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    setup::Form2& form2 = setup::Form2Window();
    controls.MainPlace = {static_cast<float>(main.Left()), static_cast<float>(main.Top()),
                          static_cast<float>(main.Width()), static_cast<float>(main.Height())};
    controls.ParamPlace = {static_cast<float>(form2.Left()), static_cast<float>(form2.Top())};
    controls.Rate0 = static_cast<std::int16_t>(form2.Combo1[0].ListIndex());
    // Stored as an offset from the first depth code, so that code itself is stored as 0.
    controls.BufLen = static_cast<std::int16_t>(p.acquisition.Depth - model::kFirstDepthCode);
    for (int v = 0; v < kStoredViews; ++v) {
        const views::form1* view = model::ViewWindow(v);
        for (int i = 0; i < kViewTraceBoxes; ++i) {
            // A view that is not open is stored with empty names and unchecked boxes.
            controls.NameA[At(v)][At(i)] = view != nullptr ? view->Text17[i].Text() : std::string{};
            controls.BackCha[At(v)][At(i)] =
                static_cast<std::int16_t>(view != nullptr ? view->Check2[i].Value() : 0);
        }
    }
    // Runs before the assignments below, which replace what the hook put into ParaTall, ParaWide
    // and ToolBar.
    RunHook(SettingsWindowHooks().ReadMarks, controls.menus, controls.Option1);
    controls.menus.ParaTall = main.Parameter_window[0].Checked();
    controls.menus.ParaWide = main.Parameter_window[1].Checked();
    // The "tool bar" pair has always carried the status-bar mark.
    controls.menus.ToolBar = controls.menus.StatusBar;
    controls.trigvoltage = static_cast<std::int16_t>(main.VScroll5.Value());
    controls.laJ313mode = p.model.laJ313mode;
}

void ApplyWindowPlaces(const SettingsControls& controls) {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    setup::Form2& form2 = setup::Form2Window();
    main.SetWindowState(tk::WindowState::Normal);
    form2.SetWindowState(tk::WindowState::Normal);
    // When the views are not children of the main window, its current height is kept and the
    // stored one is ignored.
    const bool children = state::Program().views.OneMonitor != 0;
    main.Move(controls.MainPlace[0], controls.MainPlace[1], controls.MainPlace[2],
              children ? controls.MainPlace[3] : main.Height());
    form2.Move(controls.ParamPlace[0], controls.ParamPlace[1], form2.Width(), form2.Height());
}

// A view that is not open counts as success. The first trace boxes come from the program state and
// the second from `controls`, so both have to hold the loaded values before the call. After a
// refusal the boxes already set keep their new values.
bool ApplyViewBoxes(int v, const SettingsControls& controls) {
    views::form1* view = model::ViewWindow(v);
    if (view == nullptr) {
        return true;
    }
    const auto& cha = state::Program().views.CHA[At(v)];
    for (int i = 0; i < kViewTraceBoxes; ++i) {
        view->Text17[i].SetText(controls.NameA[At(v)][At(i)]);
        if (!view->Check1[i].SetValue(cha[At(i)]) ||
            !view->Check2[i].SetValue(controls.BackCha[At(v)][At(i)])) {
            return false;
        }
    }
    return true;
}

} // namespace files
