// The key "go" end to end: the capture loop through the real libraries against the simulated
// boards, until the views show the captured samples.

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/acquisition/capture_rules.h"
#include "app/acquisition/driver_calls.h"
#include "tests/app/acquisition/capture_fixture.h"

namespace capture_test {
namespace {

// A fresh current directory for the files a test writes, the previous one back at its end.
class WorkDir {
  public:
    WorkDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkDir() { QDir::setCurrent(previous_); }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

  private:
    QTemporaryDir dir_;
    QString previous_;
};

using acquisition::kStatusCompleted;
using acquisition::kStatusFilling;
using acquisition::kStatusPreTrigger;
using acquisition::kStatusWaiting;

struct ModeCase {
    const char* name;
    std::uint8_t mode;
    bool equivalentTime;
    bool logicAnalyzer;
    int passesBeforeStop; // redraws after which the test presses "stop"; 0: the run ends itself
    int redraws;
};

// A trigger step at `at` (a ramp over four samples up through 128), then a wave in the upper
// half of the screen, above the logic tracks, that never rises through the level again: one
// rising crossing per equivalent-time pass.
std::uint8_t StepThenWave(double x, double at) {
    if (x < at)
        return 20;
    if (x < at + 4)
        return static_cast<std::uint8_t>(20 + 44 * (x - at));
    return static_cast<std::uint8_t>(
        std::lround(80 + 30 * std::sin(2 * 3.14159265358979 * (x - at) / 40)));
}

class CaptureModes : public CaptureTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CaptureModes, GoCapturesIntoTheSlotAndPaintsTheView) {
    const ModeCase& c = GetParam();
    AttachInstrument(c.logicAnalyzer);
    p.acquisition.Capture = c.mode;
    if (c.equivalentTime) {
        p.timebase.RateIdx = kEquivalentRate;
        p.timebase.ClockCode = 1;
        SkipCalibration(kEquivalentRate);
        p.cursors.Cursor[0][state::kCursorT] = 0;
        RisingTriggerOnA1();
        board->SetPasses({kEquivalentRate, false, kRecLen}, 4,
                         [](int, double t) { return StepThenWave(t, 100); },
                         {0.1, 0.6, 0.35, 0.85});
    } else {
        LoadLevels();
    }
    if (c.logicAnalyzer) {
        for (int b = 0; b < sim::LaBoard::kBanks; ++b)
            la->SetBank(0, b, sim::Bytes(kRecLen, 0x5A));
    }
    if (c.passesBeforeStop > 0) {
        onRedraw = [&](int n) {
            if (n == c.passesBeforeStop)
                acquisition::StopKey();
        };
    }
    Go();
    EXPECT_FALSE(acquisition::CaptureLoopRunning());
    EXPECT_EQ(redraws, c.redraws);
    if (c.equivalentTime) {
        // The merged record: every sample new and the same on every channel.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Differing(0, k, kSentinel), kRecLen - 2 * kEdge) << "A" << k + 1;
        const std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
        const std::uint8_t* a2 = state::RowAddress(p.data, state::kRowAnalogA1 + 1, 0);
        EXPECT_TRUE(std::equal(a1 + kEdge, a1 + kRecLen - kEdge, a2 + kEdge));
    } else {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Differing(0, k, kLevels[static_cast<std::size_t>(k)]), 0) << "A" << k + 1;
        EXPECT_GT(PaintedA1(kLevels[0]), 150);
    }
    EXPECT_EQ(Status(), kStatusCompleted);
    EXPECT_EQ(OwnStatus(), "NOO");
    if (c.equivalentTime) {
        EXPECT_EQ(board->Arms(), 20 * c.redraws); // 19 passes answer 8, the 20th completes
    }
    if (c.logicAnalyzer) {
        const std::uint8_t* logic0 = state::RowAddress(p.data, state::kRowLogic0, 0);
        EXPECT_EQ(std::count(logic0 + kEdge, logic0 + kRecLen - kEdge, 0x5A), kRecLen - 2 * kEdge);
    }
    EXPECT_NE(View(0).Caption().find("   time of last data="), std::string::npos);
    EXPECT_EQ(View(0).Caption().substr(0, 15), "timing view  0 ");
}

