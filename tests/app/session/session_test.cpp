// Sessions of the program as a person has them, each in a process of its own: start with no
// board on a demo model with four views, load a data file into a view, zoom, move cursors,
// change a channel in the Parameters window, open the FFT window and the measure box, turn on
// the automatic settings save and exit; then start again and find the same settings. The same
// against the simulated boards, with a capture in each mode. Under a display every step leaves
// a picture (tests/CMakeLists.txt runs this program under Xvfb as well).
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/acquisition/capture_rules.h"
#include "app/setup/form2.h"
#include "app/tools/frm_fft.h"
#include "app/tools/frm_measure.h"
#include "app/views/form1.h"
#include "app/views/open_view_set.h"
#include "tests/app/session/session_fixture.h"
#include "tests/sim/dso_board.h"

namespace session_test {
namespace {

constexpr const char* kDataFile = "session.dso";
constexpr int kLoadedView = 2; // the third view gets the data file
constexpr int kZoomSteps = 2;
constexpr int kCursorSteps = 3;
constexpr std::uint8_t kScopeModel = 35;
constexpr int kNormalPasses = 3;
constexpr std::uint8_t kBlank = 0;

views::form1& View(int v) {
    return *state::Program().views.Wins[static_cast<std::size_t>(v)];
}

std::string Key(const char* name, int index) {
    return std::string(name) + "." + std::to_string(index);
}

// The settings the session changes, as they stand: what the next start must bring back.
Expectations Observed(const state::ProgramState& p) {
    Expectations e;
    e["WinLast"] = p.views.WinLast;
    e["AutoSave"] = p.files.AutoSavesetting;
    for (int c = 0; c < state::kAnalogChannels; ++c) {
        e[Key("S_val", c)] = p.channels.S_val[static_cast<std::size_t>(c)];
    }
    for (int v = 0; v <= kFourViews; ++v) {
        const auto at = static_cast<std::size_t>(v);
        e[Key("Zoom", v)] = p.views.Zoom[at];
        e[Key("CursorA", v)] = p.cursors.Cursor[at][state::kCursorA];
        e[Key("CursorB", v)] = p.cursors.Cursor[at][state::kCursorB];
    }
    return e;
}

class Session : public SessionTest {
  protected:
    // Start-up to four views on the demo model, or on the simulated oscilloscope board.
    void StartSession(bool board) {
        if (board) {
            board_ = std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(kScopeModel));
            board_->SetTriggerAfterReads(2);
            sim::AttachDsoBoard(board_);
        }
        StartUp();
        ASSERT_EQ(p.model.HardwareFound, board ? kScopeModel : 0);
        ASSERT_EQ(p.views.WinLast, kFourViews);
        ASSERT_EQ(p.model.AnalogCount, 4);
        EXPECT_EQ(p.ui.BusyFlag, 0);
        Shot(Main().Outer(), shotPrefix_ + "started");
    }

    // "Save Data As..." of the first view, then "Load Data..." of that pair into the third view.
    void LoadDataFileIntoAView() {
        const std::string path = WorkDir() + "/" + kDataFile;
        const std::size_t boxes = services_.msgBoxes.size();
        services_.fileAnswers.push_back(path);
        Main().mnuFileSaveAs.Action()->trigger();
        ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));

