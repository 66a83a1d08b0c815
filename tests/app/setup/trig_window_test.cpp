// The trigger window driven through its controls offscreen: opening and layout, trigger words,
// groups, sequencer rows and the Update step.

#include <string>
#include <vector>

#include <QImage>
#include <QPixmap>

#include "app/routines/files/apply_setting.h"
#include "app/routines/setup/arrange_parameters.h"
#include "app/routines/setup/serial_trigger_panel.h"
#include "app/setup/group_to_word.h"
#include "app/setup/serial_compiler.h"
#include "app/views/color_scheme.h"
#include "tests/app/screenshot.h"
#include "tests/app/setup/trigger_fixture.h"

namespace {

using Items = std::vector<std::string>;

class TrigWindow : public TriggerTest {
  protected:
    // Opens the window as the menu item does.
    setup::trig& Open() {
        Main().mnutrigger.Action()->trigger();
        return Trig();
    }
    // The count text of a row and the count it stands for.
    void TypeCount(int row, const std::string& text) { Trig().Text3[row].SetText(text); }
};

TEST_F(TrigWindow, OpeningFillsTheWindowFromTheRecords) {
    struct Case {
        std::uint8_t model;
        bool expansion;
        int board;
        int wordSource;
        Items sources;
        int selected;
        bool logicLayout;
        int storedSource;
    };
    const Case cases[] = {
        {38, false, 0, 4, {"A1", "A2", "Logic"}, 2, true, 2},
        {35, false, 0, 4, {"A1", "A2", "A3", "A4", "Logic"}, 4, true, 4},
        {35, false, 0, 1, {"A1", "A2", "A3", "A4", "Logic"}, 1, false, 1},
        {39, true, 0, 4, {"A1", "A2", "A3", "A4"}, -1, true, 4},
        {49, false, 1, 2, {"B1A1", "B1A2", "B1A3", "B1A4"}, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        UseModel(c.model, c.expansion);
        p.trigger.trigboardsource = c.board;
        p.trigProgram.WordSrc[0] = c.wordSource;
        p.trigProgram.trigword[0] = "1010XXXX";
        setup::trig& w = Open();
        EXPECT_EQ(ItemsOf(w.Combo3), c.sources);
        EXPECT_EQ(w.Combo3.ListIndex(), c.selected);
        EXPECT_EQ(p.trigProgram.WordSrc[0], c.storedSource);
        EXPECT_EQ(w.Text2[0].Visible(), c.logicLayout);
        EXPECT_EQ(w.VScroll5.Visible(), !c.logicLayout);
        EXPECT_EQ(w.Text2[0].Text(), "1010XXXX");
        // Lanes of groups the channel map leaves out stay hidden, whatever they hold.
        EXPECT_EQ(w.Text2[1].Visible(), c.expansion && c.logicLayout);
        EXPECT_FALSE(w.Text2[4].Visible());
        EXPECT_EQ(w.Label19.Visible(), c.model == 49 || c.expansion);
        EXPECT_EQ(w.Combo14.List(1), c.model == 49 ? "Board1" : "LA-J816P");
        // The rows read as designed until the row scroll first moves.
        EXPECT_EQ(w.Label10[0].Caption(), "Level 0     IF");
        EXPECT_EQ(w.Label10[7].Caption(), "Level 7    IF");
        EXPECT_EQ(w.Combo2[0].ListIndex(), 1);
        EXPECT_EQ(w.Caption(), "trigger");
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(p.ui.BusyFlag, 0);
        Fresh();
    }
}

TEST_F(TrigWindow, AProgramBuiltThroughTheControls) {
    p.laGroups.GrpWidth[0] = 7;
    for (int b = 0; b < 32; ++b) {
        p.laGroups.GrpBit[static_cast<std::size_t>(b)] = b;
    }
    p.laGroups.GrpName[0] = "Hexdecimal";
    setup::trig& w = Open();

    // Word 3: a logic word typed into its lane.
    w.Combo1.SetListIndex(3);
    w.Combo3.SetListIndex(4);
    EXPECT_TRUE(w.Text2[0].Visible());
    w.Text2[0].SetText("1XXXXXX0");
    // Word 5: an analog word on A2, level 50 rows above the channel's position.
    w.Combo1.SetListIndex(5);
    EXPECT_EQ(p.trigProgram.trigword[3 * 32], "1XXXXXX0");
    w.Combo3.SetListIndex(1);
    EXPECT_TRUE(w.VScroll5.Visible());
    w.VScroll5.SetValue(200);
    EXPECT_EQ(p.trigProgram.WordLevel[1][5], 78);
    EXPECT_EQ(w.Label6.Caption(), "+02.V");
    // Word 7 through the group editor: hexadecimal A5 on an 8-bit group of channels 0..7.
    w.Option5[0].SetValue(true);
    EXPECT_TRUE(w.Frame1.Visible());
    EXPECT_FALSE(w.Frame2.Visible());
    w.VScroll1.SetValue(7);
    EXPECT_EQ(w.Combo1.ListIndex(), 7);
    EXPECT_EQ(w.Label7.Caption(), "Word 7");
    EXPECT_EQ(w.Command2.Caption(), "Update Word 7");
    w.Combo4[0].SetListIndex(0);
    w.Text1[0].SetText("A5");
    w.Command2.Click();
    EXPECT_EQ(p.trigProgram.trigword[7 * 32], "10100101");
    EXPECT_EQ(w.Text2[0].Text(), "10100101");

    // The sequencer: level 0 waits for word 3 five times, level 1 for word 5, level 2 delays.
    w.Combo2[0].SetListIndex(4);
    TypeCount(0, "5");
    w.Combo2[1].SetListIndex(6);
    TypeCount(1, "5000");
    w.Combo5[2].SetListIndex(setup::kLvModeDelay);
    w.Combo2[2].SetListIndex(1);
    w.Combo6[2].SetListIndex(3);
    TypeCount(2, "20");
    w.Command1.Click();

    const state::TriggerProgram& t = p.trigProgram;
    EXPECT_EQ(t.trigseq[0], 4);
    EXPECT_EQ(t.trigseq[1], 6);
    EXPECT_EQ(t.LvMode[2], setup::kLvModeDelay);
    EXPECT_EQ(t.LvUnit[2], 3);
    EXPECT_EQ(t.LvCount[0], 5);
    EXPECT_EQ(t.LvCount[1], 4095);
    EXPECT_EQ(t.LvCount[2], 20);
    EXPECT_EQ(w.Text3[1].Text(), " 4095");
    EXPECT_EQ(t.CurLevel, 1); // the delay level is never the current level
    EXPECT_EQ(p.trigger.TrigCh, 1);
    EXPECT_EQ(p.trigger.Trigsource, 1);
    EXPECT_EQ(F2().Combo7[1].ListIndex(), 1);
    EXPECT_EQ(t.TrigBits[3 * 256 + 7], setup::kBitHigh);
    EXPECT_EQ(t.TrigBits[3 * 256 + 0], setup::kBitLow);
    EXPECT_EQ(t.TrigBits[3 * 256 + 1], setup::kBitAny);
    const char* a5 = "10100101"; // channel 0 is the last character
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(t.TrigBits[static_cast<std::size_t>(7 * 256 + c)], a5[7 - c]) << c;
    }
    EXPECT_EQ(t.TrigTableBuilt, 0);
    EXPECT_EQ(F2().Text1.Text(), "XXXXXXXX"); // lane 0 of the current level's word, 5
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    EXPECT_EQ(p.ui.BusyFlag, 0);
    // The count the level could not take as typed is corrected without a word.
    EXPECT_TRUE(services.msgBoxes.empty());
}

// The Update corrects the counts of its rows silently: out-of-range counts to the limit, a text
// that is no number (or 0) to 1; the rows show the counts the levels hold.
TEST_F(TrigWindow, UpdateHoldsCountsAtWhatTheHardwareTakes) {
    struct Case {
        std::uint8_t model;
        int source;
        int mode;
        const char* text;
        std::int32_t count;
        const char* shown;
    };
    const Case cases[] = {
        {35, 4, setup::kLvModeEvent, "5000", 63, " 63"},
        {35, 0, setup::kLvModeEvent, "5000", 4095, " 4095"},
        {35, 4, setup::kLvModeEvent, "63", 63, " 63"},
        {35, 4, setup::kLvModeEvent, "64", 63, " 63"},
        {35, 4, setup::kLvModePulseShorter, "100", 63, " 63"},
        {35, 4, setup::kLvModeDelay, "100", 100, " 100"},
        {38, 2, setup::kLvModeEvent, "64", 63, " 63"},
        {49, 4, setup::kLvModeEvent, "100", 63, " 63"},
        {49, 8, setup::kLvModeEvent, "100", 63, " 63"},
        {35, 0, setup::kLvModeEvent, "4095", 4095, " 4095"},
        {35, 0, setup::kLvModeEvent, " 17 ", 17, " 17"},
        {35, 0, setup::kLvModeEvent, "4096", 4095, " 4095"},
        {35, 0, setup::kLvModeEvent, "99999999999999", 4095, " 4095"},
        {35, 0, setup::kLvModeEvent, "abc", 1, " 1"},
        {35, 0, setup::kLvModeEvent, "0", 1, " 1"},
        {35, 0, setup::kLvModeEvent, "-3", 1, " 1"},
        {35, 0, setup::kLvModeEvent, "12.5", 12, " 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " source " + std::to_string(c.source));
        UseModel(c.model, false);
        p.trigProgram.WordSrc[9] = c.source;
        p.trigProgram.trigseq[300] = 10; // a level no row shows, waiting for the same word
        p.trigProgram.LvCount[300] = 9999;
        setup::trig& w = Open();
        w.Combo2[2].SetListIndex(10);
        w.Combo5[2].SetListIndex(c.mode);
        TypeCount(2, c.text);
        w.Command1.Click();
        EXPECT_EQ(p.trigProgram.LvCount[2], c.count);
        EXPECT_EQ(w.Text3[2].Text(), c.shown);
        EXPECT_EQ(p.trigProgram.LvCount[300],
                  setup::IsLogicWordSource(c.source, p.model.AnalogCount) ? 63 : 4095);
        EXPECT_TRUE(services.msgBoxes.empty());
        Fresh();
    }
}

// Leaving a count box says nothing and leaves the text as typed; the level holds the count the
// text stands for.
TEST_F(TrigWindow, LeavingACountBoxKeepsTheTextAndSaysNothing) {
    UseModel(35, false);
    setup::trig& w = Open();
    w.VScroll2.SetValue(10);
    for (const auto& [text, count] : {std::pair{"abc", 1}, std::pair{"99999999999999", 4095},
                                      std::pair{"12.5", 12}, std::pair{"250", 250}}) {
        SCOPED_TRACE(text);
        TypeCount(3, text);
        w.Text3[3].Validate();
        EXPECT_EQ(w.Text3[3].Text(), text);
        EXPECT_EQ(p.trigProgram.LvCount[13], count);
    }
    EXPECT_TRUE(services.msgBoxes.empty());
}

TEST_F(TrigWindow, TwoLevelHardwareKeepsTwoLevels) {
    p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 2;
    p.trigProgram.trigseq[0] = 1;
    p.trigProgram.trigseq[1] = 0;
    p.trigProgram.trigseq[3] = 2;
    p.trigProgram.LvElse[5] = 1;
    p.trigProgram.WordSrc[1] = 3;
    setup::trig& w = Open();
    w.Command1.Click();
    const state::TriggerProgram& t = p.trigProgram;
    EXPECT_EQ(t.CurLevel, 1);
    EXPECT_EQ(t.trigseq[1], 1); // the current level got Word0
    EXPECT_EQ(t.trigseq[3], 0);
    EXPECT_EQ(t.LvElse[5], 0);
    EXPECT_EQ(p.trigger.TrigCh, 0); // from a level that stays
    ASSERT_EQ(services.msgBoxes.size(), 1u);
    EXPECT_EQ(services.msgBoxes[0].prompt, "Hardware only support 2 trigger levels.");
    EXPECT_EQ(w.Combo2[3].ListIndex(), 0);
    EXPECT_EQ(w.Combo2[1].ListIndex(), 1);

    w.Command1.Click(); // nothing left to clear: no second message
    EXPECT_EQ(services.msgBoxes.size(), 1u);
}

// The serial compiler writes its whole program on two-level hardware; the Update then keeps
// levels 0 and 1 and clears the rest, with its one message.
TEST_F(TrigWindow, SerialProgramOnTwoLevelHardwareIsWrittenAndTheUpdateCutsIt) {
    p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 2;
    setup::trig& w = Open();
    w.Option5[1].SetValue(true);
    setup::SerialTriggerPanel& panel = *w.serialPanel;
    panel.SelectMode(static_cast<int>(setup::SerialMode::Uart));
    panel.Text4[0].SetText("41");
    panel.Go.Click();
    EXPECT_TRUE(services.msgBoxes.empty());
    const state::TriggerProgram& t = p.trigProgram;
    int written = 0;
    for (int level = 2; level < state::kTrigWords; ++level) {
        written += t.trigseq[static_cast<std::size_t>(level)] != 0 ? 1 : 0;
    }
    EXPECT_GT(written, 0);

    w.Command1.Click();
    for (int level = 2; level < state::kTrigWords; ++level) {
        ASSERT_EQ(t.trigseq[static_cast<std::size_t>(level)], 0) << level;
        ASSERT_EQ(t.LvElse[static_cast<std::size_t>(level)], 0) << level;
    }
    EXPECT_NE(t.trigseq[0], 0);
    ASSERT_EQ(services.msgBoxes.size(), 1u);
    EXPECT_EQ(services.msgBoxes[0].prompt, "Hardware only support 2 trigger levels.");
}

// A group value wider than its group, or a negative decimal, writes bits 0 .. GrpWidth.
TEST_F(TrigWindow, GroupValuesWriteTheBitsTheirGroupHolds) {
    p.laGroups.GrpWidth[0] = 7;
    for (int b = 0; b < 32; ++b) {
        p.laGroups.GrpBit[static_cast<std::size_t>(b)] = b;
    }
    setup::trig& w = Open();
    w.Option5[0].SetValue(true);
    w.VScroll1.SetValue(4);
    w.Combo4[0].SetListIndex(0);
    w.Text1[0].SetText("3A5");
    w.Command2.Click();
    EXPECT_EQ(p.trigProgram.trigword[4 * 32], "10100101");
    EXPECT_EQ(w.Text2[0].Text(), "10100101");
    w.Option1[1].SetValue(true); // decimal
    w.Text1[0].SetText("-2");
    w.Command2.Click();
    EXPECT_EQ(p.trigProgram.trigword[4 * 32], "11111110");
    EXPECT_TRUE(services.msgBoxes.empty());
}

TEST_F(TrigWindow, UpdateWithoutWordsGivesLevelZeroWordZero) {
    p.trigProgram.trigseq[0] = 0;
    setup::trig& w = Open();
    w.Command1.Click();
    EXPECT_EQ(p.trigProgram.trigseq[0], 1);
    EXPECT_EQ(p.trigProgram.CurLevel, 0);
    EXPECT_EQ(p.trigger.TrigCh, 0);
    EXPECT_EQ(w.Combo2[0].ListIndex(), 1);
}

TEST_F(TrigWindow, RowBoxesFollowConditionAndElse) {
    setup::trig& w = Open();
    w.Combo7[4].SetListIndex(1);
    EXPECT_EQ(p.trigProgram.LvElse[4], 1);
    EXPECT_EQ(w.Text3[4].Text(), "1");
    EXPECT_EQ(ItemsOf(w.Combo8[4]), (Items{"Match", "No Match"}));
    TypeCount(4, "7");
    w.Combo7[4].SetListIndex(0);
    EXPECT_EQ(ItemsOf(w.Combo8[4]), (Items{"Enter", "Exit"}));
    EXPECT_EQ(p.trigProgram.LvCount[4], 7);

    w.Combo7[4].SetListIndex(1);
    w.Combo5[4].SetListIndex(setup::kLvModeDelay);
    EXPECT_FALSE(w.Combo2[4].Visible());
    EXPECT_FALSE(w.Combo8[4].Visible());
    EXPECT_FALSE(w.Combo7[4].Visible());
    EXPECT_TRUE(w.Combo6[4].Visible());
    EXPECT_EQ(w.Combo7[4].ListIndex(), 0);
    EXPECT_EQ(p.trigProgram.LvElse[4], 0);
    w.Combo5[4].SetListIndex(setup::kLvModePulseShorter);
    EXPECT_TRUE(w.Combo2[4].Visible());
    EXPECT_TRUE(w.Combo6[4].Visible());
    EXPECT_FALSE(w.Combo7[4].Visible());

    // The row scroll shows later levels; the rows then edit those levels.
    w.VScroll2.SetValue(100);
    EXPECT_EQ(w.Label10[0].Caption(), "Level  100   IF");
    EXPECT_EQ(p.trigProgram.Triglevelcount, 100);
    w.Combo6[1].SetListIndex(24);
    EXPECT_EQ(p.trigProgram.LvUnit[101], 24);
}

// Before the first opening each row's time-unit box lies on its word box's spot, as start-up
// leaves the rows; the opening moves it to the word box's right edge, clear of the count box,
// so that a pulse-width row shows word, unit and count side by side.
TEST_F(TrigWindow, TimeUnitBoxesStartOnTheWordBoxesAndOpenBesideThem) {
    setup::trig& created = Trig();
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(created.Combo6[r].Top(), created.Combo2[r].Top()) << r;
        EXPECT_EQ(created.Combo6[r].Left(), created.Combo2[r].Left()) << r;
    }
    setup::trig& w = Open();
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(w.Combo6[r].Top(), w.Combo2[r].Top()) << r;
        EXPECT_EQ(w.Combo6[r].Left(), w.Combo2[r].Left() + w.Combo2[r].Width()) << r;
        EXPECT_LE(w.Combo6[r].Left() + w.Combo6[r].Width(), w.Text3[r].Left()) << r;
    }
}

