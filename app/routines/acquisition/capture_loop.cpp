#include "app/routines/acquisition/capture_loop.h"

#include <QDateTime>
#include <QLocale>

#include <cstdint>
#include <ctime>
#include <string>

#include "app/acquisition/capture_rules.h"
#include "app/acquisition/channel_mirror.h"
#include "app/acquisition/driver_calls.h"
#include "app/acquisition/hardware_token.h"
#include "app/acquisition/la_arming.h"
#include "app/acquisition/poll_pacer.h"
#include "app/acquisition/test_mode_swap.h"
#include "app/acquisition/toolbar_ui.h"
#include "app/acquisition/trigger_levels.h"
#include "app/mainwindow/open_views.h"
#include "app/model/repeat_save_names.h"
#include "app/routines/acquisition/capture_timers.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/files/data_file_pair.h"
#include "app/routines/acquisition/software_capture.h"
#include "app/setup/form2.h"
#include "app/tools/frm_measure.h"
#include "app/views/form1.h"
#include "dsodriver/api/dsow3.h"
#include "platform/clock.h"
#include "render/api/measure.h"

namespace acquisition {

namespace {

constexpr std::uint8_t kDeepDepth = 7; // depth codes above it are deep records
constexpr int kLaRecLenBoards = 4;

bool running = false;

// The hardware token of one pass, given back on every way out of it.
class PassToken {
  public:
    PassToken() : held_(AcquireHardwareToken()) {}
    ~PassToken() { Release(); }
    PassToken(const PassToken&) = delete;
    PassToken& operator=(const PassToken&) = delete;
    void Release() {
        if (held_) {
            ReleaseHardwareToken();
            held_ = false;
        }
    }

