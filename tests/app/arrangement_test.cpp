// The Parameters-window arrangement over models, the 32-channel expansion and the trigger board.

#include <string>

#include "app/routines/setup/arrange_parameters.h"
#include "app/setup/trig.h"
#include "app/tools/frm_function.h"
#include "tests/app/windows_fixture.h"

namespace {

// Sets model, expansion, trigger-board and view state, calls model::ArrangeParameterWindow, and
// reads back the controls it arranged in the Parameters, main, trigger and function windows and in
// the data views. The tests share the WindowsTest fixture, whose p is the program state that the
// arrangement reads and writes. The result also depends on what an earlier call left, such as
// AnalogCount, so some tests call it twice and the order of calls matters. Items and VisibleCount
// fold a list or a control array into one value, so a single comparison covers order, content and
// number.
std::string Items(const tk::ListControl& list) {
    std::string all;
    for (int i = 0; i < list.ListCount(); ++i) {
        all += (i ? "," : "") + list.List(i);
    }
    return all;
}

// Both ends count, so 0 to 7 looks at eight items. The caller must keep last inside the control
// array, as nothing here checks it.
template <class T> int VisibleCount(const tk::ControlArray<T>& items, int first, int last) {
    int n = 0;
    for (int i = first; i <= last; ++i) {
        n += items[i].Visible() ? 1 : 0;
    }
    return n;
}

using Arrangement = WindowsTest;

// One row per combination of model, expansion and board. The result columns are separate because
// they don't all follow from the analog count: model 44 has 2 analog channels yet shows 4 boxes
// and a pair page, and model 49 has 8 channels but a VScroll7 maximum of 3.
TEST_F(Arrangement, ModelsExpansionAndBoard) {
    struct Case {
        std::uint8_t code;
        int expansion;
        int board;
        int trigCh;
        // results
        int analog;
        const char* channelMode;
        int sourceMax;
        bool pairPage;
        // Tells which of the two overlaid choices, Combo7(0) or Combo7(1), is in use; exactly that
        // one must be visible.
        int combo7Sel;
        bool threshold2;
        // True expects cmbSource(1) shown and cmbSource(5) hidden, false the reverse, so one flag
        // checks both.
        bool twoChannelMath;
        int analogBoxes;         // view 0 Text17 shown
        int loadItems;           // mnuLoaddata(0..11) shown
        const char* sourceList;  // Combo7(1)
        const char* triggerList; // trig.Combo3
        // The trigger source that TrigCh turns into. TrigCh 8 becomes 2 on model 38 and 4 on model
        // 35, which is where "Logic" stands in each one's trigger list; 3 on model 47 stays 3.
        int trigsource;
        bool boardChoice; // Label19, Combo14
        bool search;
        bool counters34;
        // Kept apart from counters34 because model 44 shows the counters of channels 3 and 4 but
        // not their text export.
        bool export34;
        bool exportHigh;
    };
    // clang-format off
    const Case cases[] = {
        {38, 0, 0, 8, 2, "1 CH", 2, false, 0, false, true, 2, 3, "A1,A2,A3,A4",
         "A1,A2,Logic", 2, false, true, false, false, false},
        {34, 1, 0, 0, 2, "1 CH", 2, false, 0, false, true, 2, 3, "A1,A2,A3,A4",
         "A1,A2,Logic", 0, true, true, false, false, true},
        {39, 1, 0, 0, 4, "2 CH", 4, true, 1, true, false, 4, 5, "A1,A2,A3,A4",
         "A1,A2,A3,A4", 0, true, true, true, true, true},
        {35, 0, 0, 8, 4, "2 CH", 4, true, 1, true, false, 4, 5, "A1,A2,A3,A4,Logic",
         "A1,A2,A3,A4,Logic", 4, false, true, true, true, false},
        {44, 0, 0, 0, 2, "1 CH", 4, true, 1, true, false, 4, 5, "A1,A2,A3,A4",
         "A1,A2,Logic", 0, false, true, true, false, false},
        {47, 0, 1, 3, 4, "2 CH", 4, true, 1, true, false, 4, 5, "A1,A2,A3,A4,Logic",
         "A1,A2,A3,A4,Logic", 3, false, true, true, true, false},
        {49, 0, 0, 0, 8, "4 CH", 3, true, 1, true, false, 8, 5, "A1,A2,A3,A4",
         "A1,A2,A3,A4", 0, true, false, true, true, false},
        {50, 0, 1, 0, 8, "4 CH", 3, true, 1, true, false, 8, 5, "B1A1,B1A2,B1A3,B1A4",
         "B1A1,B1A2,B1A3,B1A4", 0, true, false, true, true, false},
        {50, 1, 1, 0, 8, "4 CH", 3, true, 1, true, false, 8, 5, "B1A1,B1A2,B1A3,B1A4",
         "B1A1,B1A2,B1A3,B1A4", 0, true, false, true, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so this TearDown closes that one and SetUp
        // opens a fresh state for the row. The framework's own TearDown then ends the last row,
        // and the calls stay paired. Without this, AnalogCount from one row would influence the
        // next.
        TearDown();
        SetUp();
        p.model.ModelCode = c.code;
        p.model.laJ313mode = c.expansion;
        p.trigger.trigboardsource = c.board;
        p.trigger.TrigCh = static_cast<std::uint8_t>(c.trigCh);
        // The current word's source is 1, the second entry of every trigger list in the table, so
        // the index check below expects 1 in each row.
        p.trigProgram.CurWord = 3;
        p.trigProgram.WordSrc[3] = 1;
        p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 512;
        model::ArrangeParameterWindow();
        // Code, expansion and board together name the row in a failure message; the code alone
        // would not, as model 50 occurs twice.
        const std::string at = std::to_string(c.code) + "/" + std::to_string(c.expansion) + "/" +
                               std::to_string(c.board);
        setup::Form2& f = F2();
        tools::frmFunction& math = tools::FunctionWindow();
        EXPECT_EQ(p.model.AnalogCount, c.analog) << at;
        EXPECT_EQ(f.Label4.Caption(), c.channelMode) << at;
        EXPECT_EQ(Main().VScroll7.Max(), c.sourceMax) << at;
        EXPECT_EQ(f.HScroll1.Visible(), c.pairPage) << at;
        EXPECT_EQ(p.trigger.Combo7Sel, c.combo7Sel) << at;
        EXPECT_EQ(f.Combo7[0].Visible(), c.combo7Sel == 0) << at;
        EXPECT_EQ(f.Combo7[1].Visible(), c.combo7Sel == 1) << at;
        EXPECT_FALSE(f.Text2.Visible()) << at; // the high trigger byte's box is kept hidden
        EXPECT_EQ(math.cmbSource[1].Visible(), c.twoChannelMath) << at;
        EXPECT_EQ(math.cmbSource[5].Visible(), !c.twoChannelMath) << at;
        EXPECT_EQ(VisibleCount(View(0).Text17, 0, 7), c.analogBoxes) << at;
        EXPECT_EQ(VisibleCount(View(0).Check1, 0, 7), c.analogBoxes) << at;
        EXPECT_EQ(VisibleCount(Main().mnuLoaddata, 0, 11), c.loadItems) << at;
        EXPECT_EQ(Items(f.Combo7[1]), c.sourceList) << at;
        EXPECT_EQ(Items(setup::TrigWindow().Combo3), c.triggerList) << at;
        EXPECT_EQ(setup::TrigWindow().Combo3.ListIndex(), 1) << at;
        EXPECT_EQ(p.trigger.Trigsource, c.trigsource) << at;
        EXPECT_EQ(f.Label19.Visible(), c.boardChoice) << at;
        EXPECT_EQ(f.Combo14.Visible(), c.boardChoice) << at;
        EXPECT_EQ(f.Label7.Visible(), c.expansion == 1) << at;
        EXPECT_EQ(Main().mnuSearch.Visible(), c.search) << at;
        EXPECT_EQ(Main().mnuSearch.Caption(),
                  c.expansion ? "Search D31-D0 data" : "Search D7-D0 data")
            << at;
        EXPECT_EQ(Main().mnuCount[3].Visible(), c.counters34) << at;
        EXPECT_EQ(Main().mnuSaveTxtCh[3].Visible(), c.export34) << at;
        EXPECT_EQ(Main().mnuSaveTxtCh[6].Visible(), c.exportHigh) << at;
        // The arrangement must end with view 0 as the current one and the busy flag down.
        EXPECT_EQ(p.views.WinIdx, 0) << at;
        EXPECT_EQ(p.ui.BusyFlag, 0) << at;
        // With TrigCh among the analog channels both threshold labels are hidden. Only the two
        // rows with TrigCh 8, models 38 and 35, reach the other branch, so threshold2 is compared
        // only there.
        if (c.trigCh < c.analog) {
            EXPECT_FALSE(f.Label1[0].Visible()) << at;
            EXPECT_FALSE(f.Label1[1].Visible()) << at;
        } else {
            EXPECT_EQ(f.Label1[1].Visible(), c.threshold2) << at;
        }
    }
}

TEST_F(Arrangement, CaptionsByTriggerLevelCount) {
    struct Case {
        std::uint8_t code;
        std::int32_t levels;
        const char* caption;
        const char* res2;
    };
    // Model 38 names the level count it finds in DsoState. Model 47 shows 512 even when the state
    // says 2, so its caption does not follow that value.
    const Case cases[] = {
        {38, 2, "DSOQ702A_M2 , 2 trigger levels ,  1 mega memory", "&7 Digital resolution (512k)"},
        {38, 512, "DAZI702Z_A512 , 512 trigger levels ,  1 mega memory",
         "&7 Digital resolution (512k)"},
        {47, 2, "DSO-Q704B_G512 , 512 trigger levels ,  8mega memory",
         "&7 Digital resolution (4 mega)"},
    };
    for (const Case& c : cases) {
        p.model.ModelCode = c.code;
        p.driver.DsoState[dsow3::state::kTriggerLevelCount] = c.levels;
        model::ArrangeParameterWindow();
        EXPECT_EQ(Main().Caption(), c.caption);
        EXPECT_EQ(Main().mnuCountRes[2].Caption(), c.res2);
    }
}

// Model 39 is arranged first so that there is something to keep. Model 48 must then leave the
// channel count, the main caption and the channel mode as 39 set them.
TEST_F(Arrangement, ModelOutsideTheTableKeepsTheLastArrangement) {
    p.model.ModelCode = 39;
    p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 512;
    model::ArrangeParameterWindow();
    // Held as a string of its own, so the second arrangement can't change the text it is compared
    // with.
    const std::string caption = Main().Caption();
    p.model.ModelCode = 48;
    model::ArrangeParameterWindow();
    EXPECT_EQ(p.model.AnalogCount, 4);
    EXPECT_EQ(Main().Caption(), caption);
    EXPECT_EQ(F2().Label4.Caption(), "2 CH");
    EXPECT_EQ(F2().Combo1[0].ListCount(), 0); // no rate list for a classless model
}

// An arrangement has to set visibility both ways. One that only hid controls would pass for model
// 38 and then leave them missing on model 49.
TEST_F(Arrangement, ControlsComeBackAfterAModelChange) {
    p.model.ModelCode = 38;
    model::ArrangeParameterWindow();
    EXPECT_FALSE(Main().mnuSaveTxtCh[2].Visible());
    EXPECT_FALSE(F2().HScroll1.Visible());
    p.model.ModelCode = 49;
    model::ArrangeParameterWindow();
    EXPECT_TRUE(Main().mnuSaveTxtCh[2].Visible());
    EXPECT_TRUE(F2().HScroll1.Visible());
    EXPECT_TRUE(F2().Label19.Visible());
    EXPECT_TRUE(F2().Combo7[1].Visible());
    // Eight channels make four pairs, so the pages run from 0 to 3.
    EXPECT_EQ(F2().HScroll1.Max(), 3);
}

// Model 34 has no pair page and its scroll bar is hidden, so a page left at 1 by a larger model
// could not be turned back by hand. Both the stored pair and the bar must return to 0.
TEST_F(Arrangement, SmallModelTurnsThePairPageBack) {
    p.model.ModelCode = 34;
    F2().HScroll1.SetValue(1);
    p.channels.ChPair = 1;
    model::ArrangeParameterWindow();
    EXPECT_EQ(p.channels.ChPair, 0);
    EXPECT_EQ(F2().HScroll1.Value(), 0);
    EXPECT_FALSE(Main().mnuCount[2].Visible());
}

TEST_F(Arrangement, TwoChannelLogicWordSource) {
    p.model.ModelCode = 34;
    p.trigProgram.CurWord = 7;
    // 4 is the place of "Logic" in the five-entry list of a four-channel model. This model's list
    // is A1, A2, Logic, so the source must be rewritten to 2 to go on meaning Logic.
    p.trigProgram.WordSrc[7] = 4;
    p.trigProgram.WordSrc[8] = 4;
    model::ArrangeParameterWindow();
    EXPECT_EQ(p.trigProgram.WordSrc[7], 2);
    EXPECT_EQ(p.trigProgram.WordSrc[8], 4); // only the current word
    EXPECT_EQ(setup::TrigWindow().Combo3.Text(), "Logic");

    p.trigProgram.CurWord = 9000; // outside the table: nothing selected, nothing written
    model::ArrangeParameterWindow();
    EXPECT_EQ(setup::TrigWindow().Combo3.ListIndex(), -1);
}

// The column is placed by the AnalogCount found on entry, before the call replaces it. The same
// model arranged twice therefore gives two layouts: Label31 moves from 20 to 40 and Label19 from 0
// to 20.
TEST_F(Arrangement, WideFormTriggerColumnFollowsThePreviousArrangement) {
    p.model.ModelCode = 49;
    model::ArrangeParameterWindow(); // AnalogCount was 0
    EXPECT_EQ(F2().Label31.Top(), 20);
    EXPECT_EQ(F2().Label19.Top(), 0);
    EXPECT_EQ(F2().Combo7[1].Top(), 20);
    model::ArrangeParameterWindow(); // now 8 channels
    EXPECT_EQ(F2().Label31.Top(), 40);
    EXPECT_EQ(F2().Label19.Top(), 20);
    EXPECT_EQ(F2().Combo14.Top(), 20);
    EXPECT_EQ(F2().Label21.Top(), 62);
    EXPECT_EQ(F2().Combo4.Top(), 120);
}

TEST_F(Arrangement, TallForm) {
    // This check mark selects the tall layout, so it must be set before the arrangement runs.
    Main().Parameter_window[0].SetChecked(true);
    p.model.ModelCode = 35;
    model::ArrangeParameterWindow();
    EXPECT_EQ(F2().Label31.Top(), 160);
    EXPECT_EQ(F2().Label35.Top(), 240);
    EXPECT_EQ(F2().Text1.Top(), 220);
    EXPECT_EQ(F2().Combo3[0].Top(), 280);
    EXPECT_EQ(F2().Command1.Top(), 340);
    EXPECT_EQ(F2().Command1.Left(), 55);
    EXPECT_EQ(F2().Label19.Left(), 160);
}

TEST_F(Arrangement, ViewHeights) {
    struct Case {
        std::uint8_t code;
        bool stateView;
        double height;
        bool rowBar;
    };
    // The rows run on without a reset, and their order matters: the second hides the row bar, and
    // the third must bring it back for the same model once the state view is on.
    const Case cases[] = {{35, false, 8000, true},
                          {50, false, 4000, false},
                          {50, true, 11500, true},
                          {35, true, 11500, true}};
    for (const Case& c : cases) {
        p.model.ModelCode = c.code;
        Main().munsTATEview.SetChecked(c.stateView);
        model::ArrangeParameterWindow();
        // The cast makes the code print as a number; a std::uint8_t sent to a stream prints as a
        // character.
        EXPECT_NEAR(View(0).Height(), c.height, 15) << int(c.code); // whole pixels
        EXPECT_EQ(View(0).VScroll1.Visible(), c.rowBar) << int(c.code);
        EXPECT_EQ(View(1).VScroll1.Visible(), true); // closed view untouched
        EXPECT_EQ(View(0).Picture1.Height(), c.stateView ? 660 : 460);
    }
}

TEST_F(Arrangement, NameBoxesOfTheTracksInUse) {
    p.model.ModelCode = 35;
    p.views.RowCount = 13;
    p.views.RowTop = 265;
    View(0).Picture1.SetTop(30);
    model::ArrangeParameterWindow();
    // Tracks 0 to RowCount are in use, both ends included, so a RowCount of 13 gives 14 boxes.
    EXPECT_EQ(VisibleCount(View(0).Text1, 0, 37), 14);
    // The first box stands at the picture's top plus RowTop, 30 + 265 = 295. Each further track
    // adds 20, so box 13 is 13 * 20 = 260 lower.
    EXPECT_EQ(View(0).Text1[0].Top(), 295);
    EXPECT_EQ(View(0).Text1[13].Top(), 295 + 260);
    EXPECT_EQ(View(0).Picture1.Height(), 460 + 130);
    p.views.RowCount = 500; // more tracks than boxes: the boxes that exist
    model::ArrangeParameterWindow();
    EXPECT_EQ(VisibleCount(View(0).Text1, 0, 69), 70);
    p.model.ModelCode = 50;
    // The name boxes, like the trigger column, go by the channel count of the previous
    // arrangement. The first call still finds the 4 of model 35 and stores 8, and only the second
    // call acts on 8.
    model::ArrangeParameterWindow(); // previous 4 channels: boxes shown
    model::ArrangeParameterWindow(); // previous 8 channels: all hidden
    EXPECT_EQ(VisibleCount(View(0).Text1, 0, 69), 0);
    EXPECT_EQ(VisibleCount(View(0).LabelTrig, 0, 69), 0);
}

} // namespace
