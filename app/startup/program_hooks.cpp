/*
 * Connects the parts of the program at run time by storing functions in their hook tables, so that
 * one part can call another without naming it. InstallProgramHooks runs each part's installer, and
 * two local functions fill the entries for lifecycle and capture. It has to run before the first
 * call that goes through one of these hooks.
 */
#include "app/startup/program_hooks.h"

#include "app/acquisition/capture_hooks.h"
#include "app/acquisition/capture_loop.h"
#include "app/acquisition/capture_timers.h"
#include "app/acquisition/instance_block.h"
#include "app/acquisition/toolbar_keys.h"
#include "app/files/data_file_pair.h"
#include "app/files/file_hooks.h"
#include "app/logic/logic_windows.h"
#include "app/mainwindow/hooks.h"
#include "app/setup/form2.h"
#include "app/setup/trigger_routines.h"
#include "app/startup/lifecycle.h"
#include "app/startup/startup_hooks.h"
#include "app/startup/window_links.h"
#include "app/tools/tool_hooks.h"
#include "app/views/view_controls.h"
#include "app/views/view_painting.h"
#include "app/views/view_services.h"

namespace startup {

namespace {

// Shutdown, "&Reset" and further copies.
void InstallLifecycleHooks() {
    mainwindow::MainWindowHooks& h = mainwindow::Hooks();
    h.fileexit_Click = Shutdown;
    h.menureset_Click = menureset_Click;
    h.runprogram_Click = runprogram_Click;
    // Block() is asked at each call, so the answer is the slot held at that moment and not the one
    // at installation.
    h.InstanceSlot = [] { return static_cast<int>(Block().InstanceSlot); };
}

// The capture loop's running state, which "&Reset" uses, and the timer the views restart.
void InstallCaptureHooks() {
    StartupHooks& s = Hooks();
    s.CaptureLoopRunning = acquisition::CaptureLoopRunning;
    views::ViewHooks().RestartVbarTimer = acquisition::RestartVbarTimer;
    // The companion's name follows from the data file's; the data file pair derives it itself.
    acquisition::CaptureHooks().RepeatSave = [](const std::string&, const std::string& dataFile,
                                                int slot) { return files::SaveDataPair(dataFile, slot); };
    // The window is looked up when the hook runs; no reference is stored, since start-up can
    // unload that window.
    acquisition::CaptureHooks().Text1_Validate = [] { setup::Form2Window().Text1_Validate(); };
}

} // namespace

void InstallProgramHooks() {
    InstallWindowLinks();
    views::InstallViewPainting();
    views::InstallViewControls();
    acquisition::InstallCaptureControls();
    setup::InstallTriggerSetup();
    // Placed after the view and capture installers because it writes single entries into their
    // hook tables.
    InstallCaptureHooks();
    logic::InstallLogicHooks();
    tools::InstallToolHooks();
    files::InstallFileHooks();
    InstallLifecycleHooks();
}

} // namespace startup
