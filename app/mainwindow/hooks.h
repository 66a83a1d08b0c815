#pragma once
// What the main window calls in subsystems built elsewhere: the handlers of the menu items they
// own, and the routines the main window's own handlers use. Each owning subsystem installs its
// entries at start-up; an entry not installed does nothing (a query answers its default).

#include <functional>
#include <utility>

namespace tk {
class Form;
}

namespace mainwindow {

struct MainWindowHooks {
    using Action = std::function<void()>;
    using Indexed = std::function<void(int index)>;
    using Place = std::function<void(tk::Form& form, int x, int y)>;

    // Settings, data files and output.
    Action mnuFileOpen_Click, mnuFileSaveAs_Click, mnuExcel_Click, mnuLoadSetting_Click;
    Action mnuLoaddefaultSetting_Click, mnuSaveSetting_Click, mnuAutoSaveSetting_Click;
    Action fileprintsetup_Click;
    Indexed mnuLoaddata_Click, mnuSaveTxtCh_Click, mnuPrintOut_Click;
    Action ApplySetting; // pushes the stored settings into the controls
    // Acquisition control.
    Indexed menutime_Click;
    Action instantshow_Click;
    std::function<int()> InstanceSlot; // this copy's slot 0..9; 0 when not installed
    // Shutdown, reset and further copies.
    Action runprogram_Click, fileexit_Click, menureset_Click;
    // Analysis tools.
    Action mnuSearch_Click, mnubackup_Click, mnuMeasureSetup_Click, mDisplay_Measurements_Click;
    Action mnuXYplot_Click, mnuMeasure_Click;
    Indexed mnuCount_Click, mnuCountRes_Click, mnuCountppm_Click, mnuPjitter_Click;
    Indexed mnuFFTopt_Click;
    // Logic-analyzer setup.
    Action munsTATE_Click, munsTATETIMING_Click, munsTATEview_Click, pod_Click;
    // Channel and trigger setup.
    Action mnutrigger_Click, ShowChannelPairNames, SetTrigModeText;
    Indexed setdisdiv, setdisdiv1; // volts/div of the shown pair's first and second channel
    // Timing views.
    Indexed ArrangeTimingViews;
    Action ApplyColorScheme, SyncTriggerCursorToViews, ShowPairColors;
    Place ShowOnTop, KeepOnTop; // move a window to (x, y) screen pixels and keep it on top
};

MainWindowHooks& Hooks();

// Runs a hook when it is installed.
template <class F, class... A> void Call(const F& hook, A&&... args) {
    if (hook) {
        hook(std::forward<A>(args)...);
    }
}

} // namespace mainwindow
