// Start-up detection against the simulated boards, and with nothing attached.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/acquisition/detection_texts.h"
#include "app/acquisition/hardware_token.h"
#include "app/acquisition/init_hardware.h"
#include "app/mainwindow/about_box.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/mdi_sdi.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"
#include "dsodriver/api/records.h"
#include "ladriver/api/la_records.h"
#include "ladriver/usb_id_table.h"
#include "platform/usb_device.h"
#include "tests/app/acquisition/block_fixture.h"
#include "tests/app/screenshot.h"
#include "tests/sim/dso_board.h"
#include "tests/sim/fake_clock.h"
#include "tests/sim/la_board.h"

namespace acquisition_test {
namespace {

using tk::MsgBoxResult;
using tk::MsgBoxStyle;

// Start-up detection is run against simulated USB boards, with message boxes that are recorded and
// answered from a script. A test attaches its boards first, lets InitHardware work on a copy of
// the shared block, then checks the program state, the start-up dialog, the reported texts and
// whether the hardware token is free again. Further tests cover several copies competing for the
// hardware, and the last ones check the lookup tables behind the texts, check boxes and record
// lengths. Program state, windows and attached devices outlive a single test, so the fixture
// resets the state before and detaches the devices after.
constexpr char kNtLines[] = "Windows 2000/XP. \r\nInterface: Usb2.0 support\r\n\n";
// Follows kNtLines in the report. The prompts are compared whole, so blanks and line breaks count
// too.
constexpr char kNothingAnswered[] =
    "No Any Port be connected\r\n\nPress 'Cancel button' for Demo mode";

class InitHardwareTest : public BlockTest {
  protected:
    // The program state is global, so what an earlier test detected has to be cleared before this
    // one looks at it.
    void SetUp() override {
        state::ResetProgram();
        // Installed here and removed in TearDown. The optional holds a reference-like guard on
        // services_, which is declared before it and therefore outlives it.
        scoped_.emplace(services_);
    }
    // Simulated devices are registered for the whole process; left attached, they would be found
    // by a later test that expects none.
    void TearDown() override {
        scoped_.reset();
        platform::usb::DetachSimulatedDevices();
    }

    void AttachScope(sim::DsoBoardConfig config) {
        sim::AttachDsoBoard(std::make_shared<sim::DsoBoard>(config));
    }
    // The logic-analyzer boards' bridge, with or without the expansion board.
    void AttachLogicAnalyzer(bool expansion) {
        auto board = std::make_shared<sim::LaBoard>();
        board->SetSlot(0, {laj818::kKind256K, 0, true});
        if (expansion)
            board->SetExpansion(sim::LaSlotBoard{laj818::kKind256K, 1, false});
        // The bridge takes the first vendor and product pair of the detection table itself, so it
        // stays recognisable if that table's entries change.
        auto bridge =
            sim::AttachBridge(1, laj818::kDetectionIds[0].vendor, laj818::kDetectionIds[0].product);
        bridge->SetBoard(board);
    }
    void Run() {
        // The copy is remembered so that a test can look at its slot and status after detection.
        // Tests that build a block of their own leave block_ null and must not use it.
        block_ = &Copy();
        acquisition::InitHardware(*block_);
    }
    // Gives the index of the ticked model box, or nothing if none is ticked. Were several ticked,
    // the last one visited would be returned.
    std::optional<int> TickedBox() {
        std::optional<int> ticked;
        mainwindow::StartupDialog().Check1.ForEach([&](int i, tk::CheckBox& box) {
            if (box.Value() == 1)
                ticked = i;
        });
        return ticked;
    }
    // Tells demo mode from a detected board: the dialog shows eleven boxes when no model was found
    // and none when one was.
    int VisibleBoxes() {
        int visible = 0;
        mainwindow::StartupDialog().Check1.ForEach(
            [&](int, tk::CheckBox& box) { visible += box.Visible() ? 1 : 0; });
        return visible;
    }
    // The hardware is free again: another copy takes the token at once.
    bool HardwareFree() {
        acquisition::SharedInstanceBlock& other = Copy();
        const bool free = other.TryTakeToken();
        // Given back at once, so that the check itself does not keep later copies off the
        // hardware.
        if (free)
            other.GiveBackToken();
        return free;
    }

