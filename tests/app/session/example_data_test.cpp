// The example captured-data pair under examples/ is made by the program itself: the whole start-up
// against the simulated oscilloscope board, one capture in Single mode of signals the board plays
// (a sine, a square, a triangle and a ramp on A1..A4), and "Save Data As...". The parent case
// makes the pair afresh in the build folder and compares it byte for byte with the checked-in one;
// with DSO_UPDATE_EXAMPLES set it writes the new pair over examples/ instead
// (scripts/make-examples.sh).
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <vector>

#include "app/acquisition/capture_rules.h"
#include "app/routines/acquisition/capture_loop.h"
#include "app/setup/form2.h"
#include "app/tools/frm_fft.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_xy.h"
#include "app/views/form1.h"
#include "tests/app/session/session_fixture.h"
#include "tests/sim/dso_board.h"

namespace session_test {
namespace {

constexpr std::uint8_t kScopeModel = 35;
constexpr const char* kPairBase = "demo-capture";
constexpr std::array<const char*, 2> kPairFiles{".dso", ".cfg"};
constexpr double kPeriod = 200; // samples per period of the analog signals
constexpr double kCentre = 128;
constexpr double kSwing = 60;
constexpr int kDemoRunMs = 500; // how long "go" runs without a board before "stop"
constexpr int kDemoWaitLimitMs = 30000; // the longest wait for the status to say so
constexpr int kDemoPollMs = 50;

// Sample j of board position k: A1 a sine, A2 a square, A3 a triangle, A4 a ramp, each around
// the screen's centre.
std::uint8_t Signal(int position, int j) {
    const double phase = std::fmod(j / kPeriod, 1.0);
    double v = 0;
    switch (position) {
    case 0:
        v = std::sin(2 * std::numbers::pi * phase);
        break;
    case 1:
        v = phase < 0.5 ? 0.8 : -0.8;
        break;
    case 2:
        v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        break;
    default:
        v = std::fmod(j / (2 * kPeriod), 1.0) * 1.4 - 0.7;
        break;
    }
    return static_cast<std::uint8_t>(std::lround(kCentre + kSwing * v));
}

// The screen the pair is made on (tests/app/layout/offscreen_screen.json), and where the View
// menu opens the Parameters window of the first copy.
constexpr QSize kExampleScreen{1600, 1000};
constexpr QPoint kParametersPlace{200, 420};

// Offscreen, the sessions started while it lives run on the desktop-sized screen.
class DesktopScreen {
  public:
    DesktopScreen() : platform_(qgetenv("QT_QPA_PLATFORM")) {
        if (platform_.startsWith("offscreen")) {
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" DESKTOP_SCREEN);
        }
    }
    ~DesktopScreen() { qputenv("QT_QPA_PLATFORM", platform_); }
    DesktopScreen(const DesktopScreen&) = delete;
    DesktopScreen& operator=(const DesktopScreen&) = delete;

  private:
    QByteArray platform_;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExampleData : public SessionTest {
  protected:
    // Plays the signals at every arm, laid out for the settings of that capture.
    void AttachPlayingBoard() {
        board_ = std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(kScopeModel));
        board_->SetTriggerAfterReads(2);
        board_->SetOnArm([this](sim::DsoBoard& b) {
            const sim::RecordLayout layout{p.timebase.RateIdx, p.acquisition.onechannel == 1,
                                           p.acquisition.RecLen};
            for (int k = 0; k < 4; ++k) {
                std::vector<std::uint8_t> row(static_cast<std::size_t>(layout.length));
                for (std::size_t j = 0; j < row.size(); ++j) {
                    row[j] = Signal(k, static_cast<int>(j));
                }
                b.LoadRecord(layout, k, row);
            }
        });
        sim::AttachDsoBoard(board_);
    }

