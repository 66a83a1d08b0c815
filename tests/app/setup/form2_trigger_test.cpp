// The trigger half of the Parameters window, driven through its controls offscreen.

#include <string>
#include <vector>

#include "app/routines/files/apply_setting.h"
#include "app/routines/setup/arrange_parameters.h"
#include "app/routines/model/trigger_source.h"
#include "tests/app/setup/trigger_fixture.h"

namespace {

using Form2Trigger = TriggerTest;

// The level bar across its range: the readout follows every position, the level is stored only
// inside 3..253, and the strip's bar follows.
TEST_F(Form2Trigger, LevelReadoutAndStoredLevelAcrossTheRange) {
    // One bar position with the state it is tried in. The number in stored is the word level
    // afterwards, so a position whose level falls outside the limits expects the 110 that was
    // planted before the move.
    struct Case {
        std::uint8_t model;
        int board, source;
        int position;
        int stored;
        const char* readout;
    };
    // With the channel at row 128 the level is position - 250 + 128: 251 gives 129, 125 gives 3,
    // and 124 would give 2, which is too low, so 110 stays. The readout falls as the position
    // rises, at 40 mV a row on the first board: position 124 is 126 rows from the middle and reads
    // 05.04V.
    const Case cases[] = {
        {35, 0, 0, 250, 128, "0.mV"},
        {35, 0, 0, 251, 129, "-040.mV"},
        {35, 0, 0, 125, 3, "05.V"},
        {35, 0, 0, 124, 110, "05.04V"},
        {35, 0, 0, 375, 253, "-05.V"},
        {35, 0, 0, 376, 110, "-05.04V"},
        {35, 0, 0, 0, 110, "010.V"},
        {35, 0, 0, 500, 110, "-010.V"},
        {35, 0, 3, 200, 78, "02.V"},
        // The second board: its channel's position and scale.
        {49, 1, 2, 251, 101, "-04.mV"},
        {49, 1, 2, 0, 110, "01.V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        UseModel(c.model, false);
        p.trigger.trigboardsource = c.board;
        p.trigger.Trigsource = c.source;
        // Source 2 of the second board reads channel entry 6, four past its own number. With its
        // offset of 100, position 251 stores 251 - 250 + 100 = 101. Position 0 reads 250 rows of 4
        // mV, or 1 V, but its level would be -150 and is not stored.
        p.channels.VOffDex[6] = 100;
        p.channels.S_val[6] = 3; // 100 mV/div: 4000 uV a row
        setup::Form2& f = F2();
        // The bar is first put somewhere else, so that setting the tested position is a real
        // change even when that position is 250 or 0.
        f.VScroll6.SetValue(c.position == 250 ? 0 : 250);
        // Planted after the preliminary move, because that move can itself store a level (position
        // 250 stores 128 on the first board).
        p.trigProgram.WordLevel[static_cast<std::size_t>(c.source)][0] = 110;
        f.VScroll6.SetValue(c.position);
        EXPECT_EQ(p.trigProgram.WordLevel[static_cast<std::size_t>(c.source)][0], c.stored);
        EXPECT_EQ(f.Label21.Caption(), c.readout);
        EXPECT_EQ(p.trigger.LevelText, c.readout);
        EXPECT_EQ(p.trigger.LevelPos, c.position);
        EXPECT_EQ(Main().VScroll5.Value(), c.position);
        EXPECT_EQ(p.trigger.TrigMarkerOn, 1);
        Fresh();
    }
}

TEST_F(Form2Trigger, SourceListsFollowTheModelTheExpansionAndTheBoard) {
    using Items = std::vector<std::string>;
    const Items fourWithLogic{"A1", "A2", "A3", "A4", "Logic"};
    const Items four{"A1", "A2", "A3", "A4"};
    const Items second{"B1A1", "B1A2", "B1A3", "B1A4"};
    struct Case {
        std::uint8_t model;
        bool expansion;
        int board;
        Items window;
        Items parameters;
    };
    // The expansion takes the logic entry away from model 39 but leaves it on the two-channel
    // model 34. With the second board triggering, both lists hold that board's four channels,
    // whether or not the expansion is present.
    const Case cases[] = {
        {38, false, 0, {"A1", "A2", "Logic"}, four},
        {34, true, 0, {"A1", "A2", "Logic"}, four},
        {35, false, 0, fourWithLogic, fourWithLogic},
        {39, true, 0, four, four},
        {49, false, 0, four, four},
        {50, false, 1, second, second},
        {49, true, 1, second, second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        UseModel(c.model, c.expansion);
        p.trigger.trigboardsource = c.board;
        // 4 is the logic number of a four-channel model. Filling the lists has to turn it into 2
        // for the models whose window list is A1, A2, Logic, where Logic sits at index 2, and
        // leave it alone for the others.
        p.trigProgram.WordSrc[0] = 4;
        setup::FillTriggerSourceLists();
        EXPECT_EQ(ItemsOf(Trig().Combo3), c.window);
        EXPECT_EQ(ItemsOf(F2().Combo7[1]), c.parameters);
        // A logic word of a two-channel model carries that model's logic number.
        EXPECT_EQ(p.trigProgram.WordSrc[0], c.window.size() == 3 ? 2 : 4);
        Fresh();
    }
}

// The live level table belongs to whichever board triggers, and a swap exchanges it with the other
// board's saved bank. The three different values 40, 110 and 200 show which bank is live after
// each swap.
TEST_F(Form2Trigger, BoardSwapAndBackKeepsEachBoardsLevels) {
    UseModel(49, false);
    setup::Form2& f = F2();
    p.trigProgram.WordLevel[0][0] = 40;
    PickInWidget(f.Combo14, 1);
    EXPECT_EQ(p.trigger.trigboardsource, 1);
    // 110 comes from the second board's own bank, which has not been edited yet; a 40 here would
    // mean that the first board's level leaked across.
    EXPECT_EQ(p.trigProgram.WordLevel[0][0], 110);
    EXPECT_EQ(ItemsOf(f.Combo7[1]), (std::vector<std::string>{"B1A1", "B1A2", "B1A3", "B1A4"}));
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    p.trigProgram.WordLevel[0][0] = 200; // edited while the second board triggers
    PickInWidget(f.Combo14, 0);
    EXPECT_EQ(p.trigProgram.WordLevel[0][0], 40);
    EXPECT_EQ(ItemsOf(f.Combo7[1]), (std::vector<std::string>{"A1", "A2", "A3", "A4"}));
    PickInWidget(f.Combo14, 1);
    EXPECT_EQ(p.trigProgram.WordLevel[0][0], 200);
}

TEST_F(Form2Trigger, TheLogicBoardHidesTheAnalogTriggerControls) {
    UseModel(35, true);
    setup::Form2& f = F2();
    // With the expansion on model 35, entry 1 of the board list is the logic board, which has no
    // analog source or level to set, so the source list, the level bar and its readout all
    // disappear.
    PickInWidget(f.Combo14, 1);
    EXPECT_FALSE(f.Combo7[1].Visible());
    EXPECT_FALSE(f.VScroll6.Visible());
    EXPECT_FALSE(f.Label21.Visible());
    PickInWidget(f.Combo14, 0);
    EXPECT_TRUE(f.Combo7[1].Visible());
}

TEST_F(Form2Trigger, TriggerByteIsStoredAsTypedAndShownNormalised) {
    setup::trig& window = Trig();
    setup::Form2& f = F2();
    // The characters run from bit 7 downwards: '1' sets bit 7 high, 'a' counts as any for bit 6,
    // '0' sets bit 5 low. The text has only four characters, so bits without one, such as bit 0,
    // are any as well.
    f.Text1.SetText("1a0x");
    EXPECT_EQ(p.trigProgram.trigword[0], "1a0x");
    EXPECT_EQ(p.trigger.TrigWordText0, "1a0x");
    // The trigger window shows the same word: its lane box follows, so its next store keeps it.
    EXPECT_EQ(window.Text2[0].Text(), "1a0x");
    EXPECT_EQ(p.trigProgram.TrigBits[7], setup::kBitHigh);
    EXPECT_EQ(p.trigProgram.TrigBits[6], setup::kBitAny);
    EXPECT_EQ(p.trigProgram.TrigBits[5], setup::kBitLow);
    EXPECT_EQ(p.trigProgram.TrigBits[0], setup::kBitAny);
    EXPECT_EQ(p.trigProgram.TrigTableBuilt, 0);
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    // Validation rewrites only what the box shows. The stored word must keep the typed form, and
    // the busy flag must be back at 0, or later edits could be taken for the program's own
    // changes.
    f.Text1.Validate();
    EXPECT_EQ(f.Text1.Text(), "1X0X");
    EXPECT_EQ(p.trigProgram.trigword[0], "1a0x");
    EXPECT_EQ(p.ui.BusyFlag, 0);
    window.Combo1.SetListIndex(1);
    EXPECT_EQ(p.trigProgram.trigword[0], "1a0x");
}

TEST_F(Form2Trigger, LogicSourceOnATwoChannelModel) {
    struct Case {
        std::uint8_t secondBank;
        int thresholdMax;
    };
    // The second-bank flag of the driver's shadow decides the top of the threshold range, 160 or
    // 166. The parameter window's bar and the strip's bar must agree on it, since they show the
    // same position.
    for (const Case c : {Case{0, 160}, Case{1, 166}}) {
        UseModel(38, false);
        p.driver.DsoShadow[dsow3::shadow::kSecondBankFlag] = c.secondBank;
        setup::Form2& f = F2();
        // A two-channel model uses the first of the two source lists, where the logic entry has
        // index 2; four-channel models use Combo7[1], where it has index 4.
        PickInWidget(f.Combo7[0], 2);
        EXPECT_EQ(p.trigger.Trigsource, 2);
        EXPECT_EQ(p.trigger.TrigCh, state::kTrigChLogic);
        EXPECT_EQ(p.trigger.TrigLogic, state::kTrigLogicGroup);
        EXPECT_EQ(p.trigProgram.WordSrc[0], 2);
        EXPECT_FALSE(f.VScroll6.Visible());
        EXPECT_TRUE(f.VScroll2[0].Visible());
        EXPECT_EQ(f.VScroll2[0].Max(), c.thresholdMax);
        EXPECT_EQ(Main().VScroll5.Max(), c.thresholdMax);
        Fresh();
    }
}

TEST_F(Form2Trigger, ThresholdBarNeverStoresZero) {
    UseModel(35, false);
    setup::Form2& f = F2();
    // The threshold bar takes effect with the logic source, so that source is picked before the
    // bar moves.
    PickInWidget(f.Combo7[1], 4);
    MoveWidget(f.VScroll2[0], 40);
    EXPECT_EQ(p.trigger.v_tshd[0], 40);
    EXPECT_EQ(p.trigger.LevelPos, 40);
    EXPECT_EQ(Main().VScroll5.Value(), 40);
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    // The bottom of the bar is held at 1, and the level position reports this held value rather
    // than the raw position 0.
    MoveWidget(f.VScroll2[0], 0);
    EXPECT_EQ(p.trigger.v_tshd[0], 1);
    EXPECT_EQ(p.trigger.LevelPos, 1);
}

// A source picked in the list applies it: the current word's source, the strip's bar, the
// visible bars and the level, then back to an analog source.
TEST_F(Form2Trigger, SourcePickedInTheListAppliesIt) {
    UseModel(35, false);
    setup::Form2& f = F2();
    // Threshold 70 and level 100 are stored before any source is picked, so the bars can only show
    // them if picking a source loads the stored values.
    p.trigger.v_tshd[0] = 70;
    p.trigProgram.WordLevel[2][0] = 100;
    Main().VScroll7.SetMax(4); // as the arrangement sets it for four channels
    PickInWidget(f.Combo7[1], 4);
    EXPECT_EQ(p.trigger.Trigsource, 4);
    EXPECT_EQ(p.trigger.TrigLogic, state::kTrigLogicGroup);
    EXPECT_EQ(p.trigProgram.WordSrc[0], 4);
    EXPECT_EQ(Main().VScroll7.Value(), 4);
    EXPECT_TRUE(f.VScroll2[0].Visible());
    EXPECT_FALSE(f.VScroll6.Visible());
    EXPECT_EQ(f.VScroll2[0].Value(), 70);
    EXPECT_EQ(p.trigger.LevelPos, 70);
    EXPECT_EQ(p.trigger.v_tshd[0], 70) << "placing the threshold stores nothing";

    PickInWidget(f.Combo7[1], 2);
    EXPECT_EQ(p.trigger.Trigsource, 2);
    // For an analog source both the trigger channel and the logic selector take the source number
    // itself; the logic source puts its own constants there instead.
    EXPECT_EQ(p.trigger.TrigCh, 2);
    EXPECT_EQ(p.trigger.TrigLogic, 2);
    EXPECT_EQ(p.trigProgram.WordSrc[0], 2);
    EXPECT_TRUE(f.VScroll6.Visible());
    EXPECT_FALSE(f.VScroll2[0].Visible());
    // Level 100 on a channel at row 128 is position 222; the stored level stays.
    EXPECT_EQ(f.VScroll6.Value(), 222);
    EXPECT_EQ(p.trigger.LevelPos, 222);
    EXPECT_EQ(p.trigProgram.WordLevel[2][0], 100);
    EXPECT_EQ(p.trigger.SrcName, "A3");
}

// Laying the window out, applying the source routine and applying a setting show the stored
// source, threshold and board in the live controls without running their handlers: the word's
// source, a threshold above the bar's range and the level banks stay as stored.
TEST_F(Form2Trigger, ArrangingAndApplyingASettingRunNoTriggerHandler) {
    struct Case {
        std::uint8_t model;
        int board;
    };
    // The two cases cover both boards. Each stored value below is chosen so that a handler running
    // by mistake would overwrite it with something different.
    for (const Case c : {Case{35, 0}, Case{49, 1}}) {
        SCOPED_TRACE(int(c.model));
        p.model.ModelCode = c.model;
        p.model.AnalogCount = 4; // the arrangement sets the model's own count
        p.trigger.trigboardsource = c.board;
        p.trigger.TrigCh = state::kTrigChLogic;
        p.trigger.TrigLogic = state::kTrigLogicGroup;
        // 300 lies above the bar's top of 160. The bar has to show its end position while the
        // stored threshold remains 300; a handler reacting to the placement would write the
        // limited value back.
        p.trigger.v_tshd[0] = 300;
        // Word source 1 disagrees on purpose with the logic source selected above, so the source
        // list's handler would change it.
        p.trigProgram.WordSrc[0] = 1;
        p.trigProgram.WordLevel[1][0] = 90;
        // The saved banks hold 77 while the live level is 90. A board swap triggered by accident
        // would save 90 into one of the banks or load 77 into the live table, and either shows.
        for (auto& bank : p.trigProgram.WordLevelSave) {
            bank[1][0] = 77;
        }
        setup::Form2& f = F2();
        model::ArrangeParameterWindow();
        model::SetTriggerSource();
        files::ApplySetting();

        EXPECT_EQ(p.trigProgram.WordSrc[0], 1) << "the source list's handler ran";
        EXPECT_EQ(p.trigger.v_tshd[0], 300) << "the threshold bar's handler ran";
        EXPECT_EQ(p.trigProgram.WordLevelSave[0][1][0], 77) << "the board list's handler ran";
        EXPECT_EQ(p.trigProgram.WordLevelSave[1][1][0], 77) << "the board list's handler ran";
        EXPECT_EQ(p.trigProgram.WordLevel[1][0], 90);
        EXPECT_EQ(f.Combo14.ListIndex(), c.board);
        EXPECT_EQ(p.ui.BusyFlag, 0);
        // Only model 35 has a logic entry in its list, at index 4; the list of model 49 holds
        // analog channels alone, so there is no such index to check.
        if (c.model == 35) {
            EXPECT_EQ(f.Combo7[1].ListIndex(), 4);
            EXPECT_EQ(f.VScroll2[0].Value(), 160) << "shown at the range's end";
        }
        Fresh();
    }
}

TEST_F(Form2Trigger, SlopeWritesTheEdgeOfTheCurrentLevel) {
    struct Case {
        int levelCount;
        int edgeLevel;
    };
    // With 512 levels available the current level is 3, the one given a sequence entry below. With
    // only 2 levels it has to stay within 0 and 1, so the edge goes to level 1.
    for (const Case c : {Case{512, 3}, Case{2, 1}}) {
        p.driver.DsoState[dsow3::state::kTriggerLevelCount] = c.levelCount;
        p.trigProgram.trigseq[3] = 1;
        setup::Form2& f = F2();
        f.Combo5.SetListIndex(1);
        EXPECT_EQ(p.trigProgram.CurLevel, c.edgeLevel);
        EXPECT_EQ(p.trigProgram.LvEdge[static_cast<std::size_t>(c.edgeLevel)], 1);
        EXPECT_EQ(p.trigger.SlopeText, "__");
        EXPECT_EQ(Main().VScroll6.Value(), 1);
        Fresh();
    }
}

TEST_F(Form2Trigger, CaptureModeText) {
    setup::Form2& f = F2();
    const char* texts[] = {"Single", "Normal", "Auto"};
    // Mode 1 comes before 0 so that 0 is reached by a change of the list rather than by a
    // selection that was already there.
    for (int mode : {1, 0, 2}) {
        f.Combo4.SetListIndex(mode);
        EXPECT_EQ(p.acquisition.Capture, mode);
        EXPECT_EQ(p.trigger.ModeText, texts[mode]);
        EXPECT_EQ(Main().VScroll4.Value(), mode);
    }
}

TEST_F(Form2Trigger, ClearTriggerResetsTheProgramAndTheTables) {
    p.trigProgram.trigseq[5] = 3;
    p.trigProgram.LvCount[5] = 9;
    p.trigProgram.LvUnit[5] = 12;
    // The first lane of word 2 gets a pattern whose bit 4 is 1. After the clear, entry 2 * 256 + 4
    // of the bit table must read any, which proves that the table follows the cleared words.
    p.trigProgram.trigword[2 * 32] = "11110000";
    setup::BuildTriggerBitTable();
    // Pins the flag at 0 before the click, so the 1 expected afterwards must come from the clear.
    ASSERT_EQ(p.trigProgram.TrigTableBuilt, 0);
    F2().Command1.Click();
    EXPECT_EQ(p.trigProgram.trigseq[0], 1);
    EXPECT_EQ(p.trigProgram.trigseq[5], 0);
    EXPECT_EQ(p.trigProgram.LvCount[5], 1);
    // The clear resets the sequence and the count of a level but leaves its time unit as it was,
    // here 12.
    EXPECT_EQ(p.trigProgram.LvUnit[5], 12);
    EXPECT_EQ(p.trigProgram.trigword[2 * 32], "XXXXXXXX");
    EXPECT_EQ(p.trigProgram.TrigTableBuilt, 1);
    EXPECT_EQ(p.trigProgram.LvBits[2 * 256 + 4], setup::kBitAny);
    EXPECT_EQ(Trig().Label10[0].Caption(), "Level  0   IF");
    EXPECT_EQ(Trig().Combo2[0].ListIndex(), 1);
}

} // namespace
