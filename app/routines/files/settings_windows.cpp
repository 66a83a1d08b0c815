/*
 * Moves settings between the windows and the SettingsControls record, in both directions. For a
 * save, GatherSettingsControls collects window places, list choices, trace boxes and, through
 * ReadMarks, the menu marks. For a load, the loader calls ApplyWindowPlaces, ApplyViewBoxes and
 * ApplyMarks at separate points, once the values each one needs are in place. ReadMarks and
 * ApplyMarks walk the same `kMarks` table, so an item added there is both saved and restored. The
 * close functions unload tool windows that a load may leave out of date.
 */
#include "app/routines/files/settings_windows.h"

#include <cstddef>

#include "app/logic/group_setup_window.h"
#include "app/logic/track_window.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/memory_lists.h"
#include "app/model/state/program_state.h"
#include "app/routines/logic/logic_windows.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_search.h"
#include "app/views/form1.h"

namespace files {

namespace {

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

using MarkItem = tk::MenuItem& (*)(mainwindow::DsoQ7&);

// The menu items whose check marks the settings file keeps, by their field of MenuMarks. The
// toolbar's own mark is not kept: the "tool bar" pair carries the status-bar mark.
const std::pair<bool MenuMarks::*, MarkItem> kMarks[] = {
    {&MenuMarks::ParaTall,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.Parameter_window[0]; }},
    {&MenuMarks::ParaWide,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.Parameter_window[1]; }},
    {&MenuMarks::StatusBar,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnuViewStatusBar; }},
    {&MenuMarks::Grid, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnuGrid; }},
    {&MenuMarks::Time, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.displaytime; }},
    {&MenuMarks::Samples, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.displaysample; }},
    {&MenuMarks::Frequency,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.displayFrequency; }},
    {&MenuMarks::Internal, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnuInternal[0]; }},
    {&MenuMarks::Rising, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnurising[0]; }},
    {&MenuMarks::Falling, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnurising[1]; }},
    {&MenuMarks::Data2Timing, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.data2timing; }},
    {&MenuMarks::Data2TimingByAuto,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.data2timingbyauto; }},
    {&MenuMarks::TimingLine, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.timingline; }},
    {&MenuMarks::TimingDot, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.timingdot; }},
    {&MenuMarks::TimingLineDot,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.timinglinedot; }},
    {&MenuMarks::Filter, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.interpolatefilter; }},
    {&MenuMarks::Persistence,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.timingpersistence; }},
    {&MenuMarks::Refresh, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.refreshscreen; }},
    {&MenuMarks::StateDis, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.munsTATEview; }},
};

} // namespace

void ReadMarks(MenuMarks& marks, std::array<bool, kMeasureOptions>& options) {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    // Each table entry pairs a member pointer into MenuMarks with a function that finds the menu
    // item. The item is looked up in the main window at the time of the call, so the table holds
    // no reference to a window.
    for (const auto& [field, item] : kMarks) {
        marks.*field = item(main).Checked();
    }
    // The thickness items form an array in both the window and the record, so they are copied by
    // index instead of through the table.
    for (int i = 0; i < kThicknessItems; ++i) {
        marks.Thickness[static_cast<std::size_t>(i)] = main.thickness[i].Checked();
    }
    tools::frmTestItem& items = tools::TestItemWindow();
    for (int i = 0; i < kMeasureOptions; ++i) {
        options[At(i)] = items.Option1[i].Value();
    }
}

void ApplyMarks(const MenuMarks& marks, const std::array<bool, kMeasureOptions>& options) {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    // "tool bar" is read onto the status-bar mark, and "status bar" after it wins.
    main.mnuViewStatusBar.SetChecked(marks.ToolBar);
    for (const auto& [field, item] : kMarks) {
        item(main).SetChecked(marks.*field);
    }
    for (int i = 0; i < kThicknessItems; ++i) {
        main.thickness[i].SetChecked(marks.Thickness[static_cast<std::size_t>(i)]);
    }
    // Choosing one option of a frame clears the other, so only the chosen ones are set.
    tools::frmTestItem& items = tools::TestItemWindow();
    // With options 0 and 3 stored as true, only those two are set, and their partners are cleared
    // by the frames. Setting the false ones as well could disturb a choice already made.
    for (int i = 0; i < kMeasureOptions; ++i) {
        if (options[At(i)]) {
            items.Option1[i].SetValue(true);
        }
    }
}

void CloseStateWindow() {
    // The pointer is null when the window is not loaded, so a second call does nothing. That
    // matters because a complete load comes here twice, from FinishMenus and from
    // CloseToolWindows.
    if (logic::state* window = logic::GroupWindowIfLoaded()) {
        window->Unload();
    }
}

