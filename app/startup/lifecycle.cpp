#include "app/startup/lifecycle.h"

#include <QCoreApplication>
#include <QTimer>

#include "app/acquisition/init_hardware.h"
#include "app/acquisition/instance_block.h"
#include "app/logic/la_groups.h"
#include "app/mainwindow/color_setup.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/mdi_sdi.h"
#include "app/model/model_table.h"
#include "app/model/state/program_state.h"
#include "app/routines/files/apply_setting.h"
#include "app/routines/setup/arrange_parameters.h"
#include "app/routines/acquisition/capture_loop.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/files/settings_commands.h"
#include "app/setup/form2.h"
#include "app/startup/environment.h"
#include "app/startup/error_policy.h"
#include "app/startup/startup_sequence.h"
#include "app/startup/synthetic_capture.h"
#include "app/tools/frm_measure.h"
#include "app/views/arrange_views.h"
#include "dsodriver/api/records.h"
#include "toolkit/services.h"

namespace startup {

namespace {

constexpr int kRetryMs = 20; // how often a waiting reset looks whether the capture loop ended
constexpr const char* kReplyPending = "p";
constexpr std::array<std::uint8_t, 2> kShallowModels{42, 43}; // no depth code 9
constexpr std::uint8_t kDeepestCode = 9;
constexpr int kSecondView = 1;

bool resetPending = false;

// Runs `step` once no capture loop runs: at once, or from the event loop after the loop ended.
void WhenNoCaptureRuns(void (*step)()) {
    if (!acquisition::CaptureLoopRunning()) {
        step();
        return;
    }
    QTimer::singleShot(kRetryMs, [step] { WhenNoCaptureRuns(step); });
}

// Group widths and RowCount by the new hardware; bases and bit maps stay as the user set them.
void ResetGroupWidths(state::LaGroupTable& groups) {
    const auto bases = groups.GrpBase;
    const auto bits = groups.GrpBit;
    logic::InitLaGroupWidths();
    groups.GrpBase = bases;
    groups.GrpBit = bits;
}

void RebuildAfterReset() {
    state::ProgramState& p = state::Program();
    SkipOnFailure([&] { ResetGroupWidths(p.laGroups); });
    if (std::find(kShallowModels.begin(), kShallowModels.end(), p.model.ModelCode) !=
            kShallowModels.end() &&
        p.acquisition.Depth == kDeepestCode) {
        p.acquisition.Depth = kDeepestCode - 1;
    }
    CreateBuffersOrTell(p);
    // The arrangement below sets AnalogCount for the model just detected; the rows to fill are
    // that model's already.
    const model::ModelRow* row = model::FindModelRow(p.model.ModelCode);
    FillAnalogMidScale(p.data, row != nullptr ? row->analogCount : p.model.AnalogCount);
    SkipOnFailure([] { logic::InitLaGroupFormats(); });
    SkipOnFailure([] { logic::SetLaChannelWidth(); });
    SkipOnFailure([] { model::ArrangeParameterWindow(); });
    SkipOnFailure([] { files::ApplySetting(); });
    SkipOnFailure([&] { views::ArrangeTimingViews(p.views.WinIdx); });
    SkipOnFailure([] { views::RefreshAllViews(); });
    SkipOnFailure([] { setup::Form2Window().Combo2.SetListIndex(0); });
    if (p.model.AnalogCount == state::kAnalogChannels) {
        mainwindow::DsoQ7& main = mainwindow::MainWindow();
        main.munTiming[kSecondView].SetChecked(false);
        main.munTiming_Click(kSecondView);
    }
    resetPending = false;
}

void DetectAgain() {
    state::ProgramState& p = state::Program();
    acquisition::SharedInstanceBlock& block = acquisition::InstanceBlock();
    block.ForgetMarker();
    SkipOnFailure([&] { acquisition::InitHardware(block); });
    if (p.model.ModelCode == 0) {
        mainwindow::MDI_SDI& dialog = mainwindow::StartupDialog();
        dialog.HideStartupChoices();
        dialog.Show();
        p.ui.MdiSdiReply = kReplyPending;
        WaitForDialogReply(p);
        if (mainwindow::MDI_SDI* open = mainwindow::StartupDialogIfLoaded()) {
            open->Unload();
        }
    }
    // "go" may have been pressed during the waits above: the buffer waits for that loop too.
    WhenNoCaptureRuns(RebuildAfterReset);
}

} // namespace

void Shutdown() {
    if (mainwindow::Color* color = mainwindow::ColorWindowIfLoaded()) {
        color->Unload();
    }
    if (tools::frmMeasure* measure = tools::MeasureWindowIfLoaded()) {
        measure->Unload();
    }
    // The Parameters window to its normal state, the file to the start directory; a file that
    // cannot be written is given up without a message.
    SkipOnFailure([] { files::SaveDefaultSettingsAtExit(); });
    acquisition::InstanceBlock().ReleaseInstanceSlot();
    Env().endProcess();
}

void menureset_Click() {
    state::ProgramState& p = state::Program();
    p.acquisition.StopCapture = 1;
    p.driver.DsoShadow[dsow3::shadow::kRecalRequest] = 1;
    p.ui.SettingsChanged = 1;
    if (resetPending) {
        return;
    }
    resetPending = true;
    WhenNoCaptureRuns(DetectAgain);
}

bool ResetPending() {
    return resetPending;
}

void runprogram_Click() {
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    if (!tk::StartProcess(program, {})) {
        tk::MsgBox(kCannotStartCopy);
    }
}

} // namespace startup
