// The channel half of the Parameters window through its real controls.

#include <string>

#include "app/setup/form2.h"
#include "tests/app/setup/form2_fixture.h"

namespace {

class Form2Channels : public Form2Test {
  protected:
    void SetUp() override {
        Form2Test::SetUp();
        for (int k = 0; k < state::kAnalogChannels; ++k) {
            p.channels.P_attn[k] = 1;
            p.channels.Div[k] = 3;
            p.channels.S_val[k] = 7;
            p.channels.Cp_val[k] = 1;
            p.channels.VOffDex[k] = 128;
        }
        Main().VScroll1.SetMax(8);
        Main().VScroll2.SetMax(8);
        Main().VScroll3[0].SetMax(253);
        Main().VScroll3[1].SetMax(253);
    }

    // The pair's lists as a loaded window shows them, set without running their handlers.
    void ShowPairLists(int leftProbe, int leftDiv, int rightProbe, int rightDiv) {
        setup::Form2& f = F2();
        p.ui.BusyFlag = state::kBusy;
        f.Combo11.SetListIndex(leftProbe);
        f.Combo15.SetListIndex(rightProbe);
        f.Combo10.ForEach([&](int, tk::ComboBox& l) { l.SetListIndex(leftDiv); });
        f.Combo16.ForEach([&](int, tk::ComboBox& l) { l.SetListIndex(rightDiv); });
        p.ui.BusyFlag = 0;
    }

    std::vector<int> ListIndexes(const tk::ControlArray<tk::ComboBox>& lists) {
        std::vector<int> indexes;
        lists.ForEach([&](int, const tk::ComboBox& l) { indexes.push_back(l.ListIndex()); });
        return indexes;
    }

