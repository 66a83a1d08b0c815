/*
 * Fills four tables of hooks, through which the main window, the Parameters window, the settings
 * file and the views reach routines that live elsewhere. Linking only stores functions; the
 * lambdas look up their windows when they are called. Menu check marks travel in both directions
 * through one table, kMarks: ReadMarks copies them from the menu into a MenuMarks record and
 * ApplyMarks copies them back.
 */
#include "app/startup/window_links.h"

#include <cstdint>

#include "app/acquisition/trigger_levels.h"
#include "app/files/apply_setting.h"
#include "app/files/settings_windows.h"
#include "app/logic/la_groups.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/hooks.h"
#include "app/setup/form2.h"
#include "app/setup/setup_services.h"
#include "app/views/arrange_views.h"
#include "app/views/central_redraw.h"
#include "app/views/channel_rows.h"
#include "app/views/color_scheme.h"
#include "app/views/pair_colors.h"
#include "app/views/tool_placement.h"
#include "app/views/view_services.h"

namespace startup {

namespace {

// Fetched anew on each call, so the lambdas stored in the hook tables carry no reference from the
// time of linking.
mainwindow::DsoQ7& Main() {
    return mainwindow::MainWindow();
}

// Narrows the position to 16 bits before passing it on, so callers have to stay within -32768 to
// 32767; 40000 would arrive as -25536.
void Place(tk::Form& form, int x, int y, bool showFirst) {
    const auto px = static_cast<std::int16_t>(x);
    const auto py = static_cast<std::int16_t>(y);
    if (showFirst) {
        views::ShowOnTop(form, px, py, true);
    } else {
        views::KeepOnTop(form, px, py, true);
    }
}

// Routines whose signature already fits the hook are stored directly. The lambdas adapt the
// others, either by adding a fixed argument or by finding the window that a member function
// belongs to.
void LinkMainWindow() {
    mainwindow::MainWindowHooks& h = mainwindow::Hooks();
    h.ArrangeTimingViews = views::ArrangeTimingViews;
    h.ApplyColorScheme = views::ApplyColorScheme;
    h.SyncTriggerCursorToViews = views::SyncTriggerCursorToViews;
    h.ShowPairColors = views::ShowPairColors;
    // This hook and the next share Place and differ only in the flag that chooses between showing
    // the form on top and keeping it there.
    h.ShowOnTop = [](tk::Form& form, int x, int y) { Place(form, x, y, true); };
    h.KeepOnTop = [](tk::Form& form, int x, int y) { Place(form, x, y, false); };
    h.ShowChannelPairNames = setup::ShowChannelPairNames;
    // Form2Window is asked for inside the lambda, so linking itself does not touch the Parameters
    // window.
    h.setdisdiv = [](int index) { setup::Form2Window().setdisdiv(index); };
    h.setdisdiv1 = [](int index) { setup::Form2Window().setdisdiv1(index); };
    h.ApplySetting = files::ApplySetting;
}

// ShowPairColors and ApplySetting are the same routines that the main window's table receives, so
// both windows act through the same code. A replacement has to be made in both places, and for
// ApplySetting that is the whole list, since the settings file's table has no such entry here.
void LinkParameterWindow() {
    setup::Services& s = setup::Hooks();
    s.LayoutChannelRows = views::LayoutChannelRows;
    s.ShowPairColors = views::ShowPairColors;
    s.SetLaChannelWidth = logic::SetLaChannelWidth;
    s.ApplySetting = files::ApplySetting;
}

using MarkItem = tk::MenuItem& (*)(mainwindow::DsoQ7&);

// The menu items whose check marks the settings file keeps, by their field of MenuMarks.
const std::pair<bool files::MenuMarks::*, MarkItem> kMarks[] = {
    {&files::MenuMarks::ParaTall,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.Parameter_window[0]; }},
    {&files::MenuMarks::ParaWide,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.Parameter_window[1]; }},
    {&files::MenuMarks::ToolBar,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.viewtoolbar; }},
    {&files::MenuMarks::StatusBar,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnuViewStatusBar; }},
    {&files::MenuMarks::Grid, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnuGrid; }},
    {&files::MenuMarks::Time, [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.displaytime; }},
    {&files::MenuMarks::Samples,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.displaysample; }},
    {&files::MenuMarks::Frequency,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.displayFrequency; }},
    {&files::MenuMarks::Internal,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnuInternal[0]; }},
    {&files::MenuMarks::Rising,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnurising[0]; }},
    {&files::MenuMarks::Falling,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.mnurising[1]; }},
    {&files::MenuMarks::Data2Timing,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.data2timing; }},
    {&files::MenuMarks::Data2TimingByAuto,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.data2timingbyauto; }},
    {&files::MenuMarks::TimingLine,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.timingline; }},
    {&files::MenuMarks::TimingDot,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.timingdot; }},
    {&files::MenuMarks::TimingLineDot,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.timinglinedot; }},
    {&files::MenuMarks::Filter,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.interpolatefilter; }},
    {&files::MenuMarks::Persistence,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.timingpersistence; }},
    {&files::MenuMarks::Refresh,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.refreshscreen; }},
    {&files::MenuMarks::StateDis,
     [](mainwindow::DsoQ7& m) -> tk::MenuItem& { return m.munsTATEview; }},
};

