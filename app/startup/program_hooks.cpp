#include "app/startup/program_hooks.h"

#include "app/acquisition/capture_hooks.h"
#include "app/acquisition/capture_loop.h"
#include "app/acquisition/capture_timers.h"
#include "app/acquisition/instance_block.h"
#include "app/acquisition/toolbar_keys.h"
#include "app/files/data_file_pair.h"
#include "app/files/file_hooks.h"
#include "app/files/settings_commands.h"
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

// Shutdown, "&Reset", further copies, and the settings file at start-up and exit.
void InstallLifecycleHooks() {
    mainwindow::MainWindowHooks& h = mainwindow::Hooks();
    h.fileexit_Click = Shutdown;
    h.menureset_Click = menureset_Click;
    h.runprogram_Click = runprogram_Click;
    h.InstanceSlot = [] { return static_cast<int>(Block().InstanceSlot); };
    StartupHooks& s = Hooks();
    s.LoadDefaultSettings = files::LoadDefaultSettingsAtStart;
    s.SaveDefaultSettings = files::SaveDefaultSettingsAtExit;
}

// The capture loop's timers and its running state, which start-up, "&Reset" and the views use.
void InstallCaptureHooks() {
    StartupHooks& s = Hooks();
    s.ArmVbarTimer = acquisition::RestartVbarTimer;
    s.EnableCaptureTimers = acquisition::EnableCaptureTimers;
    s.CaptureLoopRunning = acquisition::CaptureLoopRunning;
    views::ViewHooks().RestartVbarTimer = acquisition::RestartVbarTimer;
    // The companion's name follows from the data file's; the data file pair derives it itself.
    acquisition::CaptureHooks().RepeatSave = [](const std::string&, const std::string& dataFile,
                                                int slot) { files::SaveDataPair(dataFile, slot); };
    acquisition::CaptureHooks().Text1_Validate = [] { setup::Form2Window().Text1_Validate(); };
    s.SetTrigLevelRange = setup::SetTrigLevelRange;
}

} // namespace

void InstallProgramHooks() {
    InstallWindowLinks();
    views::InstallViewPainting();
    views::InstallViewControls();
    acquisition::InstallCaptureControls();
    setup::InstallTriggerSetup();
    InstallCaptureHooks();
    logic::InstallLogicHooks();
    tools::InstallToolHooks();
    files::InstallFileHooks();
    InstallLifecycleHooks();
}

} // namespace startup