TEST_F(TrigWindow, TypedLanesAreKeptAcrossWordSwitches) {
    UseModel(39, true);
    setup::trig& w = Open();
    w.Combo1.SetListIndex(5);
    w.Combo3.SetListIndex(3);
    p.trigProgram.WordSrc[5] = 4;
    w.SetTrigFormMode();
    w.Text2[0].SetText("0001");
    w.Text2[3].SetText("1XXXXXXXXX");
    w.Combo1.SetListIndex(6);
    EXPECT_EQ(w.Text2[0].Text(), "XXXXXXXX");
    w.Combo1.SetListIndex(5);
    EXPECT_EQ(w.Text2[0].Text(), "0001");
    EXPECT_EQ(w.Text2[3].Text().substr(0, 8), "1XXXXXXX");
}

TEST_F(TrigWindow, LevelScrollKeepsTheLevelInsideTheWindowsRange) {
    p.trigProgram.WordSrc[0] = 0;
    setup::trig& w = Open();
    w.VScroll5.SetValue(0);
    EXPECT_EQ(p.trigProgram.WordLevel[0][0], 2);
    EXPECT_EQ(w.VScroll5.Value(), 0);
    EXPECT_EQ(w.Label6.Caption(), "+010.V");
    w.VScroll5.SetValue(512);
    EXPECT_EQ(p.trigProgram.WordLevel[0][0], 254);
    EXPECT_EQ(w.Label6.Caption(), "-010.48V");
    // Selecting the same word again converts the stored level back without loss.
    w.VScroll5.SetValue(300);
    w.Combo1.SetListIndex(1);
    w.Combo1.SetListIndex(0);
    EXPECT_EQ(p.trigProgram.WordLevel[0][0], 178);
    EXPECT_EQ(w.VScroll5.Value(), 300);
}