// The marks as the main window shows them; the measurement items' options are their
// window's and stay as they are.
void ReadMarks(files::MenuMarks& marks) {
    mainwindow::DsoQ7& main = Main();
    // The table pairs a field of the record with a menu item, and ApplyMarks walks the same table.
    // A new mark therefore needs only its field and one row in kMarks to be both read and applied.
    for (const auto& [field, item] : kMarks) {
        marks.*field = item(main).Checked();
    }
    // The thickness items form an indexed group with an array as their counterpart, so they are
    // copied by index instead of taking a row each in the table.
    for (int i = 0; i < files::kThicknessItems; ++i) {
        marks.Thickness[static_cast<std::size_t>(i)] = main.thickness[i].Checked();
    }
}

// The reverse of ReadMarks. It sets check marks and makes no call of its own to the routines
// behind the items, so anything else that a mark implies has to be brought about by the caller.
void ApplyMarks(const files::MenuMarks& marks) {
    mainwindow::DsoQ7& main = Main();
    for (const auto& [field, item] : kMarks) {
        item(main).SetChecked(marks.*field);
    }
    for (int i = 0; i < files::kThicknessItems; ++i) {
        main.thickness[i].SetChecked(marks.Thickness[static_cast<std::size_t>(i)]);
    }
}

void LinkSettingsFile() {
    files::SettingsHooks& f = files::SettingsWindowHooks();
    f.ArrangeTimingViews = views::ArrangeTimingViews;
    f.LayoutChannelRows = views::LayoutChannelRows;
    f.ApplyColorScheme = views::ApplyColorScheme;
    f.SetParameterCaptions = views::SetParameterCaptions;
    // The lambda gives the hook a plain call without arguments.
    f.PrepareTriggerLevels = [] { acquisition::PrepareTriggerLevels(); };
    f.InitLaGroupFormats = logic::InitLaGroupFormats;
    f.SetLaChannelWidth = logic::SetLaChannelWidth;
    f.Parameter_window1 = [](int layout) { Main().Parameter_window1(layout); };
    // The auto-save mark has a hook of its own because it is not in kMarks, so ReadMarks and
    // ApplyMarks do not carry it.
    f.SetAutoSaveMark = [](bool checked) { Main().mnuAutoSaveSetting.SetChecked(checked); };
    // The array of measurement options is left unnamed and unwritten, so the caller finds in it
    // whatever it held before the call.
    f.ReadMarks = [](files::MenuMarks& marks, std::array<bool, files::kMeasureOptions>&) {
        ReadMarks(marks);
    };
    // The options are ignored in this direction too; only the menu's marks are set.
    f.ApplyMarks = [](const files::MenuMarks& marks,
                      const std::array<bool, files::kMeasureOptions>&) { ApplyMarks(marks); };
}

// The views hold no copy of these settings: each hook reads the check mark when it is called, so
// the menu item itself is the state. The five items are also in kMarks, which means that applying
// a settings file changes what the views are told from the next call on.
void LinkViewMarks() {
    views::ViewServices& v = views::ViewHooks();
    v.PointRouting = [] { return Main().data2timing.Checked(); };
    v.AutoRouting = [] { return Main().data2timingbyauto.Checked(); };
    v.DisplayTime = [] { return Main().displaytime.Checked(); };
    v.DisplaySamples = [] { return Main().displaysample.Checked(); };
    v.DisplayFrequency = [] { return Main().displayFrequency.Checked(); };
}

} // namespace

// Has to run before anything relies on these hooks. The four steps fill one table each and do not
// use each other's results, and a repeated call stores the same functions again.
void InstallWindowLinks() {
    LinkMainWindow();
    LinkParameterWindow();
    LinkSettingsFile();
    LinkViewMarks();
}

} // namespace startup