    sim::FakeClock clock_{1000, 1};
    tk::testing::ScriptedServices services_;
    std::optional<tk::testing::ScopedServices> scoped_;
    acquisition::SharedInstanceBlock* block_ = nullptr;
};

TEST_F(InitHardwareTest, NothingAttachedOffersRetryThenDemoMode) {
    // A length that no memory code stands for, so the 262144 expected below proves that detection
    // set it even without a board.
    state::Program().model.MemLen = 1234;
    // Retry runs detection once more and brings up the same box; Cancel accepts demo mode. That
    // makes two boxes with identical text.
    services_.msgBoxAnswers = {MsgBoxResult::Retry, MsgBoxResult::Cancel};
    Run();

    ASSERT_EQ(services_.msgBoxes.size(), 2u);
    for (const tk::testing::MsgBoxCall& box : services_.msgBoxes) {
        EXPECT_EQ(box.prompt, std::string(kNtLines) + kNothingAnswered);
        EXPECT_EQ(box.buttons, MsgBoxStyle::RetryCancel);
        EXPECT_EQ(box.title, "Reset Hardware");
    }
    const state::ProgramState& p = state::Program();
    EXPECT_EQ(p.model.ModelCode, 0);
    EXPECT_EQ(p.model.HardwareFound, 0);
    EXPECT_EQ(p.model.MemCode, 17);
    // Without a board the record length still matches memory code 17, as in the table test at the
    // end.
    EXPECT_EQ(p.model.MemLen, 262144);
    EXPECT_EQ(p.model.laJ313mode, 0);
    EXPECT_EQ(p.driver.OsPlatform, 2);
    EXPECT_EQ(p.driver.LaSettings[laj818::kSetExpansionMode], 0);
    EXPECT_EQ(p.driver.LaStatus[laj818::kStaChannelMode], 2);
    EXPECT_EQ(VisibleBoxes(), 11);
    EXPECT_EQ(TickedBox(), std::nullopt);
    EXPECT_TRUE(mainwindow::StartupDialog().Frame3.Visible());
    EXPECT_FALSE(mainwindow::MainWindow().pod.Visible());
    EXPECT_TRUE(mainwindow::MainWindow().runprogram.Enabled());
    EXPECT_TRUE(setup::Form2Window().Label4.Visible());
    EXPECT_TRUE(setup::Form2Window().Combo2.Visible());
    EXPECT_EQ(mainwindow::AboutWindow().Label13.Caption(), "Hardware Version 1");
    EXPECT_EQ(Status(*block_, 0), "NOO");
    EXPECT_TRUE(HardwareFree());
}

// The start-up dialog as detection leaves it with nothing attached: the eleven demo-model boxes
// and the expansion frame. In a real window under a display server; saved as a test artefact.
TEST_F(InitHardwareTest, StartupDialogOffersDemoModelsOnScreen) {
    // A single Cancel goes straight to demo mode, the state in which the dialog offers its boxes.
    services_.msgBoxAnswers = {MsgBoxResult::Cancel};
    Run();
    mainwindow::MDI_SDI& dialog = mainwindow::StartupDialog();
    QWidget* window = dialog.Outer();
    // Under another platform, such as offscreen, the window is painted into the image without
    // being shown.
    if (QGuiApplication::platformName() == "xcb") {
        dialog.Show();
    }
    const QImage image = SaveScreenshot(window, "startup_dialog_demo", ARTEFACT_DIR);
    ASSERT_FALSE(image.isNull());
    // The boxes' captions are drawn: the picture is not one flat colour.
    bool drawn = false;
    // Compares with the corner pixel and stops at the first one that differs.
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixel(x, y) != image.pixel(0, 0);
    EXPECT_TRUE(drawn);
    // The dialog is shared by the tests, so it must not stay open for the next one.
    dialog.Hide();
}

// One simulated board and what detection should make of it. The fields up to expansion configure
// the hardware, the rest are expected results. Model 35 appears three times to separate the
// effects: fewer trigger levels move the tick from box 7 to 6, while the expansion board leaves
// the box alone and switches logic8 on. Model 49 has logic8 on without an expansion.
struct BoardCase {
    const char* name;
    std::uint8_t model;
    bool twoLevels;
    bool usb11;
    bool secondVersion;
    bool expansion;
    std::uint8_t memCode;
    std::int32_t memLen;
    std::optional<int> box;
    std::uint8_t logic8; // the eight-channel logic mode detection leaves switched on
};

// Families A (34, 35, 47, 49) and B (38, 39, 44).
const BoardCase kBoards[] = {
    {"Model35", 35, false, false, false, false, 18, 524288, 7, 0},
    {"Model35Expansion", 35, false, false, false, true, 18, 524288, 7, 1},
    {"Model35TwoLevels", 35, true, false, false, false, 18, 524288, 6, 0},
    {"Model38Usb11", 38, false, true, false, false, 17, 262144, 1, 0},
    {"Model39SecondVersion", 39, false, false, true, false, 18, 524288, 5, 0},
    {"Model34", 34, false, false, false, true, 18, 524288, 3, 1},
    {"Model47", 47, false, false, false, false, 21, 4194304, 8, 0},
    {"Model49", 49, false, false, false, false, 18, 524288, 9, 1},
};

// Identity bits of the simulated board.
constexpr std::uint8_t kManyLevelsBit = 0x04;
constexpr std::uint8_t kSecondVersionBit = 0x20;

// Each row of kBoards runs as a test of its own, with the fixture set up and torn down around it,
// so no board is left over from the row before.
class DetectedBoard : public InitHardwareTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(DetectedBoard, SetsModelRecordsDialogAndReport) {
    const BoardCase& c = GetParam();
    sim::DsoBoardConfig config = sim::BoardConfigForModel(c.model);
    config.usb11 = c.usb11;
    // The two switches touch one identity bit each and leave the rest as BoardConfigForModel set
    // it for the model.
    if (c.secondVersion)
        config.identity |= kSecondVersionBit;
    if (c.twoLevels)
        config.identity &= static_cast<std::uint8_t>(~kManyLevelsBit);
    AttachScope(config);
    // The logic-analyzer bridge is present in each row; c.expansion decides whether the expansion
    // board sits on it. The rows without it thus show that the bridge alone does not turn
    // laJ313mode on.
    AttachLogicAnalyzer(c.expansion);
    state::Program().model.MemLen = 1234;
    Run();