        // The view's rows blanked, so that only the load can bring the saved ones back.
        const int slot = p.data.DataSlot[kLoadedView];
        const std::int32_t n = p.acquisition.RecLen;
        const std::vector<int> rows{state::kRowLogic0, state::kRowAnalogA1,
                                    state::kRowAnalogA1 + 3};
        std::vector<std::vector<std::uint8_t>> saved;
        for (int r : rows) {
            const std::uint8_t* row = state::RowAddress(p.data, r, slot);
            saved.emplace_back(row, row + n);
            std::fill_n(state::RowAddress(p.data, r, slot), n, kBlank);
        }
        // The third view opened from the Timing menu, then made current by a click on it.
        if (!views::IsOpen(kLoadedView)) {
            Main().munTiming[kLoadedView].Action()->trigger();
        }
        ASSERT_TRUE(views::IsOpen(kLoadedView));
        Click(View(kLoadedView).Picture1.Widget());
        ASSERT_EQ(p.views.WinIdx, kLoadedView);
        services_.fileAnswers.push_back(path);
        Main().mnuFileOpen.Action()->trigger();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::uint8_t* row = state::RowAddress(p.data, rows[i], slot);
            EXPECT_TRUE(std::equal(row, row + n, saved[i].begin())) << "row " << rows[i];
            EXPECT_NE(std::count(saved[i].begin(), saved[i].end(), kBlank), n) << rows[i];
        }
        EXPECT_EQ(services_.msgBoxes.size(), boxes) << services_.msgBoxes.back().prompt;
        Shot(View(kLoadedView).Outer(), shotPrefix_ + "data-file-loaded");
    }

    // The zoom list two steps in, cursors A and B a few pages on by their bars.
    void ZoomAndMoveCursors() {
        views::form1& w = View(0);
        const auto zoom = p.views.Zoom[0];
        const auto cursorA = p.cursors.Cursor[0][state::kCursorA];
        const auto cursorB = p.cursors.Cursor[0][state::kCursorB];
        Keys(w.Combo2.Widget(), Qt::Key_Down, kZoomSteps);
        EXPECT_NE(p.views.Zoom[0], zoom);
        Keys(w.HScroll3.Widget(), Qt::Key_PageDown, kCursorSteps);
        Keys(w.HScroll5.Widget(), Qt::Key_PageUp, kCursorSteps);
        EXPECT_GT(p.cursors.Cursor[0][state::kCursorA], cursorA);
        EXPECT_LT(p.cursors.Cursor[0][state::kCursorB], cursorB);
        Shot(w.Outer(), shotPrefix_ + "zoomed-with-cursors");
    }

    // The Parameters window from the View menu; the shown volts/div list one step down.
    void ChangeAChannel() {
        Main().Parameter_window[0].Action()->trigger();
        setup::Form2& f2 = setup::Form2Window();
        ASSERT_TRUE(f2.Outer()->isVisible());
        const auto before = p.channels.S_val;
        tk::ComboBox& vdiv = f2.Combo10[std::max(f2.Combo11.ListIndex(), 0)];
        Keys(vdiv.Widget(), Qt::Key_Down);
        EXPECT_NE(p.channels.S_val, before);
        Shot(f2.Outer(), shotPrefix_ + "parameters");
    }

    void OpenFftAndMeasureBox() {
        Main().mnuFFTopt[0].Action()->trigger();
        tools::frmFFT* fft = tools::FftWindowIfLoaded();
        ASSERT_NE(fft, nullptr);
        EXPECT_TRUE(fft->Outer()->isVisible());
        Shot(fft->Outer(), shotPrefix_ + "fft");
        Main().mnuMeasure.Action()->trigger();
        tools::frmMeasure* measure = tools::MeasureWindowIfLoaded();
        ASSERT_NE(measure, nullptr);
        EXPECT_TRUE(measure->Outer()->isVisible());
        Shot(measure->Outer(), shotPrefix_ + "measure-box");
    }

    // Auto-save on from the File menu, then "Exit": the settings file is written.
    void SaveSettingsAndExit() {
        if (p.files.AutoSavesetting == 0) {
            Main().mnuAutoSaveSetting.Action()->trigger();
        }
        ASSERT_EQ(p.files.AutoSavesetting, 1);
        WriteExpectations(Observed(p));
        Main().fileexit.Action()->trigger();
        EXPECT_EQ(processEnds_, 1);
        EXPECT_TRUE(QFile::exists("DsoW3xx.ini"));
    }

    void ExpectSettingsBack() {
        const Expectations expected = ReadExpectations();
        ASSERT_FALSE(expected.empty());
        const Expectations now = Observed(p);
        for (const auto& [name, value] : expected) {
            EXPECT_EQ(now.at(name), value) << name;
        }
        Shot(Main().Outer(), shotPrefix_ + "restarted");
    }

    // The capture mode from the Parameters window's list, then "go" on the toolbar; a running
    // mode is stopped by the "stop" key once it has made a few passes.
    void CaptureInMode(std::uint8_t mode, const std::string& name) {
        setup::Form2& f2 = setup::Form2Window();
        QComboBox* modes = f2.Combo4.Box();
        while (modes->currentIndex() != mode) {
            Keys(modes, modes->currentIndex() < mode ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_EQ(p.acquisition.Capture, mode);
        Main().Text22.SetText(""); // the loop writes its pass count here
        std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, p.data.DataSlot[0]);
        std::fill_n(a1, p.acquisition.RecLen, kBlank);
        const auto passes = [this] { return std::atoi(Main().Text22.Text().c_str()); };
        QTimer stopper;
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (mode != acquisition::kModeSingle && passes() >= kNormalPasses) {
                Click(ToolbarButton("stop"));
            }
        });
        stopper.start(20);
        Click(ToolbarButton("go"));
        RunEventsUntil([&] { return passes() >= 1 && !CaptureRunning(); });
        stopper.stop();
        EXPECT_EQ(p.ui.BusyFlag, 0) << name;
        EXPECT_EQ(Main().Text21.Text(), "Completed") << name;
        const int count = passes();
        EXPECT_GE(count, 1) << name;
        if (mode != acquisition::kModeSingle) {
            EXPECT_GT(count, 1) << name << " captures until stopped";
        }
        EXPECT_LT(std::count(a1, a1 + p.acquisition.RecLen, kBlank), p.acquisition.RecLen)
            << name << ": the board's record was read into the view";
        Shot(Main().Outer(), shotPrefix_ + "capture-" + name);
    }

    QWidget* ToolbarButton(const char* key) {
        tk::ToolbarButton* b = Main().Toolbar1.ButtonByKey(key);
        return b != nullptr ? b->Button() : nullptr;
    }
    bool CaptureRunning() { return p.acquisition.StopCapture == 0 && p.acquisition.CapDone == 0; }

    std::shared_ptr<sim::DsoBoard> board_;
};

