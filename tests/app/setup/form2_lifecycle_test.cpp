// The Parameters window's load and unload, and its creation by other windows.

#include "app/routines/model/readout_routines.h"
#include "tests/app/setup/form2_fixture.h"

namespace {

using Form2Lifecycle = Form2Test;

constexpr auto kDetected = dsow3::shadow::kSecondBankFlag;

TEST_F(Form2Lifecycle, LoadSetsTheThresholdRangesByStripAndExpansion) {
    struct Case {
        int expansion;
        int stripMax;      // the strip's level bar before the load
        int stripMaxAfter; // ... and after it
        int threshold0Max; // VScroll2(0)
        int threshold1Max; // VScroll2(1)
    };
    const Case cases[] = {
        {0, 160, 166, 166, 166},
        {0, 500, 500, 166, 166},
        {1, 160, 391, 391, 391},
        {1, 500, 391, 391, 391},
    };
    for (const Case& c : cases) {
        p.driver.DsoShadow[kDetected] = 1;
        p.model.laJ313mode = c.expansion;
        Main().VScroll5.SetMax(c.stripMax);
        F2().VScroll2[1].SetMin(7);
        CloseForm2();
        setup::Form2& f = F2(); // a fresh window, loaded on this touch
        EXPECT_EQ(Main().VScroll5.Max(), c.stripMaxAfter) << c.expansion << " " << c.stripMax;
        EXPECT_EQ(f.VScroll2[0].Max(), c.threshold0Max) << c.expansion << " " << c.stripMax;
        EXPECT_EQ(f.VScroll2[1].Max(), c.threshold1Max) << c.expansion << " " << c.stripMax;
        EXPECT_EQ(f.VScroll2[1].Min(), 0);
    }
}

TEST_F(Form2Lifecycle, LoadBeforeDetectionChangesNothing) {
    p.driver.DsoShadow[kDetected] = 0;
    Main().VScroll5.SetMax(160);
    setup::Form2& f = F2();
    EXPECT_EQ(Main().VScroll5.Max(), 160);
    EXPECT_EQ(f.VScroll2[0].Max(), 32767);
}

// The load holds the flag while it moves the ranges and gives it back: start-up, which holds it
// raised, keeps it raised; any other creator finds it as it was.
TEST_F(Form2Lifecycle, LoadGivesTheBusyFlagBack) {
    bool busyDuringLoad = false;
    Main().VScroll5.Change = [&] { busyDuringLoad = p.ui.BusyFlag == state::kBusy; };
    for (const std::uint8_t before : {std::uint8_t{0}, state::kBusy}) {
        CloseForm2();
        p.driver.DsoShadow[kDetected] = 1;
        p.model.laJ313mode = 1;
        Main().VScroll5.SetMax(500);
        Main().VScroll5.SetValue(450);
        p.ui.BusyFlag = before;
        busyDuringLoad = false;
        F2();
        EXPECT_EQ(Main().VScroll5.Value(), 391);
        EXPECT_TRUE(busyDuringLoad); // the strip bar's value moved while the flag was raised
        EXPECT_EQ(p.ui.BusyFlag, before);
    }
}

// A readout routine touches the window before anyone shows it: it is created hidden and loaded,
// and the user's first choice on it is taken.
TEST_F(Form2Lifecycle, CreatedByAnotherWindowBeforeItIsShown) {
    p.driver.DsoShadow[kDetected] = 1;
    p.channels.ChPair = 1;
    p.channels.VOffDex[2] = 100;
    p.channels.S_val[2] = 7;
    model::ShowPairPositions();
    setup::Form2& f = F2();
    EXPECT_TRUE(f.Loaded());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.Label9.Caption(), "01.12V");
    EXPECT_EQ(f.VScroll2[0].Max(), 166);
    EXPECT_EQ(p.ui.BusyFlag, 0);
    f.Combo13.SetListIndex(2);
    EXPECT_EQ(p.channels.Cp_val[3], 2);
    EXPECT_EQ(p.ui.SettingsChanged, 1);
}

TEST_F(Form2Lifecycle, UnloadUnchecksBothMenuItemsAndTheNextTouchStartsAfresh) {
    Main().Parameter_window[0].SetChecked(true);
    Main().Parameter_window[1].SetChecked(true);
    setup::Form2* first = &F2();
    first->Combo8.SetListIndex(1);
    CloseForm2();
    EXPECT_FALSE(Main().Parameter_window[0].Checked());
    EXPECT_FALSE(Main().Parameter_window[1].Checked());
    setup::Form2& second = F2();
    EXPECT_EQ(second.Combo8.ListIndex(), -1);
    EXPECT_EQ(second.Caption(), "Parameters");
    EXPECT_EQ(p.channels.Cp_val[0], 1); // the record keeps what the closed window set
}

} // namespace
