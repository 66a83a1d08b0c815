// The whole start-up run headless: scripted message boxes and start-up dialog, a memory status
// of the test's choosing, an instance block of the test's own name, a temporary working
// directory, the simulated boards, and a watchdog that fails a test whose wait never ends.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/acquisition/instance_block.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/mdi_sdi.h"
#include "app/model/state/program_state.h"
#include "app/routines/logic/logic_windows.h"
#include "app/routines/files/settings_windows.h"
#include "app/routines/mainwindow/windows.h"
#include "app/startup/environment.h"
#include "app/startup/startup_sequence.h"
#include "platform/usb_device.h"
#include "tests/app/acquisition/block_fixture.h"
#include "tests/sim/dso_board.h"

namespace startup_test {

// Ends the test program with a message when a test runs longer than its limit: a wait that
// never ends fails instead of hanging the run.
class Watchdog {
  public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fputs("watchdog: the test did not end in time\n", stderr);
                  std::_Exit(3);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// What the user does in the start-up dialog.
struct DialogScript {
    std::optional<int> demoBox; // a demo-model box ticked
    bool moreViews = false;     // Check2
    bool severalMonitors = false;
    bool expansion = false; // "Attach LAJ818(32 channels logic analyzer)"
    bool close = false;     // the close button instead of OK
};

inline constexpr std::uint64_t kMb = 1048576;

class StartupTest : public acquisition_test::BlockTest {
  protected:
    explicit StartupTest(std::chrono::seconds limit = std::chrono::seconds(120))
        : watchdog_{limit} {}

    void SetUp() override {
        ASSERT_TRUE(workDir_.isValid());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(workDir_.path());
        state::ResetProgram();
        scoped_.emplace(services_);
        block_ = &Copy();
        startup::Environment& env = startup::Env();
        savedEnv_ = env;
        acquisition::ReplaceInstanceBlock(block_);
        env.memoryStatus = [this] { return memory_; };
        env.endProcess = [this] { ++processEnds_; };
        services_.onDoEvents = [this](int) { OnEvents(); };
    }

    void TearDown() override {
        logic::DestroyLogicWindows(); // before the main window they belong to
        mainwindow::DestroyWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startup::Env() = savedEnv_;
        acquisition::ReplaceInstanceBlock(nullptr);
        scoped_.reset();
        platform::usb::DetachSimulatedDevices();
        state::ResetProgram();
        QDir::setCurrent(previousDir_);
    }

    // Runs the program's start-up as main() does.
    void StartUp() { startup::RunStartUp(); }

    void AttachScope(std::uint8_t model) {
        sim::AttachDsoBoard(std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(model)));
    }

    // Runs window events until `done` holds.
    void RunEventsUntil(const std::function<bool()>& done) {
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    state::ProgramState& p = state::Program();
    mainwindow::DsoQ7& Main() { return mainwindow::MainWindow(); }
    std::string WorkDir() const { return QDir(workDir_.path()).canonicalPath().toStdString(); }

    platform::MemoryStatus memory_{50, 256 * kMb, 128 * kMb};
    DialogScript script_;
    tk::testing::ScriptedServices services_;
    acquisition::SharedInstanceBlock* block_ = nullptr;
    int processEnds_ = 0;
    int dialogsAnswered_ = 0;
    std::function<void()> whileDialogOpen_; // runs once before the script answers

  private:
    // Every wait of the program lets events run here: the dialog, when open and waiting, is
    // answered by the script.
    void OnEvents() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        mainwindow::MDI_SDI* dialog = mainwindow::StartupDialogIfLoaded();
        if (dialog == nullptr || p.ui.MdiSdiReply == mainwindow::kReplyOk ||
            !dialog->Outer()->isVisible()) {
            return;
        }
        if (whileDialogOpen_) {
            std::exchange(whileDialogOpen_, nullptr)();
        }
        ++dialogsAnswered_;
        if (script_.demoBox) {
            dialog->Check1[*script_.demoBox].SetValue(1);
        }
        if (script_.moreViews && dialog->Check2.Visible()) {
            dialog->Check2.SetValue(1);
        }
        if (script_.severalMonitors && dialog->Option1[1].Visible()) {
            dialog->Option1[1].SetValue(true);
        }
        if (script_.expansion) {
            dialog->Option4[0].SetValue(true);
        }
        if (script_.close) {
            dialog->Unload();
        } else {
            dialog->Command1_Click();
        }
    }

    QTemporaryDir workDir_;
    QString previousDir_;
    startup::Environment savedEnv_;
    std::optional<tk::testing::ScopedServices> scoped_;
    Watchdog watchdog_;
};

} // namespace startup_test