TEST_F(TrigWindow, BoardChangeSwapsBanksAndSourceNames) {
    UseModel(50, false);
    p.trigProgram.WordLevel[1][0] = 50;
    setup::trig& w = Open();
    w.Combo14.SetListIndex(1);
    EXPECT_EQ(p.trigger.trigboardsource, 1);
    EXPECT_EQ(p.trigProgram.WordLevel[1][0], 110);
    EXPECT_EQ(ItemsOf(w.Combo3), (Items{"B1A1", "B1A2", "B1A3", "B1A4"}));
    w.Combo14.SetListIndex(0);
    EXPECT_EQ(p.trigProgram.WordLevel[1][0], 50);
    w.Combo13.SetListIndex(1);
    EXPECT_EQ(p.trigger.bnc, 1);
}

TEST_F(TrigWindow, UpdateAllWordsConvertsEachWordsOwnGroups) {
    UseModel(39, true);
    p.laGroups.GrpWidth[0] = 31;
    for (int b = 0; b < 32; ++b) {
        p.laGroups.GrpBit[static_cast<std::size_t>(b)] = b;
    }
    p.trigProgram.GroupEditText[2] = "5";
    p.trigProgram.GroupEditRadix[2] = setup::kGroupRadixDecimal;
    p.trigProgram.GroupEditText[9] = "F0F";
    p.trigProgram.trigword[9 * 32 + 9] = "1"; // lane 9 is outside the groups' lanes and stays
    setup::trig& w = Open();
    w.Command3.Click();
    EXPECT_EQ(p.trigProgram.trigword[2 * 32], "00000101");
    EXPECT_EQ(p.trigProgram.trigword[2 * 32 + 3], "00000000");
    EXPECT_EQ(p.trigProgram.trigword[9 * 32], "00001111");
    EXPECT_EQ(p.trigProgram.trigword[9 * 32 + 1], "00001111");
    EXPECT_EQ(p.trigProgram.trigword[9 * 32 + 9], "1");
    EXPECT_EQ(p.trigProgram.trigword[4 * 32], "XXXXXXXX");
}