    const state::ProgramState& p = state::Program();
    // Asserted rather than expected: with the wrong model the checks that follow would fail
    // without telling anything new.
    ASSERT_EQ(p.model.ModelCode, c.model);
    EXPECT_EQ(p.model.HardwareFound, c.model);
    EXPECT_EQ(p.driver.FoundModel[0], c.model);
    EXPECT_EQ(p.model.MemCode, c.memCode);
    EXPECT_EQ(p.model.MemLen, c.memLen);
    EXPECT_EQ(TickedBox(), c.box);
    EXPECT_EQ(VisibleBoxes(), 0);
    EXPECT_FALSE(mainwindow::StartupDialog().Frame3.Visible());
    EXPECT_EQ(p.model.laJ313mode, c.expansion ? 1 : 0);
    // Channel mode 2 is also what detection leaves with nothing attached; the expansion board
    // alone changes it to 1.
    EXPECT_EQ(p.driver.LaStatus[laj818::kStaChannelMode], c.expansion ? 1 : 2);
    EXPECT_EQ(p.driver.LaSettings[laj818::kSetExpansionMode],
              c.expansion ? laj818::ExpansionMarker : 0);
    EXPECT_EQ(mainwindow::MainWindow().pod.Visible(), c.expansion);
    EXPECT_EQ(p.driver.DsoShadow[dsow3::shadow::kLogic8], c.logic8);
    EXPECT_EQ(mainwindow::AboutWindow().Label13.Caption(),
              c.secondVersion ? "Hardware Version 2" : "Hardware Version 1");