  private:
    bool held_;
};

// Why a pass ended before its poll said so, other than a stop or a settings change.
enum class Abort { None, DeviceGone, NoBuffer };

struct Run {
    std::uint8_t status = kPollPreTrigger; // carries an 8 into the next pass
    int slot = 0;                          // the capture slot
    std::uint8_t rate = 0;                 // the pass rate
    Abort abort = Abort::None;
};

// The waits go on while nothing asked them to end.
bool Going(const state::ProgramState& p, const Run& run) {
    return p.acquisition.StopCapture == 0 && p.ui.SettingsChanged == 0 && run.abort == Abort::None;
}

std::uint8_t Poll(state::ProgramState& p, Run& run) {
    const auto rows = SlotRows(p, run.slot);
    if (!rows) {
        run.abort = Abort::NoBuffer;
        return run.status;
    }
    const std::uint8_t status = PollCapture(p, *rows, run.slot, run.rate);
    if (status == dsow3::kPollDeviceGone) {
        run.abort = Abort::DeviceGone;
    }
    return status;
}

int CurrentView(const state::ProgramState& p) {
    const int v = p.views.WinIdx;
    return v >= 0 && v < state::kMaxViews ? v : 0;
}

std::int32_t TriggerCursor(const state::ProgramState& p, int view) {
    return p.cursors.Cursor[static_cast<std::size_t>(view)][state::kCursorT];
}

void SetTrigPos(state::ProgramState& p, int slot, std::int32_t position) {
    if (slot >= 0 && slot < state::kMaxDataSlots) {
        p.data.TrigPosAdj[static_cast<std::size_t>(slot)] = position;
    }
}

// The capture slot is the current view's, its trigger position the view's trigger cursor; with
// automatic routing the views move on to the next slots and every slot takes view 0's cursor.
int AimCaptureSlot(state::ProgramState& p) {
    const int v = CurrentView(p);
    int slot = p.data.DataSlot[static_cast<std::size_t>(v)];
    SetTrigPos(p, slot, TriggerCursor(p, v));
    if (AutoRoutingChecked()) {
        views::NextAutoDataSlot();
        slot = p.data.AutoSlot;
        for (int s = 0; s <= p.views.WinLast && s < state::kMaxDataSlots; ++s) {
            SetTrigPos(p, s, TriggerCursor(p, 0));
        }
    }
    return slot;
}

void ArmCapture(state::ProgramState& p, Run& run) {
    if (p.model.laJ313mode == 1) {
        StartLaCapture(p);
    }
    PrepareTriggerLevels();
    const auto rows = SlotRows(p, run.slot);
    if (!rows) {
        run.abort = Abort::NoBuffer;
        return;
    }
    Capture1(p, *rows, run.slot, run.rate);
}

ForceInputs ForceInputsOf(const state::ProgramState& p) {
    return {p.acquisition.Capture,     p.acquisition.TriggerTimeout, p.model.laJ313mode,
            p.trigger.trigboardsource, p.trigProgram.TrigTableBuilt, p.trigger.TrigCh,
            p.model.AnalogCount};
}

// Reads the completed real-time capture into the capture slot; false when the slot is gone.
bool ReadBack(state::ProgramState& p, Run& run) {
    const auto rows = SlotRows(p, run.slot);
    if (!rows) {
        run.abort = Abort::NoBuffer;
        return false;
    }
    const std::uint32_t tick = platform::GetTickCount();
    const bool bySlot = PointRoutingChecked() || AutoRoutingChecked();
    p.acquisition.WinTick[static_cast<std::size_t>(bySlot ? run.slot : 0)] =
        static_cast<std::int32_t>(tick);
    EndCapture11(p, *rows, run.slot, run.rate);
    if (p.model.laJ313mode == 1) {
        state::DriverParams& d = p.driver;
        for (int b = 0; b < kLaRecLenBoards; ++b) {
            d.LaRecLen[static_cast<std::size_t>(b)] = p.acquisition.RecLen;
        }
        d.LaCapFlags[state::kCapDeepRecord] = p.acquisition.Depth > kDeepDepth ? 1 : 0;
        EndLaCapture(p, run.slot);
        if (p.trigger.trigboardsource == 1) {
            p.data.Adjaddr[static_cast<std::size_t>(run.slot)][0] = p.data.SlotTimeAdj[0];
        }
    }
    ApplyTestModeSwap(run.slot);
    return true;
}

void FilterSlot(state::ProgramState& p, int slot) {
    std::uint8_t* rows[4] = {};
    for (int r = 0; r < 4; ++r) {
        rows[r] = state::RowAddress(p.data, state::kRowAnalogA1 + r, slot);
        if (rows[r] == nullptr) {
            return;
        }
    }
    outr5::Filter(rows[0], rows[1], rows[2], rows[3], p.acquisition.RecLen, p.model.ModelCode,
                  static_cast<std::int32_t>(p.data.geometry.SamplesPerRow()));
}

// The repeat save of a fresh capture. Returns the name of the data file that could not be
// saved, or an empty text; the capture goes on either way.
std::string RepeatSave(state::ProgramState& p, int slot) {
    state::AcquisitionSettings& a = p.acquisition;
    std::string failed;
    if (a.SaveCount != a.SaveLimit && AnyRepeatSaveChecked()) {
        const model::RepeatSaveNames names = model::RepeatSaveNamesFor(a.SaveCount);
        p.files.DataFileName = names.dataFile;
        p.files.CfgFileName = names.cfgFile;
        // The data file pair writes the settings companion beside the data file.
        if (!files::SaveDataPair(names.dataFile, slot)) {
            failed = names.dataFile;
        }
        ++a.SaveCount;
    }
    if (a.SaveCount == a.SaveLimit) {
        UncheckRepeatSave();
    }
    return failed;
}

// One pass of the loop. A pass ends its waits early on a stop request, a settings change, a
// vanished instrument or a capture slot that no longer exists; the last two end the run.
void RunPass(state::ProgramState& p, Run& run) {
    state::AcquisitionSettings& a = p.acquisition;
    PassToken token;
    if (p.ui.SettingsChanged == 1 || a.ProbeChanged == 1) {
        PublishChannelSettings();
        p.ui.SettingsChanged = 0;
        a.ProbeChanged = 0;
    }
    ReceiveChannelSettings();
    run.rate = p.timebase.RateIdx;
    if (AutoRoutingChecked()) {
        p.data.AutoSlot = p.data.AutoSlot >= p.views.WinLast ? 0 : p.data.AutoSlot + 1;
    }
    // The slot and its trigger position are settled before the arming, so a trigger cursor
    // moved during the previous pass reaches this capture, not only its poll and read-back.
    run.slot = AimCaptureSlot(p);
    if (a.StopCapture == 0) {
        ArmCapture(p, run);
    }
    SetGoPressed(true);
    run.slot = AimCaptureSlot(p);

    PollPacer pace(PollInterval(run.rate));
    const auto going = [&] { return Going(p, run); };
    run.status = run.status == kPollNextPass ? Poll(p, run) : kPollPreTrigger;
    while (run.status == kPollPreTrigger && Going(p, run)) {
        run.status = Poll(p, run);
        ShowStatus(kStatusPreTrigger);
        pace.Round(going);
    }
    Timer3().SetInterval(TriggerWaitInterval(p.timebase.RateIdx));
    Timer3().SetEnabled(true);
    a.TriggerTimeout = 0;
    while (run.status == kPollWaiting && Going(p, run)) {
        if (ForceBeforeWaitingPoll(ForceInputsOf(p))) {
            ForceTrigger1(p);
        }
        if (p.model.laJ313mode == 1) {
            PollLaCapture(p);
        }
        run.status = Poll(p, run);
        ShowStatus(kStatusWaiting);
        pace.Round(going);
    }
    while (run.status != kPollComplete && run.status != kPollNextPass && Going(p, run)) {
        run.status = Poll(p, run);
        if (run.status == kPollWaiting && a.Capture == kModeAuto && a.TriggerTimeout == 1) {
            ForceTrigger1(p);
        }
        ShowStatus(run.status == kPollWaiting ? kStatusWaiting : kStatusFilling);
        pace.Round(going);
    }

    const bool complete = run.status == kPollComplete;
    const bool realTime = p.timebase.ClockCode == 0;
    if (complete) {
        ShowStatus(kStatusGettingData);
    }
    // New samples in the slot: read back now, or merged by the poll at an equivalent-time rate.
    bool fresh = complete && !realTime;
    if (complete && realTime && Going(p, run)) {
        fresh = ReadBack(p, run);
    }
    token.Release();

    tools::RefreshMeasureBox();
    // Smoothing and saving act on new samples only: smoothing a slot again on every pass
    // without a capture would wear its data down, and a save would store an old capture
    // under a new number.
    if (fresh && FilterChecked()) {
        FilterSlot(p, run.slot);
    }
    std::string saveFailed;
    if (fresh) {
        saveFailed = RepeatSave(p, run.slot);
    }
    if (complete) {
        views::RefreshAllViews();
        if (realTime) {
            run.status = kPollPreTrigger;
        }
    }
    if (a.Capture != kModeSingle && AutoRoutingChecked()) {
        views::NextAutoDataSlot();
    }
    if (run.status == kPollComplete && !realTime && a.Capture != kModeSingle) {
        run.status = kPollPreTrigger;
    }
    ShowCount(a.CaptureCount);
    if (run.abort == Abort::DeviceGone) {
        ShowStatus(kStatusDeviceGone);
    } else {
        ShowStatus(saveFailed.empty() ? kStatusCompleted : kStatusSaveFailed + saveFailed);
    }
    a.CaptureCount = CountAfterPass(a.CaptureCount, p.ui.SettingsChanged == 1, p.timebase.ClockCode,
                                    a.Capture, run.status);
    if (run.abort != Abort::None) {
        a.CaptureCount = 0;
    }
}

struct ClockTexts {
    std::time_t second = -1;
    std::string date;
    std::string time;
};

// The date and time in the user's locale format. They change once a second, so a run ended
// within the same second as the last one reuses them rather than convert the clock again.
const ClockTexts& CurrentClockTexts() {
    static ClockTexts texts;
    const std::time_t second = std::time(nullptr);
    if (second != texts.second) {
        const QLocale locale; // the user's, read once at start-up
        const QDateTime now = QDateTime::currentDateTime();
        texts.second = second;
        texts.date = locale.toString(now.date(), QLocale::ShortFormat).toStdString();
        texts.time = locale.toString(now.time(), QLocale::LongFormat).toStdString();
    }
    return texts;
}

void RunSoftwareCapture() {
    SetGoPressed(true);
    {
        PassToken token;
        SoftwareCapture();
    }
    SetGoPressed(false);
}

void RunPasses(state::ProgramState& p) {
    state::AcquisitionSettings& a = p.acquisition;
    setup::Form2Window().Text1_Validate();
    p.driver.DsoShadow[dsow3::shadow::kInterleave] = a.onechannel == 1 ? 1 : 0;
    MarkChannelsChanged(p.driver);
    a.StopCapture = 0;
    a.CaptureCount = 1;
    Run run;
    run.slot = AimCaptureSlot(p);
    while (a.StopCapture == 0 && a.CaptureCount > 0) {
        RunPass(p, run);
    }
    SetGoPressed(false);
    StampViewCaptions();
}

} // namespace

void RunCapture() {
    if (running) {
        return;
    }
    CaptureLoopScope scope;
    state::ProgramState& p = state::Program();
    p.acquisition.StopCapture = 0;
    if (SoftwareCaptureChecked() && p.timebase.RateIdx > kLastTriggeredRateIdx) {
        RunSoftwareCapture();
    } else {
        RunPasses(p);
    }
}

CaptureLoopScope::CaptureLoopScope() {
    running = true;
}

CaptureLoopScope::~CaptureLoopScope() {
    running = false;
}

bool CaptureLoopRunning() {
    return running;
}

void StampViewCaptions() {
    state::ProgramState& p = state::Program();
    const ClockTexts& now = CurrentClockTexts();
    const std::string& date = now.date;
    const std::string& time = now.time;
    const bool bySlot = PointRoutingChecked() || AutoRoutingChecked();
    for (int v = 0; v <= p.views.WinLast && v < state::kMaxViews; ++v) {
        views::form1* view = model::ViewWindow(v);
        if (view == nullptr || !TimingItemChecked(v)) {
            continue;
        }
        const std::int32_t slot = bySlot ? p.data.DataSlot[static_cast<std::size_t>(v)] : 0;
        const std::size_t tickIndex =
            slot >= 0 && static_cast<std::size_t>(slot) < p.acquisition.WinTick.size()
                ? static_cast<std::size_t>(slot)
                : 0;
        view->SetCaption(
            StampedCaption(view->Caption(), date, time, p.acquisition.WinTick[tickIndex]));
    }
}

} // namespace acquisition