// The lane boxes read white on black as a person sees them.
TEST_F(TrigWindow, LaneBoxesAreDrawnWhiteOnBlack) {
    p.trigProgram.WordSrc[0] = 4;
    p.trigProgram.trigword[0] = "10X10X10";
    setup::trig& w = Open();
    const QImage image = w.Text2[0].Widget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    int dark = 0, light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int v = qGray(image.pixel(x, y));
            dark += v < 64 ? 1 : 0;
            light += v > 192 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, image.width() * image.height() / 2); // the black ground
    EXPECT_GT(light, 0);                                 // the white text
}

TEST_F(TrigWindow, Screenshot) {
    DSO_SKIP_WITHOUT_DISPLAY();
    UseModel(39, true);
    p.laGroups.GrpName[0] = "Hex31-0";
    p.trigProgram.WordSrc[0] = 4;
    p.trigProgram.trigword[0] = "1XXXXXX0";
    p.trigProgram.trigseq[1] = 3;
    p.trigProgram.LvMode[2] = setup::kLvModeDelay;
    setup::trig& w = Open();
    w.Option5[0].SetValue(true);
    SaveScreenshot(w.Outer(), "trig_window");
}

// The Parameters window's trigger column as the main window shows it: laid out, the stored
// setting applied, captions set; then a source and a level chosen in the widgets.
TEST_F(TrigWindow, ScreenshotOfTheParametersWindowsTriggerColumn) {
    DSO_SKIP_WITHOUT_DISPLAY();
    UseModel(35, false);
    p.trigger.TrigCh = 1;
    p.acquisition.Capture = 1;
    Main().Parameter_window[1].SetChecked(true); // the wide form
    model::ArrangeParameterWindow();
    files::ApplySetting();
    views::SetParameterCaptions();
    setup::Form2& f = F2();
    PickInWidget(f.Combo7[1], 2);
    MoveWidget(f.VScroll6, 230);
    f.Show();
    EXPECT_EQ(f.Combo7[1].ListIndex(), 2);
    EXPECT_EQ(p.trigger.SrcName, "A3");
    SaveScreenshot(f.Outer(), "form2_trigger");
}

// The lower frame switched to the serial-trigger editor, on a two-level-count model without the
// expansion, a pulse-width row showing word, unit and count side by side.
TEST_F(TrigWindow, ScreenshotWithTheSerialFrame) {
    DSO_SKIP_WITHOUT_DISPLAY();
    UseModel(35, false);
    p.trigProgram.trigseq[1] = 2;
    p.trigProgram.LvMode[1] = setup::kLvModePulseShorter;
    p.trigProgram.LvCount[1] = 12;
    setup::trig& w = Open();
    w.Option5[1].SetValue(true);
    SaveScreenshot(w.Outer(), "trig_window_serial");
}

} // namespace