    int VisibleList(const tk::ControlArray<tk::ComboBox>& lists) {
        int shown = -1;
        int count = 0;
        lists.ForEach([&](int i, const tk::ComboBox& l) {
            if (l.Visible()) {
                shown = i;
                ++count;
            }
        });
        return count == 1 ? shown : -2;
    }
};

// The strip's volts/div bar raises the flag and calls setdisdiv: the left channel of the shown
// pair takes the index, all four left lists show it, and no list handler runs again.
TEST_F(Form2Channels, StripVoltsDivSetsTheLeftChannelOfEachPair) {
    for (int pair = 0; pair <= 3; ++pair) {
        Fresh();
        Main().munTiming[0].SetChecked(false); // no view's bar readout takes SelChan over
        p.channels.ChPair = pair;
        ShowPairLists(1, 3, 1, 3);
        p.channels.SelChan = 7;
        p.ui.BusyFlag = state::kBusy;
        F2().setdisdiv(6);
        const int left = 2 * pair;
        EXPECT_EQ(p.channels.Div[left], 6) << pair;
        EXPECT_EQ(p.channels.S_val[left], 11) << pair; // 10 V/div
        EXPECT_EQ(p.channels.VdivText[left], "10V/div") << pair;
        EXPECT_EQ(p.channels.Div[left + 1], 3) << pair;
        EXPECT_EQ(p.channels.SelChan, left) << pair;
        EXPECT_EQ(ListIndexes(F2().Combo10), (std::vector<int>{6, 6, 6, 6})) << pair;
        EXPECT_EQ(p.ui.SettingsChanged, 1);
        EXPECT_EQ(p.ui.BusyFlag, state::kBusy); // the strip lowers it, not setdisdiv
        EXPECT_EQ(calls.refreshAllViews, 0);
        EXPECT_EQ(Main().VScroll1.Value(), 0); // no list handler echoed back to the strip
    }
}

TEST_F(Form2Channels, StripVoltsDivSetsTheRightChannelAndGivesTheFlagBack) {
    p.channels.ChPair = 1;
    ShowPairLists(1, 3, 2, 3);
    p.channels.SelChan = 0;
    bool busyInside = false;
    F2().Combo16[2].Click = [&] { busyInside = p.ui.BusyFlag == state::kBusy; };
    F2().setdisdiv1(0);
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(p.ui.BusyFlag, 0);
    EXPECT_EQ(p.channels.Div[3], 0);
    EXPECT_EQ(p.channels.S_val[3], 3); // 100 mV/div with the x10 probe
    EXPECT_EQ(p.channels.SelChan, 0);
    EXPECT_EQ(ListIndexes(F2().Combo16), (std::vector<int>{0, 0, 0, 0}));
}

// An index off the volts/div list, or a pair page from a settings file that names no channel,
// is refused: nothing is stored.
TEST_F(Form2Channels, StripIndexesOffTheListsAreRefused) {
    struct Case {
        int pair, index;
    };
    const Case cases[] = {{0, 9}, {0, -1}, {4, 3}, {-1, 3}, {1, 255}};
    for (const Case& c : cases) {
        p.channels.ChPair = c.pair;
        p.ui.SettingsChanged = 0;
        F2().setdisdiv(c.index);
        F2().setdisdiv1(c.index);
        EXPECT_EQ(p.ui.SettingsChanged, 0) << c.pair << " " << c.index;
        for (int k = 0; k < state::kAnalogChannels; ++k) {
            EXPECT_EQ(p.channels.Div[k], 3) << c.pair << " " << c.index;
        }
        EXPECT_EQ(p.ui.BusyFlag, 0);
    }
}

// A volts/div choice on the window: the strip follows, every analog channel's code and caption
// is refreshed (on a two-channel model too), the scales follow and the views are redrawn.
TEST_F(Form2Channels, VoltsDivChoiceRefreshesEveryChannelOnEveryModel) {
    struct Case {
        std::uint8_t model;
        int pair;
        int side;
        int probe;
        int index;
        int code;
        const char* caption;
        double mvPerPixel; // ChanScale
    };
    const Case cases[] = {
        {34, 0, 0, 0, 2, 2, "50mV/div", 2}, {34, 0, 1, 3, 6, 19, "1000V/div", 40000},
        {35, 1, 0, 2, 0, 7, "1 V/div", 40}, {35, 1, 1, 1, 8, 13, "40V/div", 1600},
        {49, 2, 0, 1, 4, 8, "2V/div", 80},  {49, 3, 1, 0, 8, 9, "4 V/div", 160},
    };
    for (const Case& c : cases) {
        Fresh();
        p.model.ModelCode = c.model;
        p.channels.ChPair = c.pair;
        const int ch = 2 * c.pair + c.side;
        p.channels.P_attn[ch] = static_cast<std::uint8_t>(c.probe);
        p.channels.P_attn[6] = 2; // a channel the window does not show: its code still follows
        ShowPairLists(c.side == 0 ? c.probe : 1, 3, c.side == 1 ? c.probe : 1, 3);
        tk::ControlArray<tk::ComboBox>& lists = c.side == 0 ? F2().Combo10 : F2().Combo16;
        lists[c.probe].SetListIndex(c.index);
        EXPECT_EQ(p.channels.Div[ch], c.index) << int(c.model);
        EXPECT_EQ(p.channels.S_val[ch], c.code) << int(c.model);
        EXPECT_EQ(p.channels.VdivText[ch], c.caption) << int(c.model);
        EXPECT_DOUBLE_EQ(p.channels.ChanScale[ch], c.mvPerPixel) << int(c.model);
        EXPECT_EQ(p.channels.S_val[6], 11) << int(c.model); // x100 probe at index 3: 10 V/div
        EXPECT_EQ(p.channels.VdivText[6], "10V/div");
        EXPECT_EQ(ListIndexes(lists), (std::vector<int>{c.index, c.index, c.index, c.index}));
        tk::ScrollBar& strip = c.side == 0 ? Main().VScroll1 : Main().VScroll2;
        EXPECT_EQ(strip.Value(), c.index) << int(c.model);
        EXPECT_GE(calls.refreshAllViews, 1);
        EXPECT_EQ(p.ui.SettingsChanged, 1);
        EXPECT_EQ(p.ui.BusyFlag, 0);
    }
}

} // namespace
