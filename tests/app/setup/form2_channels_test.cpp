// The channel half of the Parameters window through its real controls.

#include <algorithm>
#include <string>

#include "app/setup/form2.h"
#include "tests/app/setup/form2_fixture.h"

namespace {

class Form2Channels : public Form2Test {
  protected:
    void SetUp() override {
        Form2Test::SetUp();
        PresetChannels();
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
        const int stripBar = Main().VScroll1.Value();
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
        EXPECT_EQ(Redraws(), 0);
        EXPECT_EQ(Main().VScroll1.Value(), stripBar); // no list handler echoed back to the strip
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
        EXPECT_GE(Redraws(), 1);
        EXPECT_EQ(p.ui.SettingsChanged, 1);
        EXPECT_EQ(p.ui.BusyFlag, 0);
    }
}

// A probe change keeps the volts/div index, so the value changes by the probe factor; the list
// of the new probe is the one shown, at the same index.
TEST_F(Form2Channels, ProbeChangeKeepsTheIndexAndShowsItsList) {
    struct Case {
        int side;
        int fromProbe, toProbe;
        int div;
        int code;
        const char* caption;
    };
    const Case cases[] = {
        {0, 0, 1, 3, 7, "1 V/div"},   {0, 1, 3, 6, 19, "1000V/div"}, {1, 1, 0, 3, 3, "100mV/div"},
        {1, 0, 2, 8, 17, "400V/div"}, {0, 3, 0, 0, 0, "10mV/div"},
    };
    for (const Case& c : cases) {
        Fresh();
        p.channels.ChPair = 1;
        const int ch = 2 + c.side;
        p.channels.P_attn[ch] = static_cast<std::uint8_t>(c.fromProbe);
        p.channels.Div[ch] = static_cast<std::uint8_t>(c.div);
        ShowPairLists(c.side == 0 ? c.fromProbe : 1, c.div, c.side == 1 ? c.fromProbe : 1, c.div);
        tk::ComboBox& probe = c.side == 0 ? F2().Combo11 : F2().Combo15;
        const tk::ControlArray<tk::ComboBox>& lists = c.side == 0 ? F2().Combo10 : F2().Combo16;
        probe.SetListIndex(c.toProbe);
        EXPECT_EQ(p.channels.P_attn[ch], c.toProbe) << c.side << " " << c.toProbe;
        EXPECT_EQ(p.channels.Div[ch], c.div);
        EXPECT_EQ(p.channels.S_val[ch], c.code) << c.side << " " << c.toProbe;
        EXPECT_EQ(p.channels.VdivText[ch], c.caption) << c.side << " " << c.toProbe;
        EXPECT_EQ(VisibleList(lists), c.toProbe);
        EXPECT_EQ(lists[c.toProbe].ListIndex(), c.div);
        EXPECT_EQ(p.acquisition.ProbeChanged, 1);
        EXPECT_EQ(Redraws(), 0);
    }
}

// Lists a fresh window shows with no selection get item 0 for the eye, without their handlers
// writing item 0 into the records.
TEST_F(Form2Channels, DefaultSelectionsDoNotOverwriteTheRecords) {
    p.channels.ChPair = 1;
    p.channels.P_attn[2] = 2;
    p.channels.Div[2] = 5;
    F2().Combo15.SetListIndex(1); // the right probe, with every other list still unselected
    EXPECT_EQ(F2().Combo11.ListIndex(), 0);
    EXPECT_EQ(p.channels.P_attn[2], 2);
    EXPECT_EQ(p.channels.P_attn[3], 1);
    F2().Combo16[1].SetListIndex(4);
    EXPECT_EQ(ListIndexes(F2().Combo10), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(p.channels.Div[2], 5); // the left channel keeps its volts/div
    EXPECT_EQ(p.channels.Div[3], 4);
    EXPECT_EQ(p.channels.S_val[3], 8);
    EXPECT_DOUBLE_EQ(p.channels.ChanScale[3], 80); // the right channel's scale follows
    F2().Combo10[0].SetListIndex(2);               // now the left lists answer
    EXPECT_EQ(p.channels.Div[2], 2);
}

TEST_F(Form2Channels, CouplingStoresWithoutRedrawing) {
    struct Case {
        int pair, side, item;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 2}, {1, 1, 0}, {3, 0, 2}, {2, 1, 1}};
    for (const Case& c : cases) {
        Fresh();
        p.channels.ChPair = c.pair;
        (c.side == 0 ? F2().Combo8 : F2().Combo13).SetListIndex(c.item);
        const int ch = 2 * c.pair + c.side;
        EXPECT_EQ(p.channels.Cp_val[ch], c.item) << c.pair << " " << c.side;
        EXPECT_EQ(p.channels.SelChan, ch);
        EXPECT_EQ(p.ui.SettingsChanged, 1);
        EXPECT_EQ(Redraws(), 0);
        EXPECT_EQ(p.channels.Cp_val[ch ^ 1], 1); // the other channel of the pair keeps its own
    }
}

// While the busy flag is raised the pair's lists and bars store nothing.
TEST_F(Form2Channels, HandlersIgnoreCodeChangesWhileBusy) {
    p.channels.ChPair = 0;
    p.ui.BusyFlag = state::kBusy;
    const int stripPosition = Main().VScroll3[0].Value();
    F2().Combo11.SetListIndex(3);
    F2().Combo15.SetListIndex(3);
    F2().Combo10[1].SetListIndex(7);
    F2().Combo16[1].SetListIndex(7);
    F2().Combo8.SetListIndex(0);
    F2().Combo13.SetListIndex(0);
    F2().VScroll1[0].SetValue(40);
    EXPECT_EQ(p.channels.P_attn[0], 1);
    EXPECT_EQ(p.channels.P_attn[1], 1);
    EXPECT_EQ(p.channels.Div[0], 3);
    EXPECT_EQ(p.channels.Div[1], 3);
    EXPECT_EQ(p.channels.Cp_val[0], 1);
    EXPECT_EQ(p.channels.VOffDex[0], 128);
    EXPECT_EQ(p.ui.SettingsChanged, 0);
    EXPECT_EQ(Main().VScroll3[0].Value(), stripPosition);
}

// A position bar moves its channel, the strip's twin and the channel's trigger levels with it.
TEST_F(Form2Channels, PositionBarsMoveTheirChannelAndItsLevels) {
    struct Case {
        int pair, side, value;
        const char* readout; // at 1 V/div
    };
    const Case cases[] = {
        {0, 0, 100, "01.12V"}, {0, 1, 253, "-05.V"}, {1, 1, 3, "05.V"}, {1, 0, 200, "-02.88V"}};
    for (const Case& c : cases) {
        Fresh();
        p.model.AnalogCount = 4;
        p.channels.ChPair = c.pair;
        const int ch = 2 * c.pair + c.side;
        for (int w = 0; w < state::kTrigWords; ++w) {
            p.trigProgram.WordLevel[static_cast<std::size_t>(ch)][static_cast<std::size_t>(w)] =
                110;
        }
        F2().VScroll1[c.side].SetValue(c.value);
        EXPECT_EQ(p.channels.VOffDex[ch], c.value) << c.pair << " " << c.side;
        EXPECT_EQ(Main().VScroll3[c.side].Value(), c.value);
        EXPECT_EQ((c.side == 0 ? F2().Label9 : F2().Label17).Caption(), c.readout);
        EXPECT_EQ(p.channels.PosText[static_cast<std::size_t>(ch)], c.readout);
        EXPECT_EQ(p.trigProgram.WordLevel[static_cast<std::size_t>(ch)][511], 110 + c.value - 128);
        EXPECT_EQ(p.channels.VOffDex[ch ^ 1], 128);
        EXPECT_EQ(p.ui.SettingsChanged, 1);
        EXPECT_GE(Redraws(), 1);
    }
}

// The pair page walks the four pairs: the names of the current view's boxes, the colours and
// the stored settings pushed into the window, and the strip's bars on the pair's lists.
TEST_F(Form2Channels, PairBarWalksTheFourPairs) {
    p.model.AnalogCount = 8;
    for (int k = 0; k < state::kAnalogChannels; ++k) {
        View(0).Text17[k].SetText("name" + std::to_string(k));
    }
    F2().HScroll1.SetMax(3);
    for (int k = 0; k < state::kAnalogChannels; ++k) {
        p.channels.Div[k] = static_cast<std::uint8_t>(k);
    }
    for (const int pair : {1, 2, 3, 0}) {
        F2().HScroll1.SetValue(pair);
        EXPECT_EQ(p.channels.ChPair, pair);
        EXPECT_EQ(F2().Label3[0].Caption(), "name" + std::to_string(2 * pair));
        EXPECT_EQ(F2().Label3[1].Caption(), "name" + std::to_string(2 * pair + 1));
        EXPECT_EQ(Main().VScroll1.Value(), 2 * pair);
        EXPECT_EQ(Main().VScroll2.Value(), 2 * pair + 1);
    }
    // A page turned by code while the flag is raised is recorded and does nothing else.
    ResetRedraws();
    p.ui.BusyFlag = state::kBusy;
    F2().HScroll1.SetValue(2);
    EXPECT_EQ(p.channels.ChPair, 2);
    EXPECT_EQ(Redraws(), 0);
    EXPECT_EQ(F2().Label3[0].Caption(), "name0");
}

// The source list in use and the slope list follow the trigger records.
TEST_F(Form2Channels, PairNamesSyncTheSourceAndSlopeLists) {
    struct Case {
        int combo7Sel;
        std::uint8_t trigCh, trigLogic;
        int item; // of the list in use; -1 none
        int trigsource;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0},  {1, 3, 3, 3, 3},    {0, 1, 1, 1, 1}, {0, 8, 36, 2, 2},
        {1, 8, 36, 4, 4}, {1, 200, 0, -1, 9}, // a channel off every list changes nothing
    };
    for (const Case& c : cases) {
        Fresh();
        p.trigger.Combo7Sel = c.combo7Sel;
        p.trigger.TrigCh = c.trigCh;
        p.trigger.TrigLogic = c.trigLogic;
        p.trigger.Trigsource = 9;
        p.channels.TrigSlop[c.trigCh < state::kSlopeCodes ? c.trigCh : 0] = 1;
        // The lists alone: their handlers, which apply a source, return while the flag is up.
        p.ui.BusyFlag = state::kBusy;
        setup::ShowChannelPairNames();
        EXPECT_EQ(F2().Combo7[c.combo7Sel].ListIndex(), c.item) << int(c.trigCh);
        EXPECT_EQ(F2().Combo7[1 - c.combo7Sel].ListIndex(), -1);
        EXPECT_EQ(p.trigger.Trigsource, c.trigsource) << int(c.trigCh);
        EXPECT_EQ(F2().Combo5.ListIndex(), c.item < 0 ? -1 : 1) << int(c.trigCh);
        EXPECT_EQ(F2().Combo11.ListIndex(), 0);
        EXPECT_EQ(F2().Combo15.ListIndex(), 0);
    }
}

} // namespace