INSTANTIATE_TEST_SUITE_P(Modes, CaptureModes,
                         ::testing::Values(ModeCase{"SingleRealTime", 0, false, false, 0, 1},
                                           ModeCase{"NormalRealTime", 1, false, false, 3, 3},
                                           ModeCase{"AutoRealTime", 2, false, false, 2, 2},
                                           ModeCase{"SingleEquivalentTime", 0, true, false, 0, 1},
                                           ModeCase{"NormalEquivalentTime", 1, true, false, 2, 2},
                                           ModeCase{"SingleWithAnalyzer", 0, false, true, 0, 1},
                                           ModeCase{"NormalWithAnalyzer", 1, false, true, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The painted view after an equivalent-time run: each column of view 0 holds the A1 dot of the
// merged sample it shows, in the row of that sample's value. The other channels play the wave
// higher up, so no other trace paints over A1's dots.
TEST_F(CaptureTest, EquivalentTimeTraceIsPaintedFromTheMergedSamples) {
    AttachInstrument();
    p.timebase.RateIdx = kEquivalentRate;
    p.timebase.ClockCode = 1;
    SkipCalibration(kEquivalentRate);
    p.cursors.Cursor[0][state::kCursorT] = 0;
    RisingTriggerOnA1();
    board->SetPasses(
        {kEquivalentRate, false, kRecLen}, 4,
        [](int k, double t) { return static_cast<std::uint8_t>(StepThenWave(t, 100) + 40 * k); },
        {0.1, 0.6, 0.35, 0.85});
    Go();
    ASSERT_EQ(redraws, 1);
    const std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
    const std::int32_t start = p.cursors.Cursor[0][state::kScreenStart] + p.data.Adjaddr[0][0];
    int matching = 0;
    std::set<int> rows;
    for (int x = 0; x < 200; ++x) {
        const int value = a1[start + x];
        rows.insert(value);
        matching += View(0).Picture1.Point(x, value) == kA1Color ? 1 : 0;
    }
    EXPECT_GE(rows.size(), 20u); // the wave, not a flat line
    EXPECT_EQ(matching, 200);
}

TEST_F(CaptureTest, AutoModeForcesATriggerThatNeverComes) {
    AttachInstrument();
    LoadLevels();
    board->SetTriggerAfterReads(-1);
    p.acquisition.Capture = acquisition::kModeAuto;
    onRedraw = [](int) { acquisition::StopKey(); };
    Go();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(Differing(0, 0, kLevels[0]), 0);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), kStatusWaiting), statuses.end());
}

// A Normal-mode run waiting for a trigger that never comes polls at the pace of its rate's poll
// interval with the event loop idle in between, not in a spin, and a "stop" that arrives as an
// event ends it.
TEST_F(CaptureTest, TriggerWaitIsPacedAndEndsOnAStopEvent) {
    AttachInstrument();
    LoadLevels();
    board->SetTriggerAfterReads(-1);
    p.acquisition.Capture = acquisition::kModeNormal;
    constexpr int kWaitMs = 300;
    std::size_t requestsAtStart = 0;
    std::size_t requestsAtEnd = 0;
    onStatus = [&](const std::string& s) {
        if (s == kStatusWaiting && requestsAtStart == 0) {
            requestsAtStart = bridge->Received();
            QTimer::singleShot(kWaitMs, [&] {
                requestsAtEnd = bridge->Received();
                acquisition::StopKey();
            });
        }
    };
    const std::size_t perPoll = [&] {
        const std::size_t before = bridge->Received();
        const auto rows = acquisition::SlotRows(p, 0);
        acquisition::PollCapture(p, *rows, 0, kRealTimeRate);
        return bridge->Received() - before;
    }();
    Go();
    EXPECT_EQ(Status(), kStatusCompleted);
    EXPECT_EQ(redraws, 0);
    const std::size_t polls = (requestsAtEnd - requestsAtStart) / perPoll;
    const std::size_t paced = kWaitMs / acquisition::PollInterval(kRealTimeRate);
    EXPECT_GT(polls, paced / 4);     // the wait goes on polling
    EXPECT_LT(polls, 2 * paced + 8); // a poll per tick, not one per millisecond or faster
}

// "stop" pressed while the loop shows each wait's text: the waits end, nothing is read back or
// redrawn, "Completed" is shown and the hardware is free.
TEST_F(CaptureTest, StopAtEachWaitEndsTheRunWithoutReadBack) {
    for (const char* wait : {kStatusPreTrigger, kStatusWaiting, kStatusFilling}) {
        SCOPED_TRACE(wait);
        TearDown();
        SetUp();
        AttachInstrument();
        LoadLevels();
        board->SetTriggerAfterReads(20);
        board->SetFillReads(20);
        p.acquisition.Capture = acquisition::kModeNormal;
        const std::string at = wait;
        onStatus = [&](const std::string& s) {
            if (s == at)
                acquisition::StopKey();
        };
        Go();
        EXPECT_EQ(redraws, 0);
        EXPECT_EQ(Differing(0, 0, kSentinel), 0);
        EXPECT_EQ(Status(), kStatusCompleted);
        EXPECT_EQ(Count(), "1");
        EXPECT_EQ(OwnStatus(), "NOO");
        EXPECT_EQ(p.acquisition.StopCapture, 1);
    }
}