    // A found board is reported once with an OK button. There is nothing to choose, so no answer
    // is scripted.
    ASSERT_EQ(services_.msgBoxes.size(), 1u);
    EXPECT_EQ(services_.msgBoxes[0].prompt,
              std::string(kNtLines) +
                  (c.usb11 ? "Usb1.1 Port be connected" : "Usb2.0 Port be connected"));
    EXPECT_EQ(services_.msgBoxes[0].buttons, MsgBoxStyle::OkOnly);
    EXPECT_EQ(services_.msgBoxes[0].title, "Reset Hardware");
    EXPECT_EQ(Status(*block_, 0), "NOO");
    EXPECT_TRUE(HardwareFree());
}

// GoogleTest needs these names to be unique and made of letters, digits or underscores, which a
// new row in kBoards has to respect.
INSTANTIATE_TEST_SUITE_P(Boards, DetectedBoard, ::testing::ValuesIn(kBoards),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitHardwareTest, WaitsWhileAnotherCopyCapturesThenDetects) {
    acquisition::SharedInstanceBlock& capturing = Copy();
    // Claimed before Run so that this copy has the first slot and the one under test gets slot 1,
    // checked below.
    capturing.ClaimInstanceSlot();
    ASSERT_TRUE(capturing.TryTakeToken());
    AttachScope(sim::BoardConfigForModel(35));
    // The token is released while InitHardware lets events run. This is what ends its wait: the
    // holder lives in the same thread and has no other chance to act.
    services_.onDoEvents = [&](int) { capturing.GiveBackToken(); };
    Run();

    // The order matters: first the request to stop the other application, then the detection
    // report once the token was free.
    ASSERT_EQ(services_.msgBoxes.size(), 2u);
    EXPECT_EQ(services_.msgBoxes[0].prompt, "Another application is running,stop it please.");
    EXPECT_EQ(services_.msgBoxes[1].title, "Reset Hardware");
    EXPECT_EQ(block_->InstanceSlot, 1);
    EXPECT_EQ(state::Program().model.ModelCode, 35);
}

TEST_F(InitHardwareTest, CopyWithoutASlotSaysSoAndStillDetects) {
    // Uses up the slots but leaves the token free. A missing slot and busy hardware are separate
    // conditions, and the first alone must not prevent detection.
    for (int i = 0; i < acquisition::block::kSlotCount; ++i)
        Copy().ClaimInstanceSlot();
    AttachScope(sim::BoardConfigForModel(38));
    Run();

    ASSERT_EQ(services_.msgBoxes.size(), 2u);
    EXPECT_EQ(services_.msgBoxes[0].prompt, "Another application is running,stop it please.");
    EXPECT_FALSE(block_->HoldsSlot());
    EXPECT_EQ(state::Program().model.ModelCode, 38);
    for (int i = 0; i < acquisition::block::kSlotCount; ++i)
        EXPECT_EQ(Status(*block_, i), "NOO") << i;
}

TEST_F(InitHardwareTest, BlockMadeFirstByAnotherUserIsToldAndTheHardwareStillTakesTurns) {
    Squat(0666, geteuid());
    AttachScope(sim::BoardConfigForModel(38));
    // Made directly from the fixture's block name instead of through Copy(), after Squat has
    // prepared that name.
    acquisition::SharedInstanceBlock block(name_);
    acquisition::InitHardware(block);

    ASSERT_EQ(services_.msgBoxes.size(), 2u);
    EXPECT_EQ(services_.msgBoxes[0].prompt, acquisition::kBlockNotShared);
    EXPECT_EQ(services_.msgBoxes[1].title, "Reset Hardware");
    EXPECT_FALSE(block.HoldsSlot());
    // Detection has to return the token in this situation too; otherwise the TryTakeToken below
    // would not test a fresh claim.
    EXPECT_FALSE(block.HoldsToken());
    EXPECT_EQ(state::Program().model.ModelCode, 38);
    // Another copy of this user, without the block as well, waits for this one's turn.
    acquisition::SharedInstanceBlock other(name_);
    // One block holds the token and the second is refused, so turns are still kept between copies
    // that both lack the shared block.
    ASSERT_TRUE(block.TryTakeToken());
    EXPECT_FALSE(other.TryTakeToken());
    block.GiveBackToken();
}

// With the block and this user's lock file both held by another user, nothing would keep two
// copies off the hardware together. Each copy, in its own process with the instrument attached,
// says so and runs in demo mode: no library is asked, so no device is opened, and the
// start-up dialog offers the demo models.
TEST_F(InitHardwareTest, WithoutTheHardwareLockEveryCopyRunsInDemoMode) {
    Squat(0666, geteuid());
    SquatLockFile();
    std::vector<pid_t> copies;
    for (int i = 0; i < 2; ++i) {
        // The child works on its own copy of the fixture's memory. A failed expectation there
        // would not reach the parent's test result, so the checks are gathered in one bool and
        // passed back as the exit status.
        const pid_t child = fork();
        if (child == 0) {
            // Attached inside the child, so each process has boards it could find. Model code 0
            // then means that detection did not ask for them, not that they were absent.
            AttachScope(sim::BoardConfigForModel(38));
            AttachLogicAnalyzer(true);
            acquisition::SharedInstanceBlock block(name_);
            acquisition::InitHardware(block);
            const state::ProgramState& p = state::Program();
            const bool demo = services_.msgBoxes.size() == 1 &&
                              services_.msgBoxes[0].prompt == acquisition::kNoHardwareLock &&
                              p.model.ModelCode == 0 && p.model.HardwareFound == 0 &&
                              p.model.laJ313mode == 0 && VisibleBoxes() == 11 &&
                              !block.HoldsToken();
            // Ends the child here, without running the exit handlers and static destructors
            // inherited from the parent, and keeps it from going on with the loop and the
            // remaining tests.
            _exit(demo ? 0 : 1);
        }
        copies.push_back(child);
    }
    // Waited for after both were started, so that the two copies can overlap.
    for (const pid_t child : copies)
        EXPECT_EQ(ExitCode(child), 0);
}

TEST(DetectionTables, ModelCheckBoxByModelAndTriggerLevels) {
    struct Case {
        std::uint8_t model;
        // The expected box with two trigger levels and with many. Models 38, 34, 39 and 35 have a
        // pair of neighbouring boxes, such as 6 and 7 for 35; 44 to 47 share box 8 and have none
        // for two levels. Model 48 and the code 0 tick nothing.
        std::optional<int> two, many;
    };
    const Case cases[] = {{38, 0, 1},  {34, 2, 3},   {39, 4, 5},   {35, 6, 7},
                          {44, {}, 8}, {45, {}, 8},  {46, {}, 8},  {47, {}, 8},
                          {49, {}, 9}, {50, {}, 10}, {48, {}, {}}, {0, {}, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(acquisition::ModelCheckBox(c.model, 2), c.two) << int(c.model);
        EXPECT_EQ(acquisition::ModelCheckBox(c.model, 512), c.many) << int(c.model);
    }
}

TEST(DetectionTables, PortAndLinkTextsKeepUnknownCodesOut) {
    EXPECT_EQ(acquisition::PortText(4), "Usb");
    EXPECT_EQ(acquisition::PortText(3), "3BC ");
    // A code without a text gives an empty optional, so the caller can tell it from a text that
    // happens to be empty.
    EXPECT_EQ(acquisition::PortText(5), std::nullopt);
    EXPECT_EQ(acquisition::LinkText(1), "Epp Port be connected");
    EXPECT_EQ(acquisition::LinkText(2), "Bpp Port be connected");
    EXPECT_EQ(acquisition::LinkText(9), std::nullopt);
    // The report is the platform's two lines, a further line break and then the text passed in,
    // here "x".
    EXPECT_EQ(acquisition::ReportText(acquisition::PlatformTextsFor(1), "x"),
              "Windows 95/98/Me. \r\nInterface: BPP/EPP/Usb1.1/Usb2.0 support\r\n\nx");
    EXPECT_EQ(acquisition::ReportText(acquisition::PlatformTextsFor(0), ""),
              "Unidentified\r\n\r\n\n");
    // Platform 3 has empty lines but keeps their breaks, whereas platform 0 is named
    // "Unidentified".
    EXPECT_EQ(acquisition::ReportText(acquisition::PlatformTextsFor(3), ""), "\r\n\r\n\n");
    EXPECT_EQ(acquisition::PlatformName(1), 1);
    EXPECT_EQ(acquisition::PlatformName(2), 2);
    // Codes other than 1 and 2, such as 3, fall back to 0.
    EXPECT_EQ(acquisition::PlatformName(3), 0);
}

TEST(DetectionTables, RecordLengthByMemoryCode) {
    for (const auto& [code, length] :
         {std::pair{17, 262144}, {18, 524288}, {19, 1048576}, {21, 4194304}, {0, 77}}) {
        // A new record for each row, preset to 77. The known codes replace it with 2 to the power
        // of code + 1, for example 18 with 2^19 = 524288; code 0 is unknown and must leave the 77
        // in place.
        state::ModelRecord model;
        model.MemLen = 77;
        model.MemCode = static_cast<std::uint8_t>(code);
        acquisition::SetRecordLength(model);
        EXPECT_EQ(model.MemLen, length) << code;
    }
}

} // namespace
} // namespace acquisition_test
