// The toolbar's parameter strip: its design and every control's handler on the records.
#include <gtest/gtest.h>

#include "tests/app/mainwindow/main_window_fixture.h"

namespace {

// Fixture that gives the Parameters window the list entries and scroll ranges the strip's handlers
// write to. Without them, selecting entry 2 of Combo4 or moving a bar to 321 would have nothing to
// land on.
class Strip : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The order matters, because the strip passes its bar value on as the list index: 0 is
        // Single, 1 is Normal and 2 is Auto.
        for (const char* mode : {"Single", "Normal", "Auto"}) {
            F2().Combo4.AddItem(mode);
        }
        F2().Combo5.AddItem("+");
        F2().Combo5.AddItem("-");
        // Matches the 0 to 500 range of the strip's own level bar, so a level set there fits
        // unchanged in both target bars.
        F2().VScroll6.SetMax(500);
        F2().VScroll2[0].SetMax(500);
    }
};

TEST_F(Strip, Design) {
    struct Case {
        tk::ScrollBar* bar;
        double left;
        int min, max, value;
    };
    mainwindow::DsoQ7& m = Main();
    const Case cases[] = {
        {&m.VScroll1, 5300, 0, 8, 3},        {&m.VScroll2, 5550, 0, 8, 3},
        {&m.VScroll3[0], 6400, 3, 253, 128}, {&m.VScroll3[1], 6650, 3, 253, 128},
        {&m.VScroll5, 7500, 0, 500, 128},    {&m.VScroll7, 8190, 0, 2, 0},
        {&m.VScroll8, 9050, 0, 32767, 0},    {&m.VScroll4, 10050, 0, 2, 0},
        {&m.VScroll6, 10850, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The left edge differs from bar to bar, so it also serves as the label that tells which
        // bar failed.
        EXPECT_EQ(c.bar->Left(), c.left);
        EXPECT_EQ(c.bar->Min(), c.min) << c.left;
        EXPECT_EQ(c.bar->Max(), c.max) << c.left;
        EXPECT_EQ(c.bar->Value(), c.value) << c.left;
    }
    EXPECT_EQ(m.Text1.Text(), "v/div");
    EXPECT_EQ(m.Text7.ToolTipText(), "Trigger slop");
    EXPECT_TRUE(m.Text3.Locked());
    EXPECT_EQ(m.Text21.Text(), "Status");
    EXPECT_EQ(m.Text22.Left(), 3950);
    EXPECT_EQ(Redraws(), 0); // the design runs no handler
}

TEST_F(Strip, VoltsPerDivisionGoThroughTheParametersWindowWhileBusy) {
    // Both bars start at 3 by design, so 5 and 0 are real changes, one in each direction, and each
    // one causes a redraw.
    Main().VScroll1.SetValue(5);
    Main().VScroll2.SetValue(0);
    // The Parameters window's volts/div lists follow, their handlers held off.
    EXPECT_EQ(p.channels.Div[0], 5);
    EXPECT_EQ(p.channels.Div[1], 0);
    // The flag that holds the handlers off must be back at 0, or later changes would be ignored.
    EXPECT_EQ(p.ui.BusyFlag, 0);
    EXPECT_EQ(Redraws(), 2);
}

TEST_F(Strip, PositionMovesTheShownPairsChannelAndItsLevels) {
    p.channels.ChPair = 0;
    // The move from 128 to 140 is 12 steps, and the channel's trigger levels shift by the same
    // amount: 100 becomes 112 and 90 becomes 102.
    p.channels.VOffDex[1] = 128;
    p.trigProgram.WordLevel[1][0] = 100;
    p.trigProgram.WordLevel[1][511] = 90;
    const int form2Bar = F2().VScroll1[1].Value();
    Main().VScroll3[1].SetValue(140);
    EXPECT_EQ(p.channels.VOffDex[1], 140);
    // The other channel of the pair stays where it was.
    EXPECT_EQ(p.channels.VOffDex[0], 0);
    EXPECT_EQ(p.trigProgram.WordLevel[1][0], 112);
    EXPECT_EQ(p.trigProgram.WordLevel[1][511], 102);
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    EXPECT_EQ(F2().VScroll1[1].Value(), form2Bar); // the Parameters window's bar is not moved
}

TEST_F(Strip, CaptureModeLeavesSettingsChangedAlone) {
    // The value 2 is stored as the capture mode and also selects the third list entry, Auto.
    Main().VScroll4.SetValue(2);
    EXPECT_EQ(p.acquisition.Capture, 2);
    EXPECT_EQ(F2().Combo4.ListIndex(), 2);
    EXPECT_EQ(p.ui.SettingsChanged, 0);
    EXPECT_EQ(Redraws(), 1);
}

TEST_F(Strip, TriggerLevelOrThreshold) {
    struct Case {
        int sourceMax;
        // The logic source is the bar's last position, so it is 2 when the maximum is 2 and 4 when
        // the maximum is 4; lower positions are analog channels.
        int sourceBar;
        int trigsource;
        bool threshold; // else the analog level
        bool marker;
    };
    const Case cases[] = {
        {2, 2, 2, true, false},  // two channels, logic source
        {2, 0, 0, false, true},  // two channels, analog source: the marker shows
        {4, 1, 1, false, false}, // four channels, analog: no marker from the strip
        {4, 4, 4, true, false},  // four channels, logic source
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The maximum goes in before the value, because position 4 lies outside the designed range
        // of 0 to 2.
        Main().VScroll7.SetMax(c.sourceMax);
        p.trigger.Trigsource = c.trigsource;
        // The handler is removed so that placing the bar does not itself alter the trigger records
        // this row has just set up.
        Main().VScroll7.Change = nullptr; // set the source bar without its handler
        Main().VScroll7.SetValue(c.sourceBar);
        p.ui.SettingsChanged = 0;
        Main().VScroll5.SetValue(321);
        const std::string at = std::to_string(c.sourceMax) + "/" + std::to_string(c.trigsource);
        // The position is recorded in both cases; what differs is whether 321 goes on to the
        // threshold and its bar or to the analog level bar.
        EXPECT_EQ(p.trigger.LevelPos, 321) << at;
        EXPECT_EQ(p.trigger.v_tshd[0], c.threshold ? 321 : 0) << at;
        EXPECT_EQ(F2().VScroll2[0].Value(), c.threshold ? 321 : 0) << at;
        EXPECT_EQ(F2().VScroll6.Value(), c.threshold ? 0 : 321) << at;
        EXPECT_EQ(p.trigger.TrigMarkerOn, c.marker ? 1 : 0) << at;
        // The timer runs exactly when the marker is on, which among these rows is the two-channel
        // analog case.
        EXPECT_EQ(Main().Timer1.Running(), c.marker) << at;
        EXPECT_EQ(p.ui.SettingsChanged, 1) << at;
        EXPECT_EQ(p.ui.BusyFlag, 0) << at;
    }
}

TEST_F(Strip, SlopeAndSource) {
    Main().VScroll6.SetValue(1);
    // Position 1 selects the second entry, the "-" slope.
    EXPECT_EQ(F2().Combo5.ListIndex(), 1);
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    // Cleared so that the next check sees the flag raised by the source bar and not the one left
    // by the slope.
    p.ui.SettingsChanged = 0;
    Main().VScroll7.SetValue(1);
    EXPECT_EQ(p.trigger.Trigsource, 1);
    EXPECT_EQ(p.ui.SettingsChanged, 1);
}

TEST_F(Strip, RateInOneChannelModeAndWhileBusy) {
    p.model.ModelCode = 35;
    // In one-channel mode the bar drives Rate1ch and leaves Rate alone, so the index comes from
    // row 1 of the rate list, here column 6.
    p.acquisition.onechannel = 1;
    p.timebase.Rate = 3;
    Main().VScroll8.SetMax(10);
    Main().VScroll8.SetValue(6);
    EXPECT_EQ(p.timebase.Rate1ch, 6);
    EXPECT_EQ(p.timebase.Rate, 3);
    EXPECT_EQ(p.timebase.RateIdx, p.rateLists.RateListIdx[1][6]);
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    EXPECT_EQ(p.ui.BusyFlag, 0);
    // While the flag is non-zero the handler ignores the bar, so the rate of 6 stays although the
    // bar has moved to 2.
    p.ui.BusyFlag = 33;
    Main().VScroll8.SetValue(2);
    EXPECT_EQ(p.timebase.Rate1ch, 6);
}

TEST_F(Strip, BoxesOpenTheWideParametersWindowOnlyWhenNoneIsShown) {
    // Raised beforehand to show that opening the window does not clear a change still waiting for
    // a capture.
    p.ui.SettingsChanged = 1;
    Main().Text6.Click();
    EXPECT_TRUE(Main().Parameter_window[1].Checked());
    EXPECT_TRUE(F2().Visible());
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    // Marks the tall form as the one in use, so the second click has to leave the wide one
    // unchecked.
    Main().Parameter_window[1].SetChecked(false);
    Main().Parameter_window[0].SetChecked(true);
    Main().Text6.Click();
    EXPECT_FALSE(Main().Parameter_window[1].Checked());
}

} // namespace