    std::shared_ptr<sim::DsoBoard> board_;
};

TEST_F(ExampleData, Session_Example) {
    SESSION_CASE("Example");
    AttachPlayingBoard();
    StartUp();
    ASSERT_EQ(p.model.HardwareFound, kScopeModel);
    // Single mode chosen in the Parameters window where the View menu opens it; closed again, so
    // the file keeps that place and loading the pair opens no window.
    Main().Parameter_window[0].Action()->trigger();
    ASSERT_TRUE(setup::Form2Window().Visible());
    setup::Form2Window().Combo4.SetListIndex(acquisition::kModeSingle);
    ASSERT_EQ(p.acquisition.Capture, acquisition::kModeSingle);
    Main().Parameter_window[0].Action()->trigger();
    ASSERT_FALSE(setup::Form2Window().Visible());
    Main().Text22.SetText("");
    tk::ToolbarButton* go = Main().Toolbar1.ButtonByKey("go");
    ASSERT_NE(go, nullptr);
    Click(go->Button());
    RunEventsUntil([this] {
        return std::atoi(Main().Text22.Text().c_str()) >= 1 &&
               (p.acquisition.StopCapture != 0 || p.acquisition.CapDone != 0);
    });
    ASSERT_EQ(Main().Text21.Text(), "Completed");
    services_.fileAnswers.push_back(QDir::currentPath().toStdString() + "/" + kPairBase + ".dso");
    Main().mnuFileSaveAs.Action()->trigger();
    for (const char* ext : kPairFiles) {
        EXPECT_TRUE(QFile::exists(QString(kPairBase) + ext)) << ext;
    }
}

// What the README tells a newcomer: in demo mode "&Load Data..." of the checked-in pair brings
// its traces into the current view, "go" captures nothing over them, and the FFT, XY and
// measure windows open on them.
TEST_F(ExampleData, Session_LoadInDemoMode) {
    SESSION_CASE("LoadInDemoMode");
    shotPrefix_ = "example-";
    StartUp();
    ASSERT_EQ(p.model.HardwareFound, 0);
    const std::string dso = std::string(EXAMPLES_DIR) + "/" + kPairBase + ".dso";
    const std::string saved = ReadAll(dso);
    ASSERT_FALSE(saved.empty());
    const std::size_t boxes = services_.msgBoxes.size(); // the start-up's "Reset Hardware" box
    services_.fileAnswers.push_back(dso);
    QCoreApplication::processEvents(); // the window system's answer to the start-up's sizes
    const std::array<double, 4> mainBefore{Main().Left(), Main().Top(), Main().Width(),
                                           Main().Height()};
    Main().mnuFileOpen.Action()->trigger();
    EXPECT_EQ(services_.msgBoxes.size(), boxes) << services_.msgBoxes.back().prompt;
    // On the screen the pair was made on, loading it leaves the main window where and as large
    // as the first start made it, and puts the Parameters window where the View menu opens it.
    if (QGuiApplication::primaryScreen()->availableSize() == kExampleScreen) {
        const std::array<double, 4> mainAfter{Main().Left(), Main().Top(), Main().Width(),
                                              Main().Height()};
        constexpr std::array<const char*, 4> kNames{"left", "top", "width", "height"};
        for (std::size_t i = 0; i < mainAfter.size(); ++i) {
            EXPECT_NEAR(mainAfter[i], mainBefore[i], tk::kTwipsPerPixel) << kNames[i];
        }
        EXPECT_EQ(setup::Form2Window().Left(), kParametersPlace.x() * tk::kTwipsPerPixel);
        EXPECT_EQ(setup::Form2Window().Top(), kParametersPlace.y() * tk::kTwipsPerPixel);
    }
    const int slot = p.data.DataSlot[static_cast<std::size_t>(p.views.WinIdx)];
    const std::int32_t n = p.acquisition.RecLen;
    ASSERT_EQ(saved.size() % static_cast<std::size_t>(n), 0u);
    const std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, slot);
    const auto holdsTheFile = [&] {
        return std::equal(a1, a1 + n, saved.begin() + std::ptrdiff_t{n} * state::kRowAnalogA1,
                          [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    };
    ASSERT_TRUE(holdsTheFile()) << "the sine of the file is in the view's slot";
    // The pair was captured in Single mode: the Parameters window and the views' status line
    // both name it.
    EXPECT_EQ(p.acquisition.Capture, acquisition::kModeSingle);
    EXPECT_EQ(setup::Form2Window().Combo4.ListIndex(), acquisition::kModeSingle);
    EXPECT_EQ(p.trigger.ModeText, "Single");

    // "go" without a board waits for a trigger that never comes; "stop" ends it and the view
    // keeps the loaded traces.
    // The status is read once the run has lasted kDemoRunMs and says it waits for the trigger
    // (a slow build takes longer to get there), or at the latest after kDemoWaitLimitMs.
    std::string waiting;
    QElapsedTimer running;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const std::string status = Main().Text21.Text();
        const bool waitsForTrigger = status.find("Trigger") != std::string::npos;
        if (running.elapsed() < kDemoWaitLimitMs &&
            (running.elapsed() < kDemoRunMs || !waitsForTrigger)) {
            return;
        }
        poll.stop();
        waiting = status;
        Click(Main().Toolbar1.ButtonByKey("stop")->Button());
    });
    running.start();
    poll.start(kDemoPollMs);
    Click(Main().Toolbar1.ButtonByKey("go")->Button());
    RunEventsUntil([&] { return !waiting.empty() && !acquisition::CaptureLoopRunning(); });
    EXPECT_NE(waiting.find("Trigger"), std::string::npos) << waiting;
    EXPECT_TRUE(holdsTheFile());

