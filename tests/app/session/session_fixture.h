// A person's session with the program: the start-up run whole, the start-up dialog and the
// windows driven by mouse and key events on their real widgets, modal boxes and file dialogs
// answered by the scripted services. A session runs in a process of its own, as the program
// does: the parent case starts this test program again for each session, in one working
// directory, so a second session finds what the first one wrote there.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/mainwindow/mdi_sdi.h"
#include "tests/app/screenshot.h"
#include "tests/app/startup/startup_fixture.h"

namespace session_test {

// The session a child process runs, and the directory it runs in.
inline constexpr const char* kSessionEnv = "DSO_SESSION";
inline constexpr const char* kSessionDirEnv = "DSO_SESSION_DIR";
// What the first session leaves for the second to find: name value lines in the directory.
inline constexpr const char* kExpectationsFile = "session-expected.txt";

inline constexpr int kFourViews = 3; // WinLast of four views
inline constexpr int kDemoBox = mainwindow::kDefaultDemoModel;

using Expectations = std::map<std::string, int>;

inline void WriteExpectations(const Expectations& e) {
    std::ofstream out(kExpectationsFile);
    for (const auto& [name, value] : e) {
        out << name << ' ' << value << '\n';
    }
}

inline Expectations ReadExpectations() {
    Expectations e;
    std::ifstream in(kExpectationsFile);
    std::string name;
    int value = 0;
    while (in >> name >> value) {
        e[name] = value;
    }
    return e;
}

// A click of the left button in the middle of a widget.
inline void Click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

inline void Keys(QWidget* w, Qt::Key key, int times = 1) {
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(w, key);
    }
}

// Saves a picture of the window when it is shown on a display; offscreen nothing is saved.
inline void Shot(QWidget* window, const std::string& name) {
    if (QGuiApplication::platformName() == "offscreen") {
        return;
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << name;
    SaveScreenshot(window, name);
}

class SessionTest : public startup_test::StartupTest {
  protected:
    // Runs only as a session the parent case started; works in the parent's directory.
    void SetUp() override {
        session_ = std::getenv(kSessionEnv) != nullptr ? std::getenv(kSessionEnv) : "";
        if (session_.empty()) {
            return;
        }
        StartupTest::SetUp();
        ASSERT_TRUE(QDir::setCurrent(QString::fromLocal8Bit(std::getenv(kSessionDirEnv))));
        // The start-up dialog is answered as a person does: the demo model is the dialog's own
        // hidden box, the views box and OK are clicked.
        services_.onDoEvents = [this](int) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            mainwindow::MDI_SDI* dialog = mainwindow::StartupDialogIfLoaded();
            if (dialog == nullptr || p.ui.MdiSdiReply == mainwindow::kReplyOk ||
                !dialog->Outer()->isVisible() || answering_) {
                return;
            }
            answering_ = true;
            Shot(dialog->Outer(), shotPrefix_ + "startup-dialog");
            dialog->Check1[kDemoBox].SetValue(1);
            if (dialog->Check2.Value() == 0) {
                Click(dialog->Check2.Widget());
            }
            Click(dialog->Command1.Widget());
            answering_ = false;
        };
    }

    void TearDown() override {
        if (!session_.empty()) {
            StartupTest::TearDown();
        }
    }

    bool InSession(const char* name) const { return session_ == name; }

    // Runs `session` of this program in a process of its own in `dir`, with its output in ours;
    // true when every case it ran passed.
    static bool RunSession(const std::string& session, const std::string& dir) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv(kSessionEnv, session.c_str(), 1);
            setenv(kSessionDirEnv, dir.c_str(), 1);
            const std::string filter = "--gtest_filter=*.Session_" + session;
            execl("/proc/self/exe", "dso_session", filter.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    std::string shotPrefix_;

  private:
    std::string session_;
    bool answering_ = false;
};

// A session case: skipped unless the parent case started this process for it.
#define SESSION_CASE(name)                                                                         \
    if (!InSession(name)) {                                                                        \
        GTEST_SKIP() << "runs as a session of its parent case";                                    \
    }

} // namespace session_test
