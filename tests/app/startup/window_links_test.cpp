// The links between windows in the started program: the items and buttons that open another
// part's window, the record depth reaching the FFT window, and "Load Setting" closing the
// windows it leaves out of date and restoring the measurement items' options. Each goes through
// the program's real start-up and its real windows.
#include <QAction>

#include <string>

#include "app/logic/group_setup_window.h"
#include "app/logic/track_window.h"
#include "app/routines/logic/logic_windows.h"
#include "app/routines/files/settings_writer.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/tools/frm_fft.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_search.h"
#include "tests/app/startup/startup_fixture.h"

namespace startup_test {
namespace {

bool Shown(const tk::Form* window) {
    return window != nullptr && window->Visible();
}

using WindowLinks = StartupTest;

// "&View" > "Group edit" opens the state window, "Channel/State/Timing setup" the track editor,
// and "State of logic analyzer" switches the state listing (its check mark moves).
TEST_F(WindowLinks, ViewMenuReachesTheLogicAnalyzerWindows) {
    StartUp();
    Main().munsTATE.Action()->trigger();
    EXPECT_TRUE(Shown(logic::GroupWindowIfLoaded()));
    Main().munsTATETIMING.Action()->trigger();
    EXPECT_TRUE(Shown(logic::TrackWindowIfLoaded()));
    const bool listed = Main().munsTATEview.Checked();
    Main().munsTATEview.Action()->trigger();
    EXPECT_NE(Main().munsTATEview.Checked(), listed);
}

TEST_F(WindowLinks, TriggerWindowsGroupEditOpensTheStateWindow) {
    StartUp();
    Main().mnutrigger.Action()->trigger();
    ASSERT_TRUE(Shown(setup::TrigWindowIfLoaded()));
    ASSERT_FALSE(Shown(logic::GroupWindowIfLoaded()));
    setup::TrigWindow().Command4.Click();
    EXPECT_TRUE(Shown(logic::GroupWindowIfLoaded()));
}

// A shorter record caps the points of the open FFT window: 1024 for the first depth, 8192 for
// the second; a longer one leaves them.
TEST_F(WindowLinks, RecordDepthCapsTheFftPoints) {
    StartUp();
    // The depth is chosen in the Parameters window, which start-up leaves closed.
    Main().Parameter_window[0].Action()->trigger();
    ASSERT_TRUE(Shown(&setup::Form2Window()));
    Main().mnuFFTopt[0].Action()->trigger();
    tools::frmFFT* fft = tools::FftWindowIfLoaded();
    ASSERT_TRUE(Shown(fft));
    ASSERT_EQ(p.fft.FftOn, 1);
    struct Case {
        int depth, points, capped;
    };
    for (const Case c : {Case{2, 8, 8}, Case{1, 8, 5}, Case{0, 8, 2}, Case{0, 1, 1}}) {
        fft->cmbPoint.SetListIndex(c.points);
        setup::Form2Window().Combo3[0].SetListIndex(c.depth);
        EXPECT_EQ(p.fft.FftPoints, c.capped) << c.depth << " " << c.points;
        EXPECT_EQ(fft->cmbPoint.ListIndex(), c.capped) << c.depth << " " << c.points;
    }
}

// "Load Setting" closes the channel, state, search and trigger windows, so that "Update" of a
// trigger window opened afterwards writes the loaded word and never the one shown before.
TEST_F(WindowLinks, LoadSettingClosesTheWindowsItLeavesOutOfDate) {
    StartUp();
    const std::string file = WorkDir() + "/links.ini";
    p.trigProgram.trigword[0] = "10101010";
    ASSERT_TRUE(files::SaveSettingFile(file));
    p.trigProgram.trigword[0] = "01010101";
    Main().mnutrigger.Action()->trigger();
    Main().munsTATE.Action()->trigger();
    Main().munsTATETIMING.Action()->trigger();
    Main().mnuSearch.Action()->trigger();
    ASSERT_TRUE(Shown(setup::TrigWindowIfLoaded()));
    ASSERT_TRUE(Shown(tools::SearchWindowIfLoaded()));

    services_.fileAnswers.push_back(file);
    Main().mnuLoadSetting.Action()->trigger();
    EXPECT_FALSE(Shown(setup::TrigWindowIfLoaded()));
    EXPECT_FALSE(Shown(logic::GroupWindowIfLoaded()));
    EXPECT_FALSE(Shown(logic::TrackWindowIfLoaded()));
    EXPECT_FALSE(Shown(tools::SearchWindowIfLoaded()));
    if (setup::trig* stale = setup::TrigWindowIfLoaded()) {
        stale->Command1.Click(); // "Update" of a window left open
    }
    EXPECT_EQ(p.trigProgram.trigword[0], "10101010");
    Main().mnutrigger.Action()->trigger();
    setup::TrigWindow().Command1.Click();
    EXPECT_EQ(p.trigProgram.trigword[0], "10101010");
}

// The measurement items' four options are written to the settings file and put back from it.
TEST_F(WindowLinks, SettingsFileKeepsTheMeasurementOptions) {
    StartUp();
    Main().mnuMeasureSetup.Action()->trigger();
    tools::frmTestItem& items = tools::TestItemWindow();
    items.Option1[1].SetValue(true); // "20%-80%"
    items.Option1[2].SetValue(true); // "Full memory"
    const std::string file = WorkDir() + "/options.ini";
    ASSERT_TRUE(files::SaveSettingFile(file));
    items.Option1[0].SetValue(true);
    items.Option1[3].SetValue(true);
    services_.fileAnswers.push_back(file);
    Main().mnuLoadSetting.Action()->trigger();
    tools::frmTestItem& after = tools::TestItemWindow();
    EXPECT_FALSE(after.Option1[0].Value());
    EXPECT_TRUE(after.Option1[1].Value());
    EXPECT_TRUE(after.Option1[2].Value());
    EXPECT_FALSE(after.Option1[3].Value());
}

} // namespace
} // namespace startup_test
