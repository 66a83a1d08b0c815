// The program's start-up run whole, offscreen, against the simulated boards or none: the
// dialog's choices, the views by memory and monitor mode, the buffer and its picture, the
// settings file at start and exit, further copies, and "&Reset" under a running capture.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <QFile>

#include <memory>
#include <optional>

#include "app/acquisition/channel_mirror.h"
#include "app/acquisition/instance_block_layout.h"
#include "app/routines/acquisition/capture_loop.h"
#include "app/setup/form2.h"
#include "app/startup/lifecycle.h"
#include "app/views/form1.h"
#include "app/views/open_view_set.h"
#include "tests/app/startup/startup_fixture.h"

namespace startup_test {
namespace {

using tk::MsgBoxResult;

// The name is relative, so it resolves against the current directory; a test that changes
// directory has to put the directory in front of it.
constexpr char kSettingsFile[] = "DsoW3xx.ini";

// Counts the window objects that exist, not the views on offer or open: a default start offers two
// views (WinLast is 1) and still holds four windows.
int ViewWindows(const state::ProgramState& p) {
    int count = 0;
    for (views::form1* w : p.views.Wins) {
        count += w != nullptr ? 1 : 0;
    }
    return count;
}

// Picks the report boxes out by title, so other message boxes the program shows do not disturb the
// count. The list is read whole, so the count covers the run so far.
int ReportBoxes(const tk::testing::ScriptedServices& s) {
    int count = 0;
    for (const auto& box : s.msgBoxes) {
        count += box.title == "Reset Hardware" ? 1 : 0;
    }
    return count;
}

// Retry brings the report box up a second time, and Cancel then leads on to the dialog. That is
// why two boxes are counted but one dialog, where demo box 9 gives model 49.
TEST_F(StartupTest, NoDeviceRetryCancelThenDemoModel) {
    services_.msgBoxAnswers = {MsgBoxResult::Retry, MsgBoxResult::Cancel};
    script_.demoBox = 9;
    StartUp();

    EXPECT_EQ(ReportBoxes(services_), 2);
    EXPECT_EQ(dialogsAnswered_, 1);
    EXPECT_EQ(p.model.ModelCode, 49);
    EXPECT_EQ(p.model.MemCode, 18);
    EXPECT_EQ(p.driver.DsoState[1018], 512);
    EXPECT_EQ(p.model.AnalogCount, 8);
    EXPECT_EQ(p.model.DepthK, 2048);
    EXPECT_EQ(p.data.geometry.lastRow, 16);
    // Eight channels: the second view is opened too.
    EXPECT_TRUE(Main().munTiming[1].Checked());
    EXPECT_TRUE(views::IsOpen(1));
    // Row 12 is the last of the rows an eight-channel model adds to the four-channel set, and 1023
    // is the last sample of the start picture, so this checks the far corner of the added area.
    EXPECT_EQ(state::RowAddress(p.data, 12, 0)[1023], 128);
    EXPECT_EQ(p.ui.BusyFlag, 0);
    EXPECT_FALSE(Main().Outer()->isHidden());
}

TEST_F(StartupTest, DemoModelWhenTheDialogAddsNothing) {
    StartUp(); // the report box cancelled, no box ticked: model 35 with 512 levels

    const state::ProgramState& q = p;
    EXPECT_EQ(q.model.ModelCode, 35);
    EXPECT_EQ(q.model.MemCode, 18);
    // WinLast is the zero-based index of the last view on offer, so 1 means two views; the four
    // windows counted next are created regardless.
    EXPECT_EQ(q.views.WinLast, 1);
    EXPECT_EQ(ViewWindows(q), 4);
    EXPECT_EQ(q.model.DepthK, 2048);
    EXPECT_EQ(q.data.geometry.lastSlot, 1);
    // The picture before the first capture.
    EXPECT_EQ(state::RowAddress(p.data, 5, 0)[0], 128);
    // The start picture covers the first 1024 samples of a row: sample 1023 is still at mid-scale
    // 128, while 1024 is untouched and stays 0.
    EXPECT_EQ(state::RowAddress(p.data, 8, 0)[1023], 128);
    EXPECT_EQ(state::RowAddress(p.data, 8, 0)[1024], 0);
    // Row 0 holds a staircase that starts at 40 and rises by one every 128 samples here: sample
    // 127 ends the first step and sample 128 begins the second with 41.
    EXPECT_EQ(state::RowAddress(p.data, 0, 0)[127], 40);
    EXPECT_EQ(state::RowAddress(p.data, 0, 0)[128], 41);
    EXPECT_EQ(state::RowAddress(p.data, 1, 0)[50], 40);
    // Presets of every cursor row and the first view.
    for (int v = 0; v <= 10; ++v) {
        // The first four places of a row are cursor A, cursor B, cursor T and the screen start, so
        // 80, 560 and 320 are the three cursor presets.
        const auto& c = q.cursors.Cursor[static_cast<std::size_t>(v)];
        EXPECT_EQ(c[0], 80) << v;
        EXPECT_EQ(c[1], 560) << v;
        EXPECT_EQ(c[2], 320) << v;
        EXPECT_EQ(c[4], 10) << v;
        EXPECT_EQ(c[5], 242) << v;
        EXPECT_EQ(c[8], 13) << v;
        EXPECT_EQ(q.views.Zoom[static_cast<std::size_t>(v)], 5) << v;
    }
    views::form1& first = *q.views.Wins[0];
    EXPECT_EQ(first.Caption(), "Timing view  1");
    EXPECT_EQ(first.Tag(), "0");
    EXPECT_EQ(first.Text1[6].ToolTipText(), "Edit channel D 0 name");
    EXPECT_EQ(first.Text1[5].ToolTipText(), "Group 5 name");
    EXPECT_EQ(first.LabelV1[0].ToolTipText(), "Cursor A D 0");
    EXPECT_EQ(q.views.PxPerSample[1], 1.0F);
    EXPECT_EQ(q.channels.S_val[3], 7);
    EXPECT_EQ(q.acquisition.Capture, 2);
    EXPECT_EQ(q.hardwareTest.TestMode, state::kTestNone);
    // The colour value keeps blue in its highest byte and red in its lowest, the reverse of the
    // usual web notation, so 0x800000 is a dark blue.
    EXPECT_EQ(q.colors.Scolor[state::kColorTimingBg], 0x800000u); // #000080
    // Menus by the number of views.
    EXPECT_EQ(Main().data2timing.Caption(), "Data1- 2 to timing by &point");
    // Print item k + 2 belongs to view k. With two views, item 3 (view 1) is the last one shown
    // and item 4 (view 2) is hidden; the timing menu has no such offset.
    EXPECT_TRUE(Main().mnuPrintOut[3].Visible());
    EXPECT_FALSE(Main().mnuPrintOut[4].Visible());
    EXPECT_FALSE(Main().munTiming[2].Visible());
    // The Parameters window is closed at the end, the main window stands in slot 0's place.
    EXPECT_EQ(setup::Form2Window().Outer()->isVisible(), false);
    EXPECT_EQ(q.ui.BusyFlag, 0);
    EXPECT_EQ(block_->InstanceSlot, 0);
    EXPECT_TRUE(Main().runprogram.Enabled());
    // The first copy publishes its channel settings into the shared block as text, each number
    // padded with a blank to two characters, so the comparison includes the blank.
    EXPECT_EQ(block_->Read(1030, 2), "1 ");
    EXPECT_EQ(block_->Read(1050, 2), "3 ");
    EXPECT_EQ(block_->Read(1070, 2), "7 ");
}

// Closing the dialog leaves the model code at 0, but start-up still completes: the views follow
// the ticked box and the depth falls to 512. The memory figures are set generously so that ten
// views can be offered at all.
TEST_F(StartupTest, DialogClosedWithoutOkLeavesNoModel) {
    script_.close = true;
    script_.moreViews = true;
    memory_ = {10, 4096 * kMb, 0};
    StartUp();
    EXPECT_EQ(p.model.ModelCode, 0);
    EXPECT_EQ(p.views.WinLast, 9) << "the box ticked before closing counts";
    EXPECT_EQ(p.model.DepthK, 512);
    EXPECT_EQ(p.ui.MdiSdiReply, "OK");
}

// What start-up must derive from the model code of an attached board. For example, model 38 has to
// end with memory code 17, a depth of 1024 and two analog channels.
struct BoardCase {
    const char* name;
    std::uint8_t model;
    std::uint8_t memCode;
    std::int32_t depthK;
    int analogCount;
};

class DetectedBoardStartup : public StartupTest, public ::testing::WithParamInterface<BoardCase> {};

// The report box and the dialog each appear once even with a board attached. The script picks no
// demo model, and the model that results must be the board's own.
TEST_P(DetectedBoardStartup, RunsOnTheDetectedModel) {
    const BoardCase& c = GetParam();
    AttachScope(c.model);
    StartUp();
    EXPECT_EQ(ReportBoxes(services_), 1);
    EXPECT_EQ(dialogsAnswered_, 1);
    EXPECT_EQ(p.model.ModelCode, c.model);
    EXPECT_EQ(p.model.MemCode, c.memCode);
    EXPECT_EQ(p.model.DepthK, c.depthK);
    EXPECT_EQ(p.model.AnalogCount, c.analogCount);
    // The dialog may either have been unloaded or merely hidden, so both count as gone; the null
    // test comes first because the second half uses the window.
    EXPECT_FALSE(mainwindow::StartupDialogIfLoaded() != nullptr &&
                 mainwindow::StartupDialogIfLoaded()->Outer()->isVisible());
    // The staircase step is 64 samples long on model 38 and 128 on the other two. The sample at
    // that index is the first of the second step, hence 41.
    const int period = c.model == 38 ? 64 : 128;
    EXPECT_EQ(state::RowAddress(p.data, 0, 0)[period], 41);
}

// The name becomes the suffix of the test's name, so googletest needs it unique and made of plain
// letters, digits or underscores, without blanks.
INSTANTIATE_TEST_SUITE_P(Families, DetectedBoardStartup,
                         ::testing::Values(BoardCase{"Model35", 35, 18, 2048, 4},
                                           BoardCase{"Model38", 38, 17, 1024, 2},
                                           BoardCase{"Model47", 47, 21, 8192, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// totalMb and load describe the machine's memory, ticked is the dialog's box for more views, and
// winLast is the zero-based index of the last view expected.
struct ViewsCase {
    const char* name;
    std::uint64_t totalMb;
    std::uint32_t load;
    bool ticked;
    std::int32_t winLast;
};

class ViewsByMemory : public StartupTest, public ::testing::WithParamInterface<ViewsCase> {};

TEST_P(ViewsByMemory, OfferedViewsAreCreatedAndMenusFollow) {
    const ViewsCase& c = GetParam();
    // The fixture takes the total in bytes, so the megabytes of the case are scaled here. Both
    // settings must be in place before StartUp, which reads them while it decides how many views
    // to offer.
    memory_ = {c.load, c.totalMb * kMb, 0};
    script_.moreViews = c.ticked;
    StartUp();
    const int views = c.winLast + 1;
    EXPECT_EQ(p.views.WinLast, c.winLast);
    // At least four windows are created even when two views are offered; beyond four, the number
    // follows the offer, so ten views give ten windows.
    EXPECT_EQ(ViewWindows(p), std::max(4, views));
    EXPECT_EQ(p.data.geometry.lastSlot, c.winLast);
    EXPECT_EQ(Main().data2timing.Caption(),
              "Data1- " + std::to_string(views) + " to timing by &point");
    // The loop goes one past the highest possible view. With ten views, k = 10 looks at print item
    // 12, which must stay hidden, so each case has a hidden item to check.
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(Main().mnuPrintOut[k + 2].Visible(), k <= c.winLast) << k;
    }
    for (int v = 0; v < 10; ++v) {
        EXPECT_EQ(Main().munTiming[v].Visible(), v <= c.winLast) << v;
    }
}

// The box alone does not decide: with 150 MB it is ticked and two views remain, and at 1024 MB a
// load of 70 holds the offer to four. Unticked, 256 MB gives two views instead of four.
INSTANTIATE_TEST_SUITE_P(Memory, ViewsByMemory,
                         ::testing::Values(ViewsCase{"Small", 150, 10, true, 1},
                                           ViewsCase{"FourTicked", 256, 50, true, 3},
                                           ViewsCase{"FourUnticked", 256, 50, false, 1},
                                           ViewsCase{"TenTicked", 2048, 10, true, 9},
                                           ViewsCase{"TenCutToFour", 1024, 70, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// In one-monitor mode the views live inside the main window, which is what makes the window
// arranging commands usable; the next test checks the opposite mode.
TEST_F(StartupTest, OneMonitorViewsAreChildrenOfTheMainWindow) {
    StartUp();
    EXPECT_NE(p.views.OneMonitor, 0);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(p.views.Wins[static_cast<std::size_t>(v)]->Variant(), views::ViewVariant::Child);
    }
    EXPECT_TRUE(Main().windowCascade.Enabled());
    EXPECT_EQ(Main().Top(), 0);
}

TEST_F(StartupTest, SeveralMonitorsMakeFreeViewsAndAStripMainWindow) {
    script_.severalMonitors = true;
    StartUp();
    EXPECT_EQ(p.views.OneMonitor, 0);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(p.views.Wins[static_cast<std::size_t>(v)]->Variant(), views::ViewVariant::Free);
    }
    EXPECT_EQ(Main().Left(), 0);
    EXPECT_EQ(Main().Top(), 0);
    // 14000 twips are 933.3 pixels, so the real width is 13995 or 14010 twips; a tolerance of one
    // pixel accepts either.
    EXPECT_NEAR(Main().Width(), 14000, 15); // whole pixels of 15 twips
    EXPECT_LT(Main().Height(), 2 * 1100) << "a strip as low as its menu and toolbar allow";
    // These commands arrange child windows inside the main window. Free views are not its
    // children, so the commands must be disabled.
    for (tk::MenuItem* item : {&Main().windowCascade, &Main().windowTileHorizontal,
                               &Main().windowTileVertical, &Main().windowArrangeIcons}) {
        EXPECT_FALSE(item->Enabled());
    }
}

// The current directory is moved between start and exit, which shows that the settings path is
// fixed at start-up and not resolved again when the file is written.
TEST_F(StartupTest, ExitWritesTheSettingsToTheStartDirectoryAndFreesTheSlot) {
    StartUp();
    ASSERT_TRUE(block_->HoldsSlot());
    // This must be taken before the directory changes, since afterwards the start directory could
    // no longer be told from the current one.
    const std::string startDir = WorkDir();
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    Main().fileexit.Action()->trigger();

    EXPECT_EQ(processEnds_, 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(startDir + "/" + kSettingsFile)));
    EXPECT_FALSE(QFile::exists(elsewhere.path() + "/" + kSettingsFile));
    // A freed slot is overwritten with blanks of the same width: six for the marker, as long as
    // "EXSIST", and three for the status.
    EXPECT_EQ(Marker(*block_, 0), "      ");
    EXPECT_EQ(Status(*block_, 0), "   ");
    EXPECT_FALSE(block_->HoldsSlot());
}

// Unloading the window has to reach the same shutdown as the exit item: one process end, the file
// written and the slot freed. The directory is unchanged here, so the bare file name suffices.
TEST_F(StartupTest, ClosingTheMainWindowShutsDownToo) {
    StartUp();
    Main().Unload();
    EXPECT_EQ(processEnds_, 1);
    EXPECT_TRUE(QFile::exists(kSettingsFile));
    EXPECT_EQ(Marker(*block_, 0), "      ");
}

// Exit writes the file; the next start in the same directory reads it whole with auto-save on,
// and only its two flag lines with auto-save off.
TEST_F(StartupTest, SettingsWrittenAtExitAreReadAtTheNextStart) {
    for (const bool autoSave : {true, false}) {
        StartUp();
        EXPECT_EQ(p.views.CHA[0][1], 1) << "no file yet, or a file of the first defaults";
        if (autoSave) {
            // The item toggles the flag. ResetProgram at the end of the first pass and the removal
            // of the file let the second pass begin with auto-save off again.
            Main().mnuAutoSaveSetting.Action()->trigger();
        }
        p.views.CHA[0][1] = 0; // trace A2 hidden in the first view
        Main().fileexit.Action()->trigger();
        ASSERT_TRUE(QFile::exists(kSettingsFile));

        // Order matters: the windows go first, then the pending deferred deletions are delivered
        // by hand because no event loop does it here, and only then is the state reset. Otherwise
        // old windows could outlive the state they work on and meet the next start.
        mainwindow::DestroyWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state::ResetProgram();
        StartUp();
        EXPECT_EQ(p.files.AutoSavesetting, autoSave ? 1 : 0);
        EXPECT_EQ(p.views.CHA[0][1], autoSave ? 0 : 1) << "auto-save " << autoSave;

        mainwindow::DestroyWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state::ResetProgram();
        // Without this the second pass would begin by reading the first pass's file, with
        // auto-save on and trace A2 hidden, and its first expectation would fail.
        ASSERT_TRUE(QFile::remove(kSettingsFile));
    }
}

// A second copy's main window stands 5200 twips down, or higher where that would put its bottom
// below the screen's available area.
double SecondCopyTop() {
    // QRect::bottom() is the last row inside the area, so one is added for the edge. With a bottom
    // of 599 and a window 4500 twips high, the limit is 600 * 15 - 4500 = 4500, which wins over
    // 5200. The main window must exist already.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return std::min(5200.0, (area.bottom() + 1) * tk::kTwipsPerPixel - mainwindow::MainWindow().Height());
}

TEST_F(StartupTest, SecondCopyWhileTheFirstRuns) {
    acquisition::SharedInstanceBlock& first = Copy();
    // The other copy claims before StartUp, so it gets slot 0 and the program under test is left
    // with slot 1.
    first.ClaimInstanceSlot();
    // The settings are still zero at this point. A start-up that published would replace "0 " with
    // the "7 " that a first copy writes at 1070, so the later read shows who wrote last.
    acquisition::PublishChannelSettings(first, p.channels, p.acquisition); // zeros: "0 "
    StartUp();

    EXPECT_EQ(block_->InstanceSlot, 1);
    EXPECT_FALSE(Main().runprogram.Enabled());
    EXPECT_EQ(Main().GetWindowState(), tk::WindowState::Normal);
    EXPECT_NEAR(Main().Top(), SecondCopyTop(), tk::kTwipsPerPixel);
    EXPECT_EQ(block_->Read(1070, 2), "0 ") << "only the first copy publishes at start-up";
    Main().fileexit.Action()->trigger();
    EXPECT_EQ(Marker(first, 0), "EXSIST") << "the first copy's slot stays its";
    EXPECT_EQ(Marker(first, 1), "      ");
}

// Every slot is taken before the program starts, so it runs without one. On exit it must not free
// a slot by mistake, which the markers of all slots prove.
TEST_F(StartupTest, CopyWithoutASlotNeitherPublishesNorFreesAnother) {
    std::vector<acquisition::SharedInstanceBlock*> others;
    for (int i = 0; i < acquisition::block::kSlotCount; ++i) {
        others.push_back(&Copy());
        others.back()->ClaimInstanceSlot();
    }
    StartUp();
    EXPECT_FALSE(block_->HoldsSlot());
    EXPECT_NEAR(Main().Top(), SecondCopyTop(), tk::kTwipsPerPixel);
    // The length and fill form is needed because a literal would end at its first null character.
    // Two null bytes also differ from the "0 " of a published zero.
    EXPECT_EQ(block_->Read(1070, 2), std::string(2, '\0')) << "the mirror as no copy wrote it";
    Main().fileexit.Action()->trigger();
    // All the copies look at one shared block, so the first of them can read the markers of every
    // slot.
    for (int i = 0; i < acquisition::block::kSlotCount; ++i) {
        EXPECT_EQ(Marker(*others[0], i), "EXSIST") << i;
    }
}

TEST_F(StartupTest, RunAnotherStartsTheProgramByItsPathWithoutArguments) {
    StartUp();
    Main().runprogram.Action()->trigger();
    ASSERT_EQ(services_.processes.size(), 1u);
    EXPECT_EQ(services_.processes[0].program,
              QCoreApplication::applicationFilePath().toStdString());
    EXPECT_TRUE(services_.processes[0].arguments.empty());
    // The second attempt is made to fail, so the program has to report it with a message box
    // instead of a new process.
    services_.processResult = false;
    Main().runprogram.Action()->trigger();
    EXPECT_EQ(services_.msgBoxes.back().prompt, startup::kCannotStartCopy);
}

// A capture loop as the toolbar runs it: it hands row addresses on every pass and lets events
// run between passes, so "&Reset" runs nested inside it.
TEST_F(StartupTest, ResetDuringARunningCaptureWaitsForTheLoopToEnd) {
    StartUp();
    ASSERT_EQ(p.model.ModelCode, 35);
    // An optional lets the test open and end the loop's scope at chosen points; should an
    // assertion leave the test early, its destructor still ends the scope.
    std::optional<acquisition::CaptureLoopScope> running;
    script_.demoBox = 10; // the reset's dialog picks model 50

    // The address is kept to notice a reallocation: if the reset rebuilt the buffer during the
    // loop, the row addresses handed out would dangle.
    const std::uint8_t* buffer = p.data.DataBuf.data();
    running.emplace();
    p.acquisition.StopCapture = 0;
    int passes = 0;
    // The loop deliberately runs on after the stop request. The reset comes at pass 3 and sets
    // StopCapture, yet 17 more passes follow, giving a reset that did not wait many chances to
    // show itself.
    while (p.acquisition.StopCapture == 0 || passes < 20) {
        std::uint8_t* row = state::RowAddress(p.data, 5, 0);
        ASSERT_EQ(p.data.DataBuf.data(), buffer) << "replaced under the loop at pass " << passes;
        row[passes] = 7; // the read-back writes into the row it was handed
        if (++passes == 3) {
            Main().menureset.Action()->trigger();
            EXPECT_EQ(p.acquisition.StopCapture, 1);
            EXPECT_TRUE(startup::ResetPending());
        }
        // Pending events are handled here, including those of the waiting reset, which has to
        // leave the buffer alone while the scope is open; the next pass checks the address.
        tk::DoEvents();
    }
    // Ending the scope is what allows the reset to go ahead. It then needs events to run, so the
    // test waits until nothing is pending.
    running.reset();
    RunEventsUntil([] { return !startup::ResetPending(); });

    EXPECT_EQ(p.model.ModelCode, 50);
    EXPECT_EQ(p.model.DepthK, 8192);
    EXPECT_EQ(p.data.geometry.lastRow, 16);
    EXPECT_EQ(p.data.geometry.lastSlot, p.views.WinLast);
    // The loop wrote 7 into this very sample on its first pass, so 128 shows that the picture was
    // really rebuilt.
    EXPECT_EQ(state::RowAddress(p.data, 5, 0)[0], 128);
    // The four rows the eight-channel model adds are at mid-scale too.
    for (int row = 9; row <= 12; ++row) {
        EXPECT_EQ(state::RowAddress(p.data, row, 0)[0], 128) << row;
        EXPECT_EQ(state::RowAddress(p.data, row, 0)[1023], 128) << row;
    }
    EXPECT_EQ(state::RowAddress(p.data, 0, 0)[0], 0) << "no staircase at reset";
    EXPECT_TRUE(views::IsOpen(1)) << "eight channels open the second view";
    EXPECT_EQ(ViewWindows(p), 4) << "reset keeps the windows";
}

TEST_F(StartupTest, ResetWithoutCaptureRebuildsAtOnceAndKeepsTheMonitorMode) {
    script_.severalMonitors = true;
    StartUp();
    ASSERT_EQ(p.views.OneMonitor, 0);
    p.acquisition.Depth = 9;
    script_.demoBox = 0; // model 38
    // With no capture scope open the reset completes inside the trigger call, so the results can
    // be checked at once without running events. It shows the dialog a second time.
    Main().menureset.Action()->trigger();
    EXPECT_FALSE(startup::ResetPending());
    EXPECT_EQ(p.model.ModelCode, 38);
    EXPECT_EQ(p.model.DepthK, 1024);
    EXPECT_EQ(p.views.OneMonitor, 0) << "the reduced dialog has no monitor choice";
    EXPECT_EQ(dialogsAnswered_, 2);
}

} // namespace
} // namespace startup_test
