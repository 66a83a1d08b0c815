// The About box (model caption, hardware version, web address) and the hardware-debug window
// (test choices only with the access code, none active by default).
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/mainwindow/about_box.h"
#include "app/mainwindow/hardware_debug.h"
#include "app/mainwindow/maker.h"
#include "app/mainwindow/menu_rules.h"
#include "tests/app/mainwindow/main_window_fixture.h"

namespace {

using AboutBox = MainWindowTest;
using HardwareDebug = MainWindowTest;

// Unloads first and flushes afterwards, so that deletions queued by closing are done before the
// window is opened again. The caller must fetch the window anew and not use the old reference.
void CloseAndFlush(tk::Form& form) {
    form.Unload();
    FlushDeletes();
}

// Codes are matched one by one, not by range: 43 has a caption of its own while its neighbour 44
// gets the general one, as do 0, 47 and 50.
TEST(AboutCaptions, ByModelCode) {
    const std::pair<int, const char*> cases[] = {
        {42, "dsoW302_64"},    {27, "dsoW302_128"},   {28, "dsoW302_256"},   {38, "dsoW302_512"},
        {34, "dsoW302_1mega"}, {43, "dsoW304_64"},    {29, "dsoW304_256"},   {39, "dsoW304_512"},
        {35, "dsoW304_1mega"}, {30, "dsoW306_256"},   {31, "dsoW308_256"},   {0, "About dsoQ7xx"},
        {47, "About dsoQ7xx"}, {44, "About dsoQ7xx"}, {50, "About dsoQ7xx"},
    };
    for (const auto& [code, caption] : cases) {
        EXPECT_EQ(mainwindow::AboutCaption(code), caption) << code;
    }
}

TEST_F(AboutBox, CaptionVersionsAndWebAddress) {
    p.model.ModelCode = 34;
    // The driver's number counts from 0 and the box shows one more: 1 reads "Hardware Version 2",
    // and 0, tried at the end, reads "Hardware Version 1".
    p.driver.DsoState[dsow3::state::kHardwareVersion] = 1;
    // The second pass opens the box again after the first was closed and flushed, so its captions
    // have to be filled in on each opening.
    for (int opening = 0; opening < 2; ++opening) {
        Main().About_dso.Action()->trigger();
        mainwindow::frmAbout& box = mainwindow::AboutWindow();
        EXPECT_TRUE(box.Visible());
        EXPECT_EQ(box.Caption(), "dsoW302_1mega");
        EXPECT_EQ(box.Label13.Caption(), "Hardware Version 2") << opening;
        EXPECT_EQ(box.Label2.Caption(), "Software Version 03.25.2009.");
        EXPECT_EQ(box.Label3.Caption(), "Quorin Computer Corp.");
        EXPECT_EQ(box.Label8.ForeColor(), 0x0000FFu);
        box.Label8.Click();
        box.cmdOK.Click();
        EXPECT_FALSE(box.Visible());
        FlushDeletes();
    }
    // One click on the label in each of the two passes must hand over the address once, hence two
    // equal entries.
    EXPECT_EQ(services_.documents, (std::vector<std::string>(2, mainwindow::maker::kWebAddress)));
    p.driver.DsoState[dsow3::state::kHardwareVersion] = 0;
    Main().About_dso.Action()->trigger();
    EXPECT_EQ(mainwindow::AboutWindow().Label13.Caption(), "Hardware Version 1");
}

TEST_F(HardwareDebug, NoTestIsActiveByDefault) {
    // 6 is also what the table test below expects after a refused choice. "No test" cannot be 0,
    // because 0 is itself a choice that gets stored.
    p.driver.DsoShadow[dsow3::shadow::kTestMode] = 6;
    EXPECT_EQ(p.hardwareTest.TestMode, state::kTestNone);
    Main().Hardwaredebug.Action()->trigger();
    mainwindow::testhardware& w = mainwindow::HardwareDebugWindow();
    EXPECT_EQ(w.Caption(), "Hardware debug for exclusive agent only");
    EXPECT_EQ(w.Text1.Text(), "xxxx");
    EXPECT_EQ(w.Combo1.Text(), "NO");
    EXPECT_EQ(w.Combo2.Text(), "Amplify adjust");
    // Typing the access code alone starts no test.
    w.Text1.SetText(state::kTestAccessCode);
    // The box shows what is typed, as any other text box of the window does.
    EXPECT_EQ(w.Text1.Edit()->displayText().toStdString(), state::kTestAccessCode);
    EXPECT_EQ(p.hardwareTest.TestMode, state::kTestNone);
    EXPECT_EQ(p.driver.DsoShadow[dsow3::shadow::kTestMode], 6);
    EXPECT_EQ(w.Combo1.Text(), "NO");
}

// With the code typed in, the list position is stored unchanged as the test mode, both in the
// program state and in the driver's shadow. Choices 3 and 4 also raise SettingsChanged, while 0
// and 5 leave it at 0.
TEST_F(HardwareDebug, TestChoicesReachTheDriverOnlyWithTheCode) {
    struct Case {
        const char* code;
        int choice;
        int testMode; // stored afterwards
        int settingsChanged;
    };
    const Case cases[] = {
        {"1234", 2, 6, 0},                 // no code: nothing stored
        {state::kTestAccessCode, 3, 3, 1}, // RAM u49
        {state::kTestAccessCode, 5, 5, 0}, // U52 leaves SettingsChanged alone
        {state::kTestAccessCode, 0, 0, 0},
        {state::kTestAccessCode, 4, 4, 1},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh program, since the mode, the code and SettingsChanged would carry
        // over. The first TearDown ends the set-up GoogleTest made, and GoogleTest's own TearDown
        // ends that of the last row.
        TearDown();
        SetUp();
        Main().Hardwaredebug.Action()->trigger();
        mainwindow::testhardware& w = mainwindow::HardwareDebugWindow();
        // The code must be in the box before the choice is made, because the choice is judged at
        // that moment.
        w.Text1.SetText(c.code);
        w.Combo1.SetListIndex(c.choice);
        EXPECT_EQ(p.hardwareTest.TestMode, c.testMode) << c.choice;
        EXPECT_EQ(p.driver.DsoShadow[dsow3::shadow::kTestMode], c.testMode) << c.choice;
        EXPECT_EQ(p.ui.SettingsChanged, c.settingsChanged) << c.choice;
    }
}

TEST_F(HardwareDebug, LeavingTheCodeEndsTheTestAndReopeningShowsTheLastChoice) {
    Main().Hardwaredebug.Action()->trigger();
    // A pointer rather than a reference, because it has to be set to the new window after the
    // first one is closed.
    mainwindow::testhardware* w = &mainwindow::HardwareDebugWindow();
    w->Text1.SetText(state::kTestAccessCode);
    w->Combo1.SetListIndex(2);
    CloseAndFlush(*w);
    Main().Hardwaredebug.Action()->trigger();
    w = &mainwindow::HardwareDebugWindow();
    // The code and the choice outlive the window: the new one takes both from the program state,
    // and the test goes on running.
    EXPECT_EQ(w->Text1.Text(), state::kTestAccessCode);
    EXPECT_EQ(w->Combo1.Text(), "RAM u12");
    EXPECT_EQ(p.hardwareTest.TestMode, 2);
    // Changing the text is enough to end the test; the list goes back to "NO" and both copies of
    // the mode are reset without a further choice.
    w->Text1.SetText("5806194");
    EXPECT_EQ(w->Combo1.Text(), "NO");
    EXPECT_EQ(p.hardwareTest.TestMode, state::kTestNone);
    EXPECT_EQ(p.driver.DsoShadow[dsow3::shadow::kTestMode], state::kTestNone);
}

TEST_F(HardwareDebug, AmplifierChoiceNeedsNoCode) {
    Main().Hardwaredebug.Action()->trigger();
    mainwindow::testhardware& w = mainwindow::HardwareDebugWindow();
    // Set to 1 after opening so that the change to 0 can be seen. The choice is stored as it is in
    // TestMode2 but reaches this shadow entry inverted: choice 1 writes 0 and choice 0 writes 1.
    p.driver.DsoShadow[dsow3::shadow::kDetected] = 1;
    w.Combo2.SetListIndex(1);
    EXPECT_EQ(p.hardwareTest.TestMode2, 1);
    EXPECT_EQ(p.driver.DsoShadow[dsow3::shadow::kDetected], 0);
    w.Combo2.SetListIndex(0);
    EXPECT_EQ(p.driver.DsoShadow[dsow3::shadow::kDetected], 1);
    // The code text still has its initial value, which shows that the choices above were accepted
    // without one.
    EXPECT_EQ(p.hardwareTest.TestCodeText, "xxxx");
}

} // namespace