// Called at the end of a complete load only. After a load that stopped part way, the track, search
// and trigger windows stay as they were.
void CloseToolWindows() {
    if (logic::channel* window = logic::TrackWindowIfLoaded()) {
        window->Unload();
    }
    CloseStateWindow();
    if (tools::frmSearch* window = tools::SearchWindowIfLoaded()) {
        window->Unload();
    }
    if (setup::trig* window = setup::TrigWindowIfLoaded()) {
        window->Unload();
    }
}

void GatherSettingsControls(SettingsControls& controls) {
    const state::ProgramState& p = state::Program();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    setup::Form2& form2 = setup::Form2Window();
    // Left, top, width, height: ApplyWindowPlaces passes the four to Move by index, so the order
    // must be the same in both.
    controls.MainPlace = {static_cast<float>(main.Left()), static_cast<float>(main.Top()),
                          static_cast<float>(main.Width()), static_cast<float>(main.Height())};
    // Only the position is kept; on loading, the Parameters window keeps the size it has.
    controls.ParamPlace = {static_cast<float>(form2.Left()), static_cast<float>(form2.Top())};
    controls.Rate0 = static_cast<std::int16_t>(form2.Combo1[0].ListIndex());
    // Stored as a distance from the first depth code: the first depth gives 0, the one three codes
    // above gives 3. LoadedDepth takes this number when the file is loaded.
    controls.BufLen = static_cast<std::int16_t>(p.acquisition.Depth - model::kFirstDepthCode);
    for (int v = 0; v < kStoredViews; ++v) {
        const views::form1* view = model::ViewWindow(v);
        for (int i = 0; i < kViewTraceBoxes; ++i) {
            // A view without a window gives empty names and 0 for its boxes, so the record is
            // filled for every stored view and no old values remain in it.
            controls.NameA[At(v)][At(i)] = view != nullptr ? view->Text17[i].Text() : std::string{};
            controls.BackCha[At(v)][At(i)] =
                static_cast<std::int16_t>(view != nullptr ? view->Check2[i].Value() : 0);
        }
    }
    ReadMarks(controls.menus, controls.Option1);
    controls.menus.ParaTall = main.Parameter_window[0].Checked();
    controls.menus.ParaWide = main.Parameter_window[1].Checked();
    // Must follow ReadMarks, which fills StatusBar. ApplyMarks puts both values on the status-bar
    // item, one after the other, and with equal values the order makes no difference.
    controls.menus.ToolBar = controls.menus.StatusBar;
    controls.trigvoltage = static_cast<std::int16_t>(main.VScroll5.Value());
    // Taken from the program state, not from a window. On loading, FinishTriggerProgram compares
    // it with the mode then in force.
    controls.laJ313mode = p.model.laJ313mode;
}

void ApplyWindowPlaces(const SettingsControls& controls) {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    setup::Form2& form2 = setup::Form2Window();
    // Both windows return to the normal state before they are moved, so the stored place is given
    // to the normal window and not to a maximized or minimized one.
    main.SetWindowState(tk::WindowState::Normal);
    form2.SetWindowState(tk::WindowState::Normal);
    if (state::Program().views.OneMonitor != 0) {
        main.Move(controls.MainPlace[0], controls.MainPlace[1], controls.MainPlace[2],
                  controls.MainPlace[3]);
    } else {
        // The stored height is left out here, so only left, top and width come from the file.
        main.Move(controls.MainPlace[0], controls.MainPlace[1], controls.MainPlace[2]);
    }
    form2.Move(controls.ParamPlace[0], controls.ParamPlace[1], form2.Width(), form2.Height());
}

bool ApplyViewBoxes(int v, const SettingsControls& controls) {
    views::form1* view = model::ViewWindow(v);
    // A view that has no window has nothing to fill, and this counts as success.
    if (view == nullptr) {
        return true;
    }
    // These values come from the program's records, not from `controls`, so the records must be
    // copied before this runs.
    const auto& cha = state::Program().views.CHA[At(v)];
    for (int i = 0; i < kViewTraceBoxes; ++i) {
        view->Text17[i].SetText(controls.NameA[At(v)][At(i)]);
        // Stops at the first value a box does not accept. If Check1 refuses, Check2 of that trace
        // is not tried; the boxes set before it keep their new values.
        if (!view->Check1[i].SetValue(cha[At(i)]) ||
            !view->Check2[i].SetValue(controls.BackCha[At(v)][At(i)])) {
            return false;
        }
    }
    return true;
}

} // namespace files
