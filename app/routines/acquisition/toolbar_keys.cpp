#include "app/routines/acquisition/toolbar_keys.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <array>
#include <string>

#include "app/acquisition/driver_calls.h"
#include "app/acquisition/hardware_token.h"
#include "app/acquisition/toolbar_ui.h"
#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/acquisition/autoset.h"
#include "app/routines/acquisition/capture_loop.h"
#include "app/routines/acquisition/capture_timers.h"
#include "app/tools/frequency_counter.h"

namespace acquisition {

namespace {

constexpr std::array<std::int32_t, 3> kSaveLimits{10, 100, 1000};

using KeyHandler = void (*)();
struct KeyRow {
    std::string_view key;
    KeyHandler handler;
};
constexpr std::array<KeyRow, 5> kKeyHandlers{{
    {kKeyGo, RunCapture},
    {kKeyStop, StopKey},
    {kKeyComplete, CompleteKey},
    {kKeyAutoset, AutosetKey},
    {kKeyForcetrig, ForcetrigKey},
}};

// Runs `action` on the hardware once no other copy is using it. With a stop request pending it
// does not wait; while another copy then holds the hardware the action is left out rather than
// disturb that copy's capture. False when it was left out.
template <class F> bool WithHardware(F&& action) {
    if (!WaitHardwareFree()) {
        return false;
    }
    action();
    ReleaseHardwareToken();
    return true;
}

// Tells the user that the key's action was left out because another copy holds the hardware.
void ShowLeftOut(std::string_view key) {
    ShowStatus(std::string(kKeyLeftOut) + std::string(key));
}

} // namespace

void Toolbar1_ButtonClick(std::string_view key) {
    for (const KeyRow& row : kKeyHandlers) {
        if (row.key == key) {
            row.handler();
            return;
        }
    }
}

void StopKey() {
    state::ProgramState& p = state::Program();
    if (AutoRoutingChecked()) {
        p.data.AutoSlot = 0;
    }
    p.acquisition.TriggerTimeout = 0;
    ShowStatus("");
    p.acquisition.StopCapture = 1;
    tools::RestartCounterRuns();
    SetStopPressed(false);
}

void CompleteKey() {
    if (!WithHardware([] { ForceComplete1(state::Program()); })) {
        ShowLeftOut(kKeyComplete);
    }
    StampViewCaptions();
}

void AutosetKey() {
    if (state::Program().model.HardwareFound == 0) {
        return;
    }
    const bool done = WithHardware(Autoset0);
    SetStopPressed(true);
    StopKey(); // empties the status box: the note comes after it
    if (!done) {
        ShowLeftOut(kKeyAutoset);
    }
}

void ForcetrigKey() {
    if (!WithHardware([] { ForceTrigger1(state::Program()); })) {
        ShowLeftOut(kKeyForcetrig);
    }
}

void menutime_Click(int index) {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    if (!main.menutime.Exists(index)) {
        return;
    }
    tk::MenuItem& chosen = main.menutime[index];
    chosen.SetChecked(!chosen.Checked());
    main.menutime.ForEach([&](int k, tk::MenuItem& item) {
        if (k != index) {
            item.SetChecked(false);
        }
    });
    state::AcquisitionSettings& a = state::Program().acquisition;
    a.SaveCount = 0;
    if (chosen.Checked() && index >= 0 && index < static_cast<int>(kSaveLimits.size())) {
        a.SaveLimit = kSaveLimits[static_cast<std::size_t>(index)];
    }
}

void instantshow_Click() {
    tk::MenuItem& item = mainwindow::MainWindow().instantshow;
    item.SetChecked(!item.Checked());
}

void WireToolbar(mainwindow::DsoQ7& main) {
    AddToolbarButtons(main);
    main.Toolbar1.ButtonClick = [](tk::ToolbarButton& button) {
        if (button.Key() == kKeyGo) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { RunCapture(); }, Qt::QueuedConnection);
            return;
        }
        Toolbar1_ButtonClick(button.Key());
    };
    main.Timer1.Tick = Timer1_Timer;
}

} // namespace acquisition