    auto& view = *p.views.Wins[static_cast<std::size_t>(p.views.WinIdx)];
    Shot(Main().Window(), shotPrefix_ + "main-loaded");
    Shot(view.Outer(), shotPrefix_ + "loaded");
    Main().mnuFFTopt[0].Action()->trigger();
    ASSERT_NE(tools::FftWindowIfLoaded(), nullptr);
    Shot(tools::FftWindowIfLoaded()->Outer(), shotPrefix_ + "fft");
    Main().mnuXYplot.Action()->trigger();
    ASSERT_NE(tools::XyWindowIfLoaded(), nullptr);
    Shot(tools::XyWindowIfLoaded()->Outer(), shotPrefix_ + "xy");
    Main().mnuMeasure.Action()->trigger();
    ASSERT_NE(tools::MeasureWindowIfLoaded(), nullptr);
    Shot(tools::MeasureWindowIfLoaded()->Outer(), shotPrefix_ + "measure");
}

TEST_F(ExampleData, TheCheckedInPairLoadsInDemoMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const DesktopScreen desktop;
    ASSERT_TRUE(RunSession("LoadInDemoMode", dir.path().toStdString()));
}

TEST_F(ExampleData, TheCheckedInPairIsWhatTheProgramMakes) {
    const QString out = QStringLiteral(EXAMPLE_OUTPUT_DIR);
    QDir(out).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(out));
    // Made on a desktop-sized screen, with the main window maximised as a first start leaves
    // it: loading the pair on a desktop keeps the windows' sizes and places.
    const DesktopScreen desktop;
    ASSERT_TRUE(RunSession("Example", out.toStdString()));
    const bool update = std::getenv("DSO_UPDATE_EXAMPLES") != nullptr;
    for (const char* ext : kPairFiles) {
        const std::string name = std::string(kPairBase) + ext;
        const std::string made = ReadAll(out.toStdString() + "/" + name);
        ASSERT_FALSE(made.empty()) << name;
        const std::string checkedIn = std::string(EXAMPLES_DIR) + "/" + name;
        if (update) {
            std::ofstream(checkedIn, std::ios::binary) << made;
            continue;
        }
        EXPECT_TRUE(made == ReadAll(checkedIn))
            << "examples/" << name << " is not what the program makes now; "
            << "run scripts/make-examples.sh and check the new pair in";
    }
}

} // namespace
} // namespace session_test