TEST_F(CaptureTest, ParameterChangeMidPassRearmsWithTheNewSettings) {
    AttachInstrument();
    LoadLevels();
    board->SetTriggerAfterReads(5);
    p.acquisition.Capture = acquisition::kModeNormal;
    bool changed = false;
    onStatus = [&](const std::string& s) {
        if (s == kStatusWaiting && !changed) {
            changed = true;
            p.channels.Cp_val[5] = 0; // coupling of channel 6 changed by a nested handler
            p.ui.SettingsChanged = 1;
        }
    };
    onRedraw = [](int) { acquisition::StopKey(); };
    const int armsBefore = board->Arms();
    Go();
    EXPECT_EQ(board->Arms() - armsBefore, 2); // the aborted pass and the one that completed
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(Count(), "1"); // the aborted pass is not counted
    EXPECT_EQ(p.ui.SettingsChanged, 0);
    EXPECT_EQ(
        block_->Read(acquisition::block::MirrorOffset(acquisition::block::kMirrorCoupling, 5), 2),
        "0 ");
}

TEST_F(CaptureTest, SingleModeRunEndsWithAParameterChange) {
    AttachInstrument();
    LoadLevels();
    board->SetTriggerAfterReads(5);
    onStatus = [&](const std::string& s) {
        if (s == kStatusWaiting)
            p.ui.SettingsChanged = 1;
    };
    Go();
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(Differing(0, 0, kSentinel), 0);
    EXPECT_EQ(Status(), kStatusCompleted);
    EXPECT_EQ(p.acquisition.CaptureCount, 0);
}

// Without an instrument the library's no-device backend answers: the pre-trigger time passes,
// then the capture fills for ever until "stop"; nothing is read back or redrawn.
TEST_F(CaptureTest, DemoModeShowsTheStatusSequenceAndReadsNothing) {
    state::DriverParams& d = p.driver;
    dsow3::FindHardware1(d.FoundModel.data(), d.DsoState, d.DsoShadow, 2); // nothing answers
    ASSERT_EQ(d.FoundModel[0], 0);
    Prepare(kModel); // the demo model chosen in the start-up dialog
    p.acquisition.Capture = acquisition::kModeNormal;
    onStatus = [&](const std::string& s) {
        if (s == kStatusFilling)
            acquisition::StopKey();
    };
    Go();
    // The box's texts as they changed.
    EXPECT_EQ(statuses,
              (std::vector<std::string>{kStatusPreTrigger, kStatusFilling, "", kStatusCompleted}));
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(Differing(0, 0, kSentinel), 0);
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(View(0).Caption().substr(View(0).Caption().size() - 5), "= 0ms");
}

// The repeat save writes each completed capture's own slot, numbered from 0.
TEST_F(CaptureTest, RepeatSaveWritesTheSlotJustCaptured) {
    AttachInstrument();
    LoadLevels();
    p.acquisition.Capture = acquisition::kModeNormal;
    Main().data2timing.SetChecked(true); // view i shows slot i
    Main().munTiming[1].SetChecked(true);
    p.data.DataSlot = {0, 1};
    p.views.WinIdx = 1; // the current view shows slot 1
    acquisition::menutime_Click(0);
    const WorkDir dir;
    onRedraw = [](int n) {
        if (n == 3)
            acquisition::StopKey();
    };
    Go();
    // The data file pair of the slot just captured, three times, with the settings beside it.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "savedata " + std::to_string(i);
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(name + ".dso"))) << name;
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(name + ".cfg"))) << name;
    }
    EXPECT_FALSE(QFileInfo::exists("savedata 3.dso"));
    EXPECT_EQ(Differing(1, 1, kLevels[1]), 0);
    EXPECT_EQ(Differing(0, 0, kSentinel), 0); // slot 0 untouched
    EXPECT_EQ(p.acquisition.SaveCount, 3);
    EXPECT_EQ(p.files.DataFileName, "savedata 2.dso");
    EXPECT_TRUE(Main().menutime[0].Checked());
}

TEST_F(CaptureTest, RepeatSaveStopsAtItsLimitAndUnchecksTheItems) {
    AttachInstrument();
    LoadLevels();
    p.acquisition.Capture = acquisition::kModeNormal;
    acquisition::menutime_Click(0);
    const WorkDir dir;
    onRedraw = [](int n) {
        if (n == 12)
            acquisition::StopKey();
    };
    Go();
    EXPECT_EQ(QDir().entryList({"savedata *.dso"}, QDir::Files).size(), 10);
    EXPECT_FALSE(Main().menutime[0].Checked());
}

