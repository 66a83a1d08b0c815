/*
 * Runs start-up in three stages that hand one shared ProgramState along: first defaults, then
 * hardware detection with the building of the windows, then presets and initialisation. The middle
 * stage stops in an event loop until the start-up dialog is answered. The answer settles WinLast,
 * the index of the last view, from which the menus, the tool scroll bars, the capture buffers and
 * the view windows take their size, so those steps have to follow the reply.
 */
#include "app/startup/startup_sequence.h"

#include <algorithm>

#include "app/acquisition/capture_buffers.h"
#include "app/acquisition/init_hardware.h"
#include "app/acquisition/instance_block.h"
#include "app/logic/la_groups.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/mdi_sdi.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/form2.h"
#include "app/startup/environment.h"
#include "app/startup/error_policy.h"
#include "app/startup/first_defaults.h"
#include "app/startup/memory_report.h"
#include "app/startup/presets.h"
#include "app/startup/view_windows.h"
#include "app/tools/frm_function.h"
#include "app/tools/frm_measure.h"
#include "dsodriver/api/records.h"
#include "toolkit/services.h"
#include "toolkit/text/conversions.h"

namespace startup {

namespace {

constexpr int kThresholdBars = 2;
constexpr std::int32_t kThresholdMax = 166;
constexpr std::int32_t kThresholdMaxExpansion = 391;
constexpr std::int32_t kThresholdStart = 79;
constexpr std::int32_t kLevelBarMax = 160;
constexpr std::int32_t kDelayScaleNormal = 512;
constexpr std::uint8_t kAmplifierAdjusted = 1;
constexpr int kFirstViewPrintItem = 2; // mnuPrintOut(k + 2) prints view k
constexpr int kLastPrintItem = 12;
constexpr int kWaitMs = 1; // a wait lets events run and sleeps at most this long between them
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kFirstRowTop = 265;
constexpr std::int32_t kStartRecLen = 16384;

// Math-channel defaults: list bytes 0, 1, 2, 4 and 5 (byte 3 keeps its value).
constexpr std::array<std::pair<int, std::uint8_t>, 5> kFuncSources{
    {{0, 0}, {1, 1}, {2, 2}, {4, 1}, {5, 2}}};

// FFT defaults.
constexpr std::array<std::int16_t, 2> kFftLevels{28, 228};
constexpr std::array<std::int32_t, 2> kFftFreqs{500, 1500};
constexpr std::uint8_t kFftZoomIndex = 2, kFftDbDiv = 2, kFftOffset = 50, kFftGain = 2;
constexpr std::uint8_t kFftWindow = 1, kFftPoints = 2;

// The expansion mode raises the upper limit of the threshold bars from 166 to 391. The start value
// 79 lies inside both ranges, so it needs no case of its own.
void SetThresholdRanges(state::ProgramState& p) {
    setup::Form2& form2 = setup::Form2Window();
    const std::int32_t max = p.model.laJ313mode == 1 ? kThresholdMaxExpansion : kThresholdMax;
    for (int i = 0; i < kThresholdBars; ++i) {
        // An index without a bar is passed over, so the loop does not depend on both bars being on
        // the form.
        if (form2.VScroll2.Exists(i)) {
            form2.VScroll2[i].SetMin(0);
            form2.VScroll2[i].SetMax(max);
            form2.VScroll2[i].SetValue(kThresholdStart);
        }
    }
    mainwindow::MainWindow().VScroll5.SetMax(kLevelBarMax);
}

// Stores the number of views offered in WinLast before the user has replied, and the caption of
// Check2 names that same number. A ticked box therefore only has to leave WinLast alone, while an
// unticked one makes the caller replace it.
void ShowStartupDialog(state::ProgramState& p, mainwindow::MDI_SDI& dialog) {
    dialog.Show();
    // A single memory reading feeds both captions and the offer, so the three agree with each
    // other.
    const MemoryFigures memory = FiguresOf(Env().memoryStatus());
    dialog.Label1.SetCaption(MemorySizeText(memory));
    dialog.Label4.SetCaption(AvailableMemoryText(memory));
    p.views.WinLast = OfferedLastView(memory);
    dialog.Label2.SetCaption("");
    dialog.Label3.SetCaption(kViewsOfferNote);
    dialog.Check2.SetCaption(ViewsOfferCaption(p.views.WinLast));
}

// Hides the print items of views that will not be offered and puts the number of views into two
// captions. With WinLast = 3, items 2 to 5 stay, items 6 to 12 are hidden, and the captions speak
// of Data1-4. Hidden items are not shown again here.
void SetViewMenus(state::ProgramState& p) {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    // The clamp protects the item arithmetic below from a WinLast outside the view range; the
    // stored value is left as it is.
    const int winLast = std::clamp(p.views.WinLast, 0, state::kMaxViews - 1);
    for (int item = kFirstViewPrintItem + winLast + 1; item <= kLastPrintItem; ++item) {
        main.mnuPrintOut[item].SetVisible(false);
    }
    const std::string views = tk::Str(winLast + 1);
    main.data2timing.SetCaption("Data1-" + views + " to timing by &point");
    main.data2timingbyauto.SetCaption("Data1-" + views + " to timing by &auto");
}

// Both tool windows choose a view with a bar running from 0 to WinLast. FuncView and MeasView are
// zeroed to match the bars' start position, and outside the two guarded steps, so the state is set
// without regard to how the window steps end.
void SetToolDefaults(state::ProgramState& p) {
    SkipOnFailure([&] {
        tk::ScrollBar& bar = tools::FunctionWindow().VScroll2;
        bar.SetMax(p.views.WinLast);
        bar.SetValue(0);
    });
    SkipOnFailure([&] {
        tk::ScrollBar& bar = tools::TestItemWindow().VScroll2;
        bar.SetMax(p.views.WinLast);
        bar.SetValue(0);
    });
    p.math.FuncView = 0;
    p.measure.MeasView = 0;
    for (const auto& [index, value] : kFuncSources) {
        p.math.FuncSource[static_cast<std::size_t>(index)] = value;
    }
    p.math.FuncOperator = 0;
    for (auto& perView : p.math.FuncVdiv) {
        perView.fill(state::kMathVdivDefault);
    }
    p.math.FuncOffset.fill(state::kMathOffsetDefault);
}

// The hardware tests start at "NO": the test choice 0 would run a converter test that alters
// every capture as soon as the access code is typed.
void SetHardwareTestDefaults(state::ProgramState& p) {
    p.hardwareTest.TestMode = state::kTestNone;
    p.hardwareTest.TestCodeText = state::kTestCodeStart;
    p.driver.DsoShadow[dsow3::shadow::kDetected] = kAmplifierAdjusted;
}

// Shows the timing entries of views 0 to WinLast and hides the rest, then records each shown
// entry's check mark as the text "True" or "False". TimingMenuState entries beyond WinLast keep
// what they held.
void SetTimingMenu(state::ProgramState& p) {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    const int winLast = std::clamp(p.views.WinLast, 0, state::kMaxViews - 1);
    main.munTiming.ForEach([&](int i, tk::MenuItem& item) { item.SetVisible(i <= winLast); });
    for (int v = 0; v <= winLast; ++v) {
        p.views.TimingMenuState[static_cast<std::size_t>(v)] =
            main.munTiming[v].Checked() ? "True" : "False";
    }
}

void SetFftDefaults(state::ProgramState& p) {
    state::FftState& f = p.fft;
    f.FftLevelPos = kFftLevels;
    f.FftFreqPos = kFftFreqs;
    f.FftStart = 0;
    f.FftSource = 0;
    // This is an index into the table of zoom factors, not a factor: entry 2 stands for 5 bins per
    // pixel.
    f.FftZoomIdx = kFftZoomIndex;
    f.FftDbDiv = kFftDbDiv;
    f.FftOffset = {kFftOffset, kFftOffset};
    f.FftGain = kFftGain;
    f.FftWindow = kFftWindow;
    f.FftPoints = kFftPoints;
    // Both lengths start equal because they work together: RecLen limits the samples the spectrum
    // is computed from, and FftLen scales its frequency axis.
    p.acquisition.RecLen = kStartRecLen;
    p.acquisition.FftLen = kStartRecLen;
}

} // namespace

bool WaitForDialogReply(state::ProgramState& p) {
    // The loop has no other way out, so whatever closes the dialog has to set the reply to OK, or
    // start-up waits here for good.
    while (p.ui.MdiSdiReply != mainwindow::kReplyOk) {
        tk::WaitEvents(kWaitMs);
    }
    return mainwindow::ViewsBoxTickedAtReply();
}

void CreateBuffersOrTell(state::ProgramState& p) {
    // The message does not stop start-up; the caller goes on to build the windows without capture
    // data.
    if (!acquisition::CreateCaptureBuffers(p)) {
        tk::MsgBox(kNoCaptureBuffer);
    }
}

void DetectAndBuildWindows(state::ProgramState& p) {
    SkipOnFailure([] { acquisition::InitHardware(acquisition::InstanceBlock()); });
    // Set here and again just before the view windows are created, so the flag reads busy at that
    // point whatever the steps between have left in it.
    p.ui.BusyFlag = state::kBusy;
    SkipOnFailure([&] { SetThresholdRanges(p); });
    p.acquisition.DelayScale = kDelayScaleNormal;
    p.driver.DsoShadow[dsow3::shadow::kGuiCell1001] = 0;
    p.driver.DsoShadow[dsow3::shadow::kTestMode] = state::kTestNone;
    p.driver.DsoShadow[dsow3::shadow::kTrigPosFull] = 0;
    p.files.SettingsBase = kSettingsBase;

    mainwindow::MDI_SDI& dialog = mainwindow::StartupDialog();
    SkipOnFailure([&] { ShowStartupDialog(p, dialog); });
    // An unticked box gives up the offered number and leaves WinLast at 1, which means two views.
    if (!WaitForDialogReply(p)) {
        p.views.WinLast = 1;
    }
    // The dialog may already be gone if the user closed it, so it is looked up again instead of
    // going through the reference taken above.
    if (mainwindow::MDI_SDI* open = mainwindow::StartupDialogIfLoaded()) {
        open->Unload();
    }

    SkipOnFailure([&] { SetViewMenus(p); });
    // Waits until after the reply because the buffer size depends on the number of views.
    SkipOnFailure([&] { CreateBuffersOrTell(p); });
    SkipOnFailure([] { logic::InitLaGroupWidths(); });
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    // A further copy ends start-up in the normal state below the first copy's window, and is
    // shown so from the start: a window manager that has not yet taken a window being mapped
    // misses the request to leave the maximised state, and maximises it over the first copy.
    if (p.views.OneMonitor != 0 && acquisition::InstanceBlock().FirstCopy()) {
        main.SetWindowState(tk::WindowState::Maximized);
    }
    main.Show();
    SkipOnFailure([] { logic::InitLaGroupFormats(); });
    SkipOnFailure([] { logic::InitUserTables(); });
    SkipOnFailure([&] { SetToolDefaults(p); });
    SetHardwareTestDefaults(p);
    acquisition::CheckWindowsVersion();
    p.colors.WhiteColor = kWhite;
    p.views.RowTop = kFirstRowTop;
    SkipOnFailure([&] { SetTimingMenu(p); });
    p.ui.BusyFlag = state::kBusy;
    // Has to come before DressFirstView, which finds the first window through Wins[0] and does
    // nothing when that pointer is null.
    SkipOnFailure([&] { CreateViewWindows(p); });
    SkipOnFailure([&] { DressFirstView(p); });
    SetFftDefaults(p);
    SkipOnFailure([] { setup::BuildTriggerBitTable(); });
}

void RunStartUp() {
    state::ProgramState& p = state::Program();
    SetFirstDefaults(p);
    // Returns only after the dialog has been answered, so the presets that follow meet a settled
    // number of views and windows that have been through their creation step.
    DetectAndBuildWindows(p);
    SetPresetsAndInitialise(p);
}

} // namespace startup