TEST_F(Session, Session_NoBoardFirst) {
    SESSION_CASE("NoBoardFirst");
    shotPrefix_ = "session-";
    StartSession(false);
    LoadDataFileIntoAView();
    ZoomAndMoveCursors();
    ChangeAChannel();
    OpenFftAndMeasureBox();
    SaveSettingsAndExit();
}

TEST_F(Session, Session_NoBoardAgain) {
    SESSION_CASE("NoBoardAgain");
    shotPrefix_ = "session-again-";
    StartSession(false);
    ExpectSettingsBack();
}

TEST_F(Session, Session_BoardFirst) {
    SESSION_CASE("BoardFirst");
    shotPrefix_ = "board-session-";
    StartSession(true);
    LoadDataFileIntoAView();
    ZoomAndMoveCursors();
    ChangeAChannel();
    CaptureInMode(acquisition::kModeSingle, "single");
    CaptureInMode(acquisition::kModeNormal, "normal");
    CaptureInMode(acquisition::kModeAuto, "auto");
    OpenFftAndMeasureBox();
    SaveSettingsAndExit();
}

TEST_F(Session, Session_BoardAgain) {
    SESSION_CASE("BoardAgain");
    shotPrefix_ = "board-session-again-";
    StartSession(true);
    ExpectSettingsBack();
}

// The parent cases: two sessions, one after the other, in one new directory.
TEST_F(Session, WithoutABoardSettingsComeBackAtTheNextStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(RunSession("NoBoardFirst", dir.path().toStdString()));
    ASSERT_TRUE(RunSession("NoBoardAgain", dir.path().toStdString()));
}

TEST_F(Session, WithTheSimulatedBoardsCapturesInEachModeAndSettingsComeBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(RunSession("BoardFirst", dir.path().toStdString()));
    ASSERT_TRUE(RunSession("BoardAgain", dir.path().toStdString()));
}

} // namespace
} // namespace session_test