// A repeat save that fails is said in the "Status" box of that pass; the capture goes on and
// the next save is tried.
TEST_F(CaptureTest, FailedRepeatSaveIsShownAndTheCaptureGoesOn) {
    AttachInstrument();
    LoadLevels();
    p.acquisition.Capture = acquisition::kModeNormal;
    acquisition::menutime_Click(0);
    std::vector<std::string> statuses;
    Main().Text21.Change = [&] { statuses.push_back(Main().Text21.Text()); };
    const WorkDir dir;
    QDir().mkdir("savedata 1.dso"); // a folder where the second data file would go
    onRedraw = [](int n) {
        if (n == 4)
            acquisition::StopKey();
    };
    Go();
    Main().Text21.Change = nullptr;
    // The saves before and after the failed one are written.
    EXPECT_EQ(QDir().entryList({"savedata *.dso"}, QDir::Files),
              (QStringList{"savedata 0.dso", "savedata 2.dso", "savedata 3.dso"}));
    const std::string failed = "Repeat save failed: savedata 1.dso";
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), failed), 1);
    // The passes after it end as usual.
    const auto at = std::find(statuses.begin(), statuses.end(), failed);
    EXPECT_NE(std::find(at, statuses.end(), std::string(acquisition::kStatusCompleted)),
              statuses.end());
}

// The instrument unplugged at several requests of a Normal-mode run: the run ends by itself
// with a clear status, the hardware is given back and nothing crashes.
TEST_F(CaptureTest, BoardVanishingMidPassEndsTheRun) {
    for (std::size_t after : {std::size_t{0}, std::size_t{3}, std::size_t{40}, std::size_t{400}}) {
        SCOPED_TRACE(after);
        TearDown();
        SetUp();
        AttachInstrument();
        LoadLevels();
        p.acquisition.Capture = acquisition::kModeNormal;
        bridge->VanishAt(bridge->Received() + after);
        int redrawsLeft = 50;
        onRedraw = [&](int) {
            if (--redrawsLeft == 0)
                acquisition::StopKey(); // a guard: the vanish must end the run first
        };
        Go();
        EXPECT_GT(redrawsLeft, 0);
        EXPECT_EQ(Status(), acquisition::kStatusDeviceGone);
        EXPECT_EQ(p.acquisition.CaptureCount, 0);
        EXPECT_EQ(OwnStatus(), "NOO");
    }
}

TEST_F(CaptureTest, GoPressedDuringARunIsIgnored) {
    AttachInstrument();
    LoadLevels();
    p.acquisition.Capture = acquisition::kModeNormal;
    int nested = 0;
    onRedraw = [&](int n) {
        if (n == 1) {
            Go(); // returns at once
            ++nested;
        }
        if (n == 2)
            acquisition::StopKey();
    };
    Go();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(redraws, 2);
}

TEST_F(CaptureTest, StopWhileIdleEmptiesTheStatusAndLeavesTheHardwareFree) {
    AttachInstrument();
    Main().Text21.SetText("Completed");
    acquisition::Toolbar1_ButtonClick("stop");
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(p.acquisition.StopCapture, 1);
    EXPECT_NE(OwnStatus(), "YES");
}

TEST_F(CaptureTest, KeysActOnlyWithTheHardwareAndGiveItBack) {
    AttachInstrument();
    acquisition::SharedInstanceBlock other(blockName_);
    ASSERT_TRUE(other.Open());
    other.ClaimInstanceSlot();
    ASSERT_TRUE(other.TryTakeToken()); // another copy is inside a capture pass
    p.acquisition.StopCapture = 1;     // after a stop the keys do not wait for other copies
    constexpr std::int32_t kUntouched = 12345;
    std::int32_t& completion = p.driver.DsoState[dsow3::state::kCompletionTick];
    completion = kUntouched;
    acquisition::Toolbar1_ButtonClick("complete");
    EXPECT_EQ(completion, kUntouched); // left out rather than disturb the other copy's capture
    // Each key left out says so in the status box.
    for (const char* key : {"complete", "Forcetrig", "Autoset"}) {
        Main().Text21.SetText("");
        acquisition::Toolbar1_ButtonClick(key);
        EXPECT_EQ(Status(), std::string(acquisition::kKeyLeftOut) + key);
    }
    EXPECT_EQ(p.acquisition.RecLen, kRecLen); // the auto set-up changed nothing
    other.GiveBackToken();
    Main().Text21.SetText("");
    acquisition::Toolbar1_ButtonClick("complete");
    EXPECT_NE(completion, kUntouched);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(OwnStatus(), "NOO");
    EXPECT_TRUE(other.TryTakeToken()); // given back
    other.GiveBackToken();
}

TEST_F(CaptureTest, AutosetKeyIsIgnoredWithoutAnInstrument) {
    Prepare(kModel);
    p.acquisition.StopCapture = 0;
    acquisition::Toolbar1_ButtonClick("Autoset");
    EXPECT_EQ(p.acquisition.StopCapture, 0);
    EXPECT_EQ(p.acquisition.RecLen, kRecLen);
}

} // namespace
} // namespace capture_test
