// Position, threshold and V-bar readouts in the windows, the channel offset and the trigger
// source.

#include <string>

#include "app/routines/model/readout_routines.h"
#include "app/routines/model/trigger_source.h"
#include "tests/app/windows_fixture.h"

namespace {

using Readouts = WindowsTest;

// A position reads as its distance from 128 times the channel's microvolts per pixel, and smaller
// positions are the positive ones. A3 at 100 gives 28 * 400 = 11200, shown as 011.2mV. A4 at 253
// gives -125 * 40000 = -5000000, shown as -05.V. Pair 1 puts these two channels in the window's
// labels.
TEST_F(Readouts, PairPositions) {
    p.channels.ChPair = 1;
    p.channels.VOffDex = {};
    for (int k = 0; k < 8; ++k) {
        p.channels.VOffDex[k] = 128;
    }
    p.channels.VOffDex[2] = 100; // A3 at 10 mV/div
    p.channels.S_val[3] = 7;     // A4 at 1 V/div
    p.channels.VOffDex[3] = 253;
    model::ShowPairPositions();
    EXPECT_EQ(p.channels.PosText[0], "0.mV");
    EXPECT_EQ(p.channels.PosText[2], "011.2mV");
    EXPECT_EQ(p.channels.PosText[3], "-05.V");
    EXPECT_EQ(F2().Label9.Caption(), "011.2mV");
    EXPECT_EQ(F2().Label17.Caption(), "-05.V");
    // The level readout comes last, in the scale of the trigger channel A1.
    EXPECT_EQ(p.channels.UvPerPixel, 400);
    // The text itself is not fixed here, only that there is one and that the label and the record
    // agree.
    EXPECT_FALSE(F2().Label21.Caption().empty());
    EXPECT_EQ(F2().Label21.Caption(), p.trigger.LevelText);
}

// Page 30 names no pair, so the label keeps its caption, while the text of channel 0 is still
// expected in the record.
TEST_F(Readouts, PairPageOutsideTheTableShowsNoPair) {
    F2().Label9.SetCaption("kept");
    p.channels.VOffDex[0] = 128;
    p.channels.ChPair = 30;
    model::ShowPairPositions();
    EXPECT_EQ(F2().Label9.Caption(), "kept");
    EXPECT_EQ(p.channels.PosText[0], "0.mV");
}

// Without the expansion, position 118 is zero volts and 42 steps are 1.65 V: 160 lies 42 beyond it
// and reads -01.65V, 76 lies 42 before it and reads 01.65V. In the last two rows the stored 391
// and so the size stay the same, and moving the bar from 391 to 300 turns the sign.
TEST_F(Readouts, Thresholds) {
    struct Case {
        int index;
        int expansion;
        int v0, v1;
        int bar;
        const char* want;
    };
    const Case cases[] = {
        {0, 0, 118, 0, 118, "0.mV"},       {1, 0, 0, 160, 160, "-01.65V"},
        {7, 0, 0, 76, 76, "01.65V"},       // any index but 0 is the second threshold
        {1, 1, 391, 0, 391, "-0105.68mV"}, // the expansion reads element 0 ...
        {1, 1, 391, 0, 300, "0105.68mV"},  // ... and takes the sign from bar (1)
    };
    for (const Case& c : cases) {
        p.model.laJ313mode = c.expansion;
        p.trigger.v_tshd[0] = c.v0;
        p.trigger.v_tshd[1] = c.v1;
        // Index 7 shares the second bar and label with index 1, so the expected text is looked for
        // there.
        const int label = c.index == 0 ? 0 : 1;
        // The range is widened before the value is set, so that 391 fits on the bar.
        F2().VScroll2[label].SetMax(400);
        // The bar alone: its handler, which stores a threshold, returns while the flag is up.
        p.ui.BusyFlag = state::kBusy;
        F2().VScroll2[label].SetValue(c.bar);
        p.ui.BusyFlag = 0;
        int i = c.index;
        model::ShowThresholdVolts(i);
        EXPECT_EQ(F2().Label1[label].Caption(), c.want) << c.index << " " << c.bar;
        EXPECT_EQ(p.trigger.LevelText, c.want);
    }
}

// The bars stand at 10 and 242. In volts at 400 uV a pixel they read (128 - 10) * 400 = 47.2 mV
// and (128 - 242) * 400 = -45.6 mV, and their distance 232 * 400 = 92.8 mV.
TEST_F(Readouts, VbarsInVoltsAndInTime) {
    View(0).VScroll2.SetMax(255);
    View(0).VScroll3.SetMax(255);
    View(0).VScroll2.SetValue(10);
    View(0).VScroll3.SetValue(242);
    // Nine items are added because index 7 can be selected only if the list reaches that far.
    for (int i = 0; i < 9; ++i) {
        View(0).Combo1.AddItem("object");
    }
    View(0).Combo1.SetListIndex(7); // "Object A3(V1,2)"
    p.channels.S_val[2] = 0;
    // Set to a view other than the one being read, to show that the call writes the labels of view
    // 0 and still leaves WinIdx at 1.
    p.views.WinIdx = 1;
    model::ShowVbarReadouts();
    EXPECT_EQ(p.channels.SelChan, 2);
    EXPECT_EQ(p.channels.VbarDiff, 232);
    EXPECT_EQ(View(0).Label20.Caption(), "92.8mV");
    EXPECT_EQ(View(0).Label9.Caption(), "047.2mV");
    EXPECT_EQ(View(0).Label10.Caption(), "-045.6mV");
    EXPECT_EQ(p.views.WinIdx, 1);

    // With jitter on for the selected channel, the same labels turn to time. A period of 1000 ps
    // makes a pixel 100 ps here, and the bars are swapped, so the difference is -232 * 100 ps =
    // -23.2 nS.
    p.measure.JitterOn[2] = -1;
    p.timebase.PeriodPs = 1000;
    View(0).VScroll2.SetValue(242);
    View(0).VScroll3.SetValue(10);
    model::ShowVbarReadouts();
    EXPECT_EQ(View(0).Label20.Caption(), "-23.2nS");
    EXPECT_EQ(View(0).Label9.Caption(), "-011.4nS");
    EXPECT_EQ(View(0).Label10.Caption(), "011.8nS");
}

// A scale too large for the units leaves the label alone instead of showing a wrong figure. In
// between, position 0 at 400 uV gives 128 * 400 = 51.2 mV, and that text must then outlast the
// time readout with its oversized period.
TEST_F(Readouts, LabelsKeepTheirTextBeyondTheLadder) {
    F2().Label9.SetCaption("kept");
    p.channels.UvPerPixel = 1e13;
    model::SetPosVoltCaption(0, F2().Label9);
    EXPECT_EQ(F2().Label9.Caption(), "kept");
    p.channels.UvPerPixel = 400;
    model::SetPosVoltCaption(0, F2().Label9);
    EXPECT_EQ(F2().Label9.Caption(), "051.2mV");
    p.timebase.PeriodPs = 1e12;
    model::SetPosTimeCaption(0, F2().Label9);
    EXPECT_EQ(F2().Label9.Caption(), "051.2mV");
}

TEST_F(Readouts, NoOpenViewNoVbarReadout) {
    // With the timing item unchecked no view counts as open, so the call must return before it
    // touches the label or SelChan.
    Main().munTiming[0].SetChecked(false);
    View(0).Label20.SetCaption("kept");
    p.views.WinIdx = 1;
    p.channels.SelChan = 3;
    model::ShowVbarReadouts();
    EXPECT_EQ(View(0).Label20.Caption(), "kept");
    EXPECT_EQ(p.channels.SelChan, 3);
    EXPECT_EQ(p.views.WinIdx, 1);
}

// Pair 0 and side 1 select channel 1. Moving it from 128 to 100 is a shift of -28, and the trigger
// levels of that channel follow by the same amount, 110 - 28 = 82, so that they keep their place
// relative to the trace. Words 0 to 511 move; the other channels' columns stay.
TEST_F(Readouts, ChannelOffsetMovesTheLevelsWithTheChannel) {
    p.model.AnalogCount = 4;
    p.channels.ChPair = 0;
    p.channels.VOffDex[1] = 128;
    for (auto& column : p.trigProgram.WordLevel) {
        column.fill(110);
    }
    int pos = 100;
    int side = 1;
    model::ApplyChannelOffset(pos, side);
    EXPECT_EQ(p.channels.VOffDex[1], 100);
    EXPECT_EQ(p.trigProgram.WordLevel[1][0], 82);
    EXPECT_EQ(p.trigProgram.WordLevel[1][511], 82);
    EXPECT_EQ(p.trigProgram.WordLevel[1][512], 110); // the spare word stays
    EXPECT_EQ(p.trigProgram.WordLevel[0][0], 110);
    // The move also marks the settings as changed, shows the trigger marker, starts the 3000 ms
    // timer and asks for one redraw.
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    EXPECT_EQ(p.trigger.TrigMarkerOn, 1);
    EXPECT_TRUE(Main().Timer1.Running());
    EXPECT_EQ(Main().Timer1.Interval(), 3000);
    EXPECT_EQ(Redraws(), 1);
    EXPECT_EQ(F2().Label17.Caption(), "011.2mV");
}

// Pair 2 and side 0 select channel 4. The levels are kept in columns 0 to 3 for the triggering
// board, so B1A1 moves column 0, not column 4, and does so only while trigboardsource is 1: 110 -
// 10 = 100. With board 0 triggering, the levels stay at 110.
TEST_F(Readouts, ChannelOffsetOnTheSecondBoard) {
    struct Case {
        int trigBoard;
        int shiftedColumnA1; // WordLevel column 0 after moving B1A1 by -10
    };
    const Case cases[] = {{0, 110}, {1, 100}};
    for (const Case& c : cases) {
        p.model.AnalogCount = 8;
        p.trigger.trigboardsource = c.trigBoard;
        p.channels.ChPair = 2;
        p.channels.VOffDex[4] = 128;
        for (auto& column : p.trigProgram.WordLevel) {
            column.fill(110);
        }
        int pos = 118;
        int side = 0;
        model::ApplyChannelOffset(pos, side);
        EXPECT_EQ(p.channels.VOffDex[4], 118);
        EXPECT_EQ(p.trigProgram.WordLevel[0][5], c.shiftedColumnA1) << c.trigBoard;
        EXPECT_EQ(p.trigProgram.WordLevel[4][5], 110);
    }
}

// Pair 7 gives no channel, so SelChan keeps its 3 and that channel takes the offset 50. No trigger
// level may follow it.
TEST_F(Readouts, ChannelOffsetWithAPairOutsideTheTable) {
    p.channels.ChPair = 7;
    p.channels.SelChan = 3;
    for (auto& column : p.trigProgram.WordLevel) {
        column.fill(110);
    }
    int pos = 50;
    int side = 1;
    model::ApplyChannelOffset(pos, side);
    EXPECT_EQ(p.channels.VOffDex[3], 50);
    for (const auto& column : p.trigProgram.WordLevel) {
        EXPECT_EQ(column[0], 110);
    }
}

using TriggerSource = WindowsTest;

// A source below the channel count is analog and shows the level bar; one at or above it becomes
// Logic 1, with TrigCh 8 and TrigLogic 36, and shows the first threshold bar instead. On two
// channels, source 5 is brought back to 2 while 3 stays 3, yet both are logic. The second bank
// raises the logic limit from 160 to 166, and the expansion sets the threshold maximum to 391 even
// for an analog source.
TEST_F(TriggerSource, SourcesPerModel) {
    struct Case {
        int analog;
        int combo7Sel;
        int trigsource;
        int expansion;
        int secondBank;
        // results
        int trigsourceAfter;
        int trigCh;
        int trigLogic;
        const char* name;
        bool levelBarShown;
        int stripMin, stripMax;
        int thresholdMax;
    };
    const Case cases[] = {
        {4, 1, 4, 0, 0, 4, 8, 36, "Logic 1", false, 1, 160, 160},
        {4, 1, 1, 0, 0, 1, 1, 1, "A2", true, 0, 500, 32767},
        {2, 0, 5, 0, 0, 2, 8, 36, "Logic 1", false, 1, 160, 160},
        {2, 0, 3, 0, 0, 3, 8, 36, "Logic 1", false, 0, 500, 32767}, // not "A4"
        {4, 1, 4, 0, 1, 4, 8, 36, "Logic 1", false, 1, 166, 166},
        {4, 1, 2, 1, 0, 2, 2, 2, "A3", true, 0, 500, 391},
        {4, 1, 4, 1, 0, 4, 8, 36, "Logic 1", false, 0, 391, 391},
        {8, 1, 3, 0, 0, 3, 3, 3, "A4", true, 0, 500, 32767},
        {8, 1, 6, 0, 0, 6, 6, 0, "", true, 0, 500, 32767}, // B1A3: nothing named here
    };
    for (const Case& c : cases) {
        // A row must start from fresh state, since names and bar limits left by the row before
        // could satisfy its checks. Ending each pass after SetUp leaves the last TearDown to the
        // test framework.
        TearDown();
        SetUp();
        p.model.AnalogCount = static_cast<std::uint8_t>(c.analog);
        p.trigger.Combo7Sel = c.combo7Sel;
        p.trigger.Trigsource = c.trigsource;
        p.model.laJ313mode = c.expansion;
        p.driver.DsoShadow[dsow3::shadow::kSecondBankFlag] =
            static_cast<std::uint8_t>(c.secondBank);
        // A value inside the smallest logic range, 1 to 160, so that it reaches both bars
        // unchanged when the source is logic.
        p.trigger.v_tshd[0] = 120;
        model::SetTriggerSource();
        const std::string at = std::to_string(c.analog) + "/" + std::to_string(c.trigsource);
        EXPECT_EQ(p.trigger.Trigsource, c.trigsourceAfter) << at;
        EXPECT_EQ(p.trigger.TrigCh, c.trigCh) << at;
        EXPECT_EQ(p.trigger.TrigLogic, c.trigLogic) << at;
        EXPECT_EQ(p.trigger.SrcName, c.name) << at;
        EXPECT_EQ(F2().VScroll6.Visible(), c.levelBarShown) << at;
        EXPECT_EQ(F2().VScroll2[0].Visible(), !c.levelBarShown) << at;
        EXPECT_FALSE(F2().VScroll2[1].Visible()) << at;
        EXPECT_EQ(Main().VScroll5.Min(), c.stripMin) << at;
        EXPECT_EQ(Main().VScroll5.Max(), c.stripMax) << at;
        EXPECT_EQ(F2().VScroll2[0].Max(), c.thresholdMax) << at;
        EXPECT_EQ(F2().VScroll6.Max(), 500) << at;
        // The flag is raised during the call to silence handlers and has to be down again
        // afterwards, or later user input would be ignored.
        EXPECT_EQ(p.ui.BusyFlag, 0) << at;
        EXPECT_EQ(p.ui.SettingsChanged, 1) << at;
        if (!c.levelBarShown) {
            EXPECT_EQ(F2().VScroll2[0].Value(), 120) << at;
            EXPECT_EQ(Main().VScroll5.Value(), 120) << at;
        }
    }
}

// Combo7Sel picks the list, and the logic item's place depends on the list, not on the channel
// count: item 2 in list 0, item 4 in list 1. The other list must stay without a selection.
TEST_F(TriggerSource, LogicItemSelectedInTheListInUse) {
    struct Case {
        int combo7Sel;
        int analog;
        int list;
        int item;
    };
    const Case cases[] = {{0, 2, 0, 2}, {1, 2, 1, 4}, {1, 4, 1, 4}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        p.model.AnalogCount = static_cast<std::uint8_t>(c.analog);
        p.trigger.Combo7Sel = c.combo7Sel;
        p.trigger.Trigsource = 4;
        int clicks = 0;
        F2().Combo7[c.list].Click = [&] {
            ++clicks;
            EXPECT_EQ(p.ui.BusyFlag, state::kBusy); // the list's handler returns at once
        };
        model::SetTriggerSource();
        EXPECT_EQ(F2().Combo7[c.list].ListIndex(), c.item);
        EXPECT_EQ(F2().Combo7[1 - c.list].ListIndex(), -1);
        // Selecting the item runs the handler once, so this also proves that the flag check inside
        // it was reached.
        EXPECT_EQ(clicks, 1);
    }
}

// With the expansion, the strip's level bar keeps an analog level position above 391.
TEST_F(TriggerSource, ExpansionKeepsTheAnalogLevel) {
    p.model.AnalogCount = 4;
    p.model.laJ313mode = 1;
    p.trigger.Trigsource = 0;
    p.trigger.LevelPos = 450;
    Main().VScroll5.SetMax(500);
    Main().VScroll5.SetValue(450);
    // Attached after the bar is set, so that it reports just what the call does. Were the strip
    // cut to 391 on the way, the bar would drop and this handler would store the lower level.
    Main().VScroll5.Change = [&] { p.trigger.LevelPos = Main().VScroll5.Value(); };
    model::SetTriggerSource();
    EXPECT_EQ(Main().VScroll5.Value(), 450);
    EXPECT_EQ(p.trigger.LevelPos, 450);
}

} // namespace
