// The time-base half of the Parameters window through its real controls.

#include <string>

#include "app/routines/model/record_depth.h"
#include "app/routines/model/time_base.h"
#include "app/setup/form2.h"
#include "app/tools/frm_fft.h"
#include "tests/app/setup/form2_fixture.h"

namespace {

class Form2Timebase : public Form2Test {
  protected:
    // A model with its lists filled as the arrangement leaves them, at a depth list index.
    void Prepare(std::uint8_t model, std::uint8_t analog, int depthIndex) {
        p.model.ModelCode = model;
        p.model.AnalogCount = analog;
        p.trigger.Combo7Sel = analog == 2 ? 0 : 1;
        p.acquisition.Depth = static_cast<std::uint8_t>(6 + depthIndex);
        p.acquisition.DelayScale = 512;
        p.timebase.Rate = 8;
        p.timebase.Rate1ch = 5;
        model::FillRateList();
        model::FillMemoryList();
        F2().Combo2.SetListIndex(p.acquisition.onechannel); // held off by the raised flag
        F2().Combo9.SetListIndex(0);
        p.ui.BusyFlag = 0;
    }
};

// One-channel mode on and off at each depth: the record length doubles and halves, the views'
// bars follow, the trigger-delay settings of the table, the paired trace boxes, the driver flag.
TEST_F(Form2Timebase, OneChannelModeAtEachDepth) {
    struct Model {
        std::uint8_t code, analog;
        int blocks[4]; // record blocks of depth index 0..3 in normal mode
        bool box3, box5;
    };
    const Model models[] = {
        {35, 4, {1, 16, 128, 1024}, true, false},
        {34, 2, {1, 16, 128, 1024}, false, false},
        {49, 8, {1, 16, 128, 1024}, true, true},
        {39, 4, {1, 16, 128, 512}, true, false},
    };
    for (const Model& m : models) {
        for (int depth = 0; depth <= 3; ++depth) {
            Fresh();
            Prepare(m.code, m.analog, depth);
            const std::string at = std::to_string(m.code) + " depth " + std::to_string(depth);
            for (const int one : {1, 0}) {
                F2().Combo2.SetListIndex(one);
                const std::int32_t recLen = m.blocks[depth] * 1024 * (one == 1 ? 2 : 1);
                const std::int32_t delayMax = one == 1 ? 33554432 : 16777216;
                EXPECT_EQ(p.acquisition.onechannel, one) << at;
                EXPECT_EQ(p.acquisition.RecLen, recLen) << at << " one " << one;
                EXPECT_EQ(View(0).HScroll1.Max(), recLen - 33) << at;
                EXPECT_EQ(View(0).HScroll7.Max(), delayMax) << at;
                EXPECT_EQ(View(0).HScroll7.Value(), delayMax) << at;
                EXPECT_EQ(p.cursors.Cursor[0][state::kTrigDelay], delayMax) << at;
                EXPECT_EQ(p.cursors.Cursor[1][state::kTrigDelay], 0) << at; // view 1 is closed
                EXPECT_EQ(View(0).HScroll7.SmallChange(), one == 1 ? 1024 : 512) << at;
                EXPECT_EQ(View(0).HScroll7.ToolTipText(),
                          one == 1 ? "Trigger Delay Scroll(tolerance 20 clock)"
                                   : "Trigger Delay Scroll(tolerance 10 clock)")
                    << at;
                EXPECT_EQ(p.acquisition.DelayBase, one == 1 ? 60 : 28) << at;
                EXPECT_EQ(p.acquisition.DelayScale, one == 1 ? 1024 : 512) << at;
                EXPECT_EQ(p.driver.DsoShadow[dsow3::shadow::kInterleave], one) << at;
                EXPECT_EQ(View(0).Check1[1].Visible(), one == 0) << at;
                EXPECT_EQ(View(0).Check1[3].Visible(), one == 0 && m.box3) << at;
                EXPECT_EQ(View(0).Check1[5].Visible(), one == 0 && m.box5) << at;
                EXPECT_EQ(View(0).Check1[7].Visible(), one == 0 && m.box5) << at;
                for (const int box : {1, 3, 5, 7}) {
                    EXPECT_EQ(View(0).Check1[box].Value(), one == 1 ? 0 : 1) << at;
                }
                EXPECT_EQ(F2().Combo1[0].ListCount() - 1, Main().VScroll8.Max()) << at;
                EXPECT_EQ(Main().VScroll8.Value(), one == 1 ? p.timebase.Rate1ch : p.timebase.Rate);
                EXPECT_EQ(p.ui.BusyFlag, 0) << at;
                EXPECT_EQ(p.ui.SettingsChanged, 1) << at;
            }
        }
    }
}

// The one-channel mode redraws the views and leaves the busy flag lowered.
TEST_F(Form2Timebase, OneChannelModeRedrawsTheViews) {
    Prepare(35, 4, 1);
    ResetRedraws();
    F2().Combo2.SetListIndex(1);
    EXPECT_EQ(p.acquisition.onechannel, 1);
    EXPECT_GE(Redraws(), 1);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

TEST_F(Form2Timebase, OneChannelModeTurnsThe32ChannelModeOff) {
    Prepare(35, 4, 1);
    p.model.laJ313mode = 1;
    F2().Combo9.SetListIndex(1);
    EXPECT_EQ(p.model.Mode32ch, 1);
    F2().Combo2.SetListIndex(1);
    EXPECT_EQ(F2().Combo9.ListIndex(), 0);
    EXPECT_EQ(p.model.Mode32ch, 0);
    F2().Combo2.SetListIndex(0);
    EXPECT_EQ(p.model.Mode32ch, 0); // switching back leaves the 32-channel choice as it is
}

TEST_F(Form2Timebase, OneChannelModeMovesTheSecondChannelSourcesToTheFirst) {
    struct Case {
        std::uint8_t model, analog;
        int item;    // the source list's item before
        int oneItem; // ... in one-channel mode
    };
    const Case cases[] = {{35, 4, 1, 0}, {35, 4, 3, 2}, {35, 4, 2, 2}, {35, 4, 4, 4},
                          {35, 4, 0, 0}, {34, 2, 1, 0}, {34, 2, 2, 2}};
    for (const Case& c : cases) {
        Fresh();
        Prepare(c.model, c.analog, 0);
        tk::ComboBox& source = F2().Combo7[c.analog == 2 ? 0 : 1];
        int clicks = 0;
        source.Click = [&] { ++clicks; };
        source.SetListIndex(c.item);
        p.trigger.Trigsource = c.item;
        clicks = 0;
        F2().Combo2.SetListIndex(1);
        EXPECT_EQ(source.ListIndex(), c.oneItem) << int(c.model) << " " << c.item;
        EXPECT_EQ(p.trigger.Trigsource, c.oneItem) << int(c.model) << " " << c.item;
        EXPECT_EQ(clicks, c.item == c.oneItem ? 0 : 1);
        F2().Combo2.SetListIndex(0);
        EXPECT_EQ(source.ListIndex(), c.oneItem); // normal mode gives nothing back
    }
}

// An equivalent-time rate with the fourth depth: the third depth, Normal capture, and the flag
// given back, so the user's next choice is taken.
TEST_F(Form2Timebase, EquivalentTimeRateCutsTheDepthAndLowersTheFlag) {
    Prepare(39, 4, 3);
    p.acquisition.Capture = 2;
    EXPECT_EQ(F2().Combo3[0].ListIndex(), 3);
    F2().Combo1[0].SetListIndex(5); // "500 Mhz", an equivalent-time clock on this model
    EXPECT_EQ(p.timebase.ClockCode, 1);
    EXPECT_EQ(p.timebase.Rate, 5);
    EXPECT_EQ(Main().VScroll8.Value(), 5);
    EXPECT_EQ(F2().Combo3[0].ListIndex(), 2);
    EXPECT_EQ(p.acquisition.Depth, 8);
    EXPECT_EQ(p.acquisition.RecLen, 128 * 1024);
    EXPECT_EQ(p.acquisition.Capture, 1);
    EXPECT_EQ(F2().Combo4.ListIndex(), 1);
    EXPECT_EQ(p.ui.BusyFlag, 0);
    F2().Combo8.SetListIndex(2);
    EXPECT_EQ(p.channels.Cp_val[0], 2);
}

TEST_F(Form2Timebase, RateChoiceStoresTheItemOfTheMode) {
    struct Case {
        int one;
        int item;
    };
    for (const Case c : {Case{0, 3}, Case{1, 2}, Case{0, 0}}) {
        Fresh();
        p.acquisition.onechannel = c.one;
        Prepare(35, 4, 1);
        F2().Combo1[0].SetListIndex(c.item);
        EXPECT_EQ(c.one == 1 ? p.timebase.Rate1ch : p.timebase.Rate, c.item);
        EXPECT_EQ(c.one == 1 ? p.timebase.Rate : p.timebase.Rate1ch, c.one == 1 ? 8 : 5);
        EXPECT_EQ(Main().VScroll8.Value(), c.item);
        EXPECT_EQ(p.ui.SettingsChanged, 1);
        EXPECT_EQ(p.ui.BusyFlag, 0);
    }
}

TEST_F(Form2Timebase, DepthChoiceCapsFftPointsWhileTheFftWindowIsOpen) {
    struct Case {
        int fftOn;
        int depth;
        int points;
        int stored; // -1: the points list is not touched
    };
    const Case cases[] = {{1, 0, 8, 2}, {1, 1, 8, 5}, {1, 2, 8, 8},
                          {1, 3, 8, 8}, {1, 0, 1, 1}, {0, 0, 8, -1}};
    for (const Case& c : cases) {
        Fresh();
        // From a record long enough for every points choice, so the FFT window's own cap for
        // the shortest record does not come first.
        Prepare(35, 4, c.depth == 3 ? 2 : 3);
        // The FFT window as its menu item opens it, its points list on the case's choice.
        Main().mnuFFTopt[0].Action()->trigger();
        tools::frmFFT& fft = tools::FftWindow();
        fft.cmbPoint.SetListIndex(c.points);
        ASSERT_EQ(p.fft.FftPoints, c.points);
        p.fft.FftOn = static_cast<std::uint8_t>(c.fftOn);
        F2().Combo3[0].SetListIndex(c.depth);
        const int stored = c.stored < 0 ? c.points : c.stored;
        const std::string at = std::to_string(c.fftOn) + " " + std::to_string(c.depth) + " " +
                               std::to_string(c.points);
        EXPECT_EQ(p.fft.FftPoints, stored) << at;
        EXPECT_EQ(fft.cmbPoint.ListIndex(), stored) << at;
        EXPECT_EQ(p.acquisition.Depth, 6 + c.depth);
    }
}

// A shorter record pulls the zoom of every open view down to what the depth allows, with the
// views' handlers held off; the flag is lowered at the end.
TEST_F(Form2Timebase, DepthChoiceClampsTheZoomOfOpenViews) {
    Prepare(35, 4, 3);
    int zoomClicks = 0;
    View(0).Combo2.Click = [&] { zoomClicks += p.ui.BusyFlag == state::kBusy ? 0 : 1; };
    View(0).Combo2.SetListIndex(12);
    View(1).Combo2.SetListIndex(12);
    zoomClicks = 0;
    F2().Combo3[0].SetListIndex(0);
    EXPECT_EQ(p.acquisition.MemSel, 5);
    EXPECT_EQ(View(0).Combo2.ListIndex(), 5);
    EXPECT_EQ(View(1).Combo2.ListIndex(), 12); // closed
    EXPECT_EQ(zoomClicks, 0);
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    EXPECT_GE(Redraws(), 1);
    EXPECT_EQ(p.ui.BusyFlag, 0);
    F2().Combo3[0].SetListIndex(2);
    EXPECT_EQ(View(0).Combo2.ListIndex(), 5); // a longer record leaves the zoom
}

TEST_F(Form2Timebase, DepthChoiceWithAnEquivalentTimeRateTakesTheThirdDepth) {
    Prepare(39, 4, 1);
    p.timebase.ClockCode = 1;
    F2().Combo3[0].SetListIndex(3);
    EXPECT_EQ(F2().Combo3[0].ListIndex(), 2);
    EXPECT_EQ(p.acquisition.Depth, 8);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

// The logic channel modes: the 32-channel list runs with the flag raised too, stores the choice
// for the width routine, and the trigger bit table is built for the new lanes before the rows.
TEST_F(Form2Timebase, LogicChannelModesWithAndWithoutTheExpansion) {
    struct Case {
        int expansion;
        int one;
        int item;
    };
    const Case cases[] = {{1, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        Fresh();
        p.model.laJ313mode = c.expansion;
        p.acquisition.onechannel = c.one;
        F2().Combo9.SetListIndex(1 - c.item);
        p.ui.BusyFlag = state::kBusy;
        F2().Combo9.SetListIndex(c.item);
        EXPECT_EQ(p.model.Mode32ch, c.item);
        EXPECT_EQ(p.ui.BusyFlag, 0);
    }
}

} // namespace
