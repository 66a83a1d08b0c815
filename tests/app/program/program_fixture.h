// The whole program as main() starts it, headless: the start-up dialog answered by the script,
// on the demo model or against the simulated oscilloscope board and the logic-analyzer boards
// with the 32-channel expansion. A running capture loop is stopped by its own "stop" key once it
// has made a few passes (or after a few seconds), so a key that starts the loop never hangs a
// test.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/acquisition/toolbar_ui.h"
#include "app/routines/acquisition/capture_loop.h"
#include "app/routines/logic/logic_windows.h"
#include "ladriver/usb_id_table.h"
#include "tests/app/startup/startup_fixture.h"
#include "tests/sim/dso_board.h"
#include "tests/sim/la_board.h"
#include "tests/sim/sim_bridge.h"

namespace program_test {

inline constexpr std::uint8_t kScopeModel = 35; // a four-channel board with a logic port
inline constexpr int kFourViews = 3;            // WinLast with "more timing views"
inline constexpr int kPassesBeforeStop = 3;
inline constexpr int kProgramTestLimitSeconds = 540; // below CI's limit of 600 s a test

class ProgramTest : public startup_test::StartupTest {
  protected:
    // Pressing every control of the program takes minutes under the sanitizers.
    ProgramTest() : StartupTest(std::chrono::seconds(kProgramTestLimitSeconds)) {}

    void SetUp() override {
        StartupTest::SetUp();
        // A capture loop that has made its passes is stopped by its key, as a person does.
        QObject::connect(&stopper_, &QTimer::timeout, [this] { StopALongCapture(); });
        stopper_.start(kStopperMs);
    }
    void TearDown() override {
        stopper_.stop();
        logic::DestroyLogicWindows();
        StartupTest::TearDown();
    }

    // The demo model with four views.
    void StartOnTheDemoModel() {
        script_.demoBox = mainwindow::kDefaultDemoModel;
        script_.moreViews = true;
        StartUp();
        ASSERT_EQ(p.model.HardwareFound, 0);
    }

    // The simulated oscilloscope board and the analyzer's boards with the expansion.
    void StartWithTheSimulatedBoards() {
        scope_ = std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(kScopeModel));
        scope_->SetTriggerAfterReads(2);
        scopeBridge_ = sim::AttachDsoBoard(scope_);
        la_ = std::make_shared<sim::LaBoard>();
        la_->SetSlot(0, {laj818::kKind256K, 0, true});
        la_->SetExpansion(sim::LaSlotBoard{laj818::kKind256K, 1, false});
        laBridge_ = sim::AttachBridge(1, laj818::kDetectionIds[0].vendor,
                                      laj818::kDetectionIds[0].product);
        laBridge_->SetBoard(la_);
        script_.moreViews = true;
        script_.expansion = true;
        StartUp();
        ASSERT_EQ(p.model.HardwareFound, kScopeModel);
        ASSERT_EQ(p.model.laJ313mode, 1);
    }

    // The toolbar key `key` clicked as a person clicks it.
    void PressKey(std::string_view key) {
        tk::ToolbarButton* b = Main().Toolbar1.ButtonByKey(std::string(key));
        ASSERT_NE(b, nullptr) << key;
        b->Button()->click();
    }

    int PassesShown() { return std::atoi(Main().Text22.Text().c_str()); }
    static bool CaptureRunning() { return acquisition::CaptureLoopRunning(); }

    std::shared_ptr<sim::DsoBoard> scope_;
    std::shared_ptr<sim::SimBridge> scopeBridge_;
    std::shared_ptr<sim::LaBoard> la_;
    std::shared_ptr<sim::SimBridge> laBridge_;
    // Passes after which a running loop is stopped; 0 leaves the loop to the test.
    int stopAfterPasses_ = kPassesBeforeStop;

  private:
    void StopALongCapture() {
        if (stopAfterPasses_ == 0 || stopping_ || p.ui.MdiSdiReply != mainwindow::kReplyOk) {
            return;
        }
        waitsWhileRunning_ = CaptureRunning() ? waitsWhileRunning_ + 1 : 0;
        // A loop that shows no count (a mode that never completes a pass) ends after a while.
        if (CaptureRunning() &&
            (PassesShown() >= stopAfterPasses_ || waitsWhileRunning_ > kWaitsBeforeStop)) {
            stopping_ = true;
            PressKey(acquisition::kKeyStop);
            stopping_ = false;
        }
    }
    static constexpr int kStopperMs = 10;
    static constexpr int kWaitsBeforeStop = 300; // 3 s
    QTimer stopper_;
    bool stopping_ = false;
    int waitsWhileRunning_ = 0;
};

} // namespace program_test
