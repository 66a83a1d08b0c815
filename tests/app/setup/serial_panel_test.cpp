// The serial-trigger frame through its real controls, offscreen: the check-box pairs, baud
// presets, mode layouts and presets, the field view, the start index, "Go" and "Clear trigger".
#include <string>
#include <vector>

#include "app/model/busy_scope.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/serial_compiler.h"
#include "app/setup/trigger_program.h"
#include "tests/app/setup/serial_panel_fixture.h"

namespace {

using setup::SerialMode;

// Drives the serial-trigger panel through its controls and checks the effect on other controls, on
// the stored serial settings and on the trigger program. Choosing a mode lays out the panel and
// may preset widths, bit order and radix; ShowSettings copies stored values into the controls; Go
// compiles the fields into words and levels from the start index on. Most panel tests therefore
// store or show settings first, then pick a mode, then type fields, because a later mode change
// can replace earlier choices. The first test needs no window and checks the defaults and the
// clear on a bare record.
TEST(SerialSettings, StartUpValuesAndClear) {
    auto s = std::make_unique<state::SerialTrigger>();
    s->trigserialtext[3] = "12";
    s->trigserialbit[515] = 9;
    setup::SetSerialTriggerDefaults(*s);
    EXPECT_EQ(s->trigserialmode, 0);
    EXPECT_EQ(s->trigserialtype, setup::kSerialRadixHex);
    EXPECT_EQ(s->pserialTrigrate, setup::kPeriodUs);
    EXPECT_EQ(s->trigpulseno, 100);
    EXPECT_EQ(s->trigserialtext[3], "");
    // Widths are stored as list positions, one less than the number of bits, so 7 means 8 bits.
    // The defaults give that width up to field 511 and zero the entries from 512 on, which is why
    // the 9 put into entry 515 must be gone.
    EXPECT_EQ(s->trigserialbit[511], 7);
    EXPECT_EQ(s->trigserialbit[512], 0);
    EXPECT_EQ(s->trigserialbit[515], 0);
    EXPECT_EQ(s->SerialCaption[0], "7bit Add");
    EXPECT_EQ(s->SerialCaption[6], "LSB 8 bit Data");
    EXPECT_EQ(s->SerialCaption[8], "");

    s->trigserialtext[127] = "FF";
    s->trigserialtext[128] = "kept";
    s->trigserialbit[0] = 3;
    s->trigserialbit[128] = 3;
    s->trigserialword = 50;
    s->triggroupword = 400;
    s->trigserialtype = setup::kSerialRadixDecimal;
    // Clears fields 0 to 127 only: entry 128 keeps both its text and its width. The two positions
    // return to 0, while the radix is a user choice that survives the clear.
    setup::ClearSerialFields(*s);
    EXPECT_EQ(s->trigserialtext[127], "");
    EXPECT_EQ(s->trigserialtext[128], "kept");
    EXPECT_EQ(s->trigserialbit[0], 7);
    EXPECT_EQ(s->trigserialbit[128], 3);
    EXPECT_EQ(s->trigserialword, 0);
    EXPECT_EQ(s->triggroupword, 0);
    EXPECT_EQ(s->trigserialtype, setup::kSerialRadixDecimal);
}

using SerialPanel = SerialPanelTest;

// Exactly one box of each pair stays ticked, whichever box is clicked and whether it is being
// ticked or cleared. The stored radix or order follows the box that ends up ticked.
TEST_F(SerialPanel, RadixAndOrderBoxesArePairs) {
    panel->ShowSettings();
    EXPECT_EQ(panel->Check1.Value(), 1);
    EXPECT_EQ(panel->Check2.Value(), 0);
    EXPECT_EQ(panel->Check3.Value(), 1);
    EXPECT_EQ(panel->Check4.Value(), 0);
    // Clicking the ticked "Hex" clears it and ticks "Decimal"; and back.
    panel->Check1.SetValue(0);
    EXPECT_EQ(panel->Check2.Value(), 1);
    EXPECT_EQ(p.serialTrigger.trigserialtype, setup::kSerialRadixDecimal);
    panel->Check2.SetValue(0);
    EXPECT_EQ(panel->Check1.Value(), 1);
    EXPECT_EQ(p.serialTrigger.trigserialtype, setup::kSerialRadixHex);
    panel->Check4.SetValue(1);
    EXPECT_EQ(panel->Check3.Value(), 0);
    EXPECT_EQ(p.serialTrigger.trigserialorder, setup::kMsbFirst);
    panel->Check4.SetValue(0);
    EXPECT_EQ(panel->Check3.Value(), 1);
    EXPECT_EQ(p.serialTrigger.trigserialorder, 0);
    // While code holds the busy flag a box changes alone and stores nothing.
    {
        // With the flag held, the handler does not untick the partner, so both radix boxes are
        // ticked afterwards. Code that sets boxes under this flag must set both halves of a pair
        // itself.
        model::BusyScope busy(model::BusyScope::Restore);
        panel->Check2.SetValue(1);
    }
    EXPECT_EQ(panel->Check1.Value(), 1);
    EXPECT_EQ(p.serialTrigger.trigserialtype, setup::kSerialRadixHex);
}

struct BaudCase {
    int position;
    int unit;
    const char* period;
};

// A preset fills in the length of one bit. Position 6 is 9600 baud: 1/9600 s is about 104 us, so
// the unit list goes to 1 and the text to 104. Position 1 gives 4340 with unit 0, which is
// nanoseconds.
TEST_F(SerialPanel, BaudPresetsSetUnitAndPeriod) {
    panel->SelectMode(static_cast<int>(SerialMode::Uart));
    const BaudCase cases[] = {
        {3, 0, "17360"}, {11, 1, "3328"}, {1, 0, "4340"}, {6, 1, "104"}, {0, 1, "104"},
    };
    for (const BaudCase& c : cases) {
        ASSERT_TRUE(panel->Combo11.SetListIndex(c.position));
        EXPECT_EQ(p.serialTrigger.SerialBaudIndex, c.position);
        EXPECT_EQ(panel->Combo10.ListIndex(), c.unit) << c.position;
        EXPECT_EQ(p.serialTrigger.pserialTrigrate, c.unit) << c.position;
        EXPECT_EQ(panel->Text5.Text(), c.period) << c.position;
        EXPECT_EQ(p.serialTrigger.trigpulseno, std::stod(c.period)) << c.position;
    }
    // A typed period is read by its leading number.
    panel->Text5.SetText("2.5us");
    EXPECT_EQ(p.serialTrigger.trigpulseno, 2.5);
    panel->Text5.SetText("abc");
    EXPECT_EQ(p.serialTrigger.trigpulseno, 0);
}

struct ModeLayout {
    SerialMode mode;
    bool period, baud, order, captions, channels;
    std::vector<std::string> channelItems;
};

TEST_F(SerialPanel, ModesShowWhatTheyNeed) {
    // This value decides which logic channel the clocked modes name: 0 gives LA7 here, and 1 gives
    // LA31 in the next test.
    p.model.laJ313mode = 0;
    // The order matters, because the list position is what trigla_scope stores: 0 for the logic
    // channels, 1 for the analog ones.
    const std::vector<std::string> serialItems{"LA0 As Data,LA1 As Clock,LA2 as CS",
                                               "A1 as data,A2 as clock,A3 as CS"};
    const ModeLayout layouts[] = {
        {SerialMode::SpiRising, false, false, true, false, true, serialItems},
        {SerialMode::WidthBit, false, false, false, false, false, serialItems},
        {SerialMode::WidthBitTiming,
         true,
         false,
         false,
         false,
         false,
         {"Chan LA0 TO LA7", serialItems[1]}},
        {SerialMode::RisingClock, false, false, false, false, true, {"Chan LA7 As clock"}},
        {SerialMode::Uart, true, true, true, false, true, {"Chan LA0 ", "Chan A0"}},
        {SerialMode::I2c, false, false, false, true, true, serialItems},
        {SerialMode::SpiFalling, false, false, true, false, true, serialItems},
        {SerialMode::FallingClock, false, false, false, false, true, {"Chan LA7 As clock"}},
    };
    // The modes run one after another on the same panel, so each must also undo the layout before
    // it. I2C, for example, follows UART and has to hide the period, baud and order controls as
    // well as show the captions.
    for (const ModeLayout& l : layouts) {
        const int mode = static_cast<int>(l.mode);
        panel->SelectMode(mode);
        EXPECT_EQ(p.serialTrigger.trigserialmode, mode);
        EXPECT_TRUE(panel->Option3[mode].Value());
        EXPECT_EQ(panel->Label16.Visible(), l.period) << mode;
        EXPECT_EQ(panel->Combo10.Visible(), l.period) << mode;
        EXPECT_EQ(panel->Text5.Visible(), l.period) << mode;
        EXPECT_EQ(panel->Label11.Visible(), l.baud) << mode;
        EXPECT_EQ(panel->Combo11.Visible(), l.baud) << mode;
        EXPECT_EQ(panel->Check3.Visible(), l.order) << mode;
        EXPECT_EQ(panel->Check4.Visible(), l.order) << mode;
        for (int r = 0; r < setup::kFieldRows; ++r) {
            EXPECT_EQ(panel->FieldCaption(r).Visible(), l.captions) << mode;
        }
        EXPECT_EQ(panel->Combo12.Visible(), l.channels) << mode;
        // The items are compared even for the two width modes, where the list is hidden: its
        // contents must still match the mode.
        std::vector<std::string> items;
        for (int i = 0; i < panel->Combo12.ListCount(); ++i) {
            items.push_back(panel->Combo12.List(i));
        }
        EXPECT_EQ(items, l.channelItems) << mode;
    }
}

TEST_F(SerialPanel, ClockedModesKeepOneClockItemAndSevenBitFields) {
    p.model.laJ313mode = 1;
    // Position 1 does not exist in a list with a single clock item, so selecting the mode has to
    // bring both the list and the stored value back to 0.
    p.serialTrigger.trigla_scope = 1;
    p.serialTrigger.trigserialbit[4] = 2;
    panel->SelectMode(static_cast<int>(SerialMode::FallingClock));
    ASSERT_EQ(panel->Combo12.ListCount(), 1);
    EXPECT_EQ(panel->Combo12.List(0), "Chan LA31 As clock");
    EXPECT_EQ(panel->Combo12.ListIndex(), 0);
    EXPECT_EQ(p.serialTrigger.trigla_scope, 0);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(p.serialTrigger.trigserialbit[static_cast<std::size_t>(f)], 6);
        EXPECT_EQ(panel->Combo9[f].Text(), "7 Bit");
    }
    // The preset writes the first four widths and no more, so the 2 placed in field 4 survives.
    EXPECT_EQ(p.serialTrigger.trigserialbit[4], 2);
}

TEST_F(SerialPanel, I2cPresetsWidthsOrderAndRadixButKeepsTexts) {
    p.serialTrigger.trigserialtext[0] = "50";
    p.serialTrigger.trigserialtype = setup::kSerialRadixDecimal;
    panel->ShowSettings();
    // Order and radix are first set to the opposite of what I2C uses, so the checks below can pass
    // only if the preset changes them.
    panel->Check4.SetValue(0); // least significant first
    panel->SelectMode(static_cast<int>(SerialMode::I2c));
    // As bits these are 7, 2, 8, 1, 8, 1, 8, 1: the address, then read/write with acknowledge,
    // then data bytes each followed by an acknowledge bit. Texts are not part of the preset, so
    // the typed address stays.
    const std::uint8_t widths[] = {6, 1, 7, 0, 7, 0, 7, 0};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(p.serialTrigger.trigserialbit[static_cast<std::size_t>(f)], widths[f]) << f;
    }
    EXPECT_EQ(panel->Combo9[1].Text(), "2 Bit");
    EXPECT_EQ(p.serialTrigger.trigserialtext[0], "50");
    EXPECT_EQ(panel->Text4[0].Text(), "50");
    EXPECT_EQ(p.serialTrigger.trigserialorder, setup::kMsbFirst);
    EXPECT_EQ(p.serialTrigger.trigserialtype, setup::kSerialRadixHex);
    EXPECT_EQ(panel->Check1.Value(), 1);
    EXPECT_EQ(panel->Check2.Value(), 0);
    EXPECT_EQ(panel->Check4.Value(), 1);
    EXPECT_EQ(panel->Label12.Caption(), "7bit Add");
    EXPECT_EQ(panel->Label15.Caption(), "1 bit ack");
    // UART then puts the least significant bit first.
    panel->SelectMode(static_cast<int>(SerialMode::Uart));
    EXPECT_EQ(p.serialTrigger.trigserialorder, 0);
    EXPECT_EQ(panel->Check3.Value(), 1);
}

TEST_F(SerialPanel, FieldViewEditsTheShownFields) {
    // Every field gets its own text and width, so a row that showed the wrong field would be
    // noticed. Field 124, for instance, holds F124 and width position 24.
    for (int f = 120; f < 128; ++f) {
        p.serialTrigger.trigserialtext[static_cast<std::size_t>(f)] = "F" + std::to_string(f);
        p.serialTrigger.trigserialbit[static_cast<std::size_t>(f)] =
            static_cast<std::uint8_t>(f - 100);
    }
    ASSERT_TRUE(panel->VScroll4.SetValue(124));
    EXPECT_EQ(p.serialTrigger.trigserialword, 124);
    EXPECT_EQ(panel->Label9.Caption(), "124");
    for (int r = 0; r < setup::kFieldRows; ++r) {
        EXPECT_EQ(panel->Text4[r].Text(), "F" + std::to_string(124 + r));
        EXPECT_EQ(panel->Combo9[r].ListIndex(), 24 + r);
    }
    EXPECT_FALSE(panel->VScroll4.SetValue(125)); // field 128 is never shown
    // Edits go to the first shown field plus the row, so row 3 with the view at 124 writes field
    // 127, the last one the view can reach.
    panel->Text4[3].SetText("AB");
    panel->Combo9[3].SetListIndex(31);
    EXPECT_EQ(p.serialTrigger.trigserialtext[127], "AB");
    EXPECT_EQ(p.serialTrigger.trigserialbit[127], 31);
    EXPECT_EQ(panel->Text4[0].MaxLength(), 8);
}

// The start index is also the index of the first word that Go will write, so moving it selects the
// same word in the word editor. The highest value the bar takes is 511.
TEST_F(SerialPanel, StartIndexNamesTheButtonAndTheWord) {
    ASSERT_TRUE(panel->VScroll3.SetValue(37));
    EXPECT_EQ(p.serialTrigger.triggroupword, 37);
    EXPECT_EQ(panel->Go.Caption(), "Go to level 37");
    EXPECT_EQ(form->Combo1.ListIndex(), 37); // the word editor shows that word
    ASSERT_TRUE(panel->VScroll3.SetValue(0));
    EXPECT_EQ(panel->Go.Caption(), "Go to level 0");
    EXPECT_EQ(form->Combo1.ListIndex(), 0);
    EXPECT_FALSE(panel->VScroll3.SetValue(512));
}

TEST_F(SerialPanel, ShowSettingsKeepsStoredFieldsAcrossTheModePresets) {
    state::SerialTrigger& s = p.serialTrigger;
    s.trigserialmode = static_cast<std::uint8_t>(SerialMode::I2c);
    // Neither 31 here nor the default 7 in field 1 matches the I2C preset, which would store 6 and
    // 1. Showing the settings applies the mode's layout but must not let its preset overwrite
    // stored widths.
    s.trigserialbit[0] = 31;
    s.trigserialtext[1] = "7F";
    // The view starts at field 1, so the first row must show that field's text and the second
    // caption, not those of field 0.
    s.trigserialword = 1;
    s.triggroupword = 12;
    s.trigla_scope = 1;
    s.pserialTrigrate = 2;
    s.trigpulseno = 2.5;
    panel->ShowSettings();
    EXPECT_EQ(s.trigserialbit[0], 31);
    EXPECT_EQ(s.trigserialbit[1], 7);
    EXPECT_EQ(panel->Text4[0].Text(), "7F");
    EXPECT_EQ(panel->Combo12.ListIndex(), 1);
    EXPECT_EQ(panel->Combo10.ListIndex(), 2);
    EXPECT_EQ(panel->Text5.Text(), "2.5");
    EXPECT_EQ(panel->Go.Caption(), "Go to level 12");
    EXPECT_EQ(panel->Label9.Caption(), "1");
    EXPECT_EQ(panel->Label12.Caption(), "2 bit r/w+ack");
}

TEST_F(SerialPanel, GoCompilesIntoTheProgramAndShowsIt) {
    panel->ShowSettings();
    panel->VScroll3.SetValue(5);
    panel->Text4[0].SetText("12");
    panel->Text4[1].SetText("34");
    form->VScroll2.SetValue(8); // the sequencer rows from level 8 on
    panel->Go.Click();
    const state::TriggerProgram& t = p.trigProgram;
    // A word takes 32 entries in the table, so word 5 starts at entry 160. Hex 12 becomes 0001
    // 0010 there, and the next field goes into word 6.
    EXPECT_EQ(t.trigword[5 * 32], "00010010");
    EXPECT_EQ(t.trigword[6 * 32], "00110100");
    EXPECT_EQ(t.WordSrc[5], 4);
    EXPECT_EQ(t.trigseq[5], 6);
    EXPECT_EQ(t.LvEdge[5], setup::kEdgeExit);
    EXPECT_EQ(t.trigseq[6], 7);
    EXPECT_EQ(t.LvElse[6], setup::kElseLevel0);
    // The fields use levels 5 and 6, and level 6 leads on to level 7. Counting from level 0, that
    // makes 8.
    EXPECT_EQ(t.Triglevelcount, 8);
    EXPECT_TRUE(script.msgBoxes.empty());
    // The rows show the compiled levels from the first level shown on.
    EXPECT_EQ(form->VScroll2.Value(), 8);
    EXPECT_EQ(form->Label10[0].Caption(), "Level  8   IF");
}

TEST_F(SerialPanel, GoFollowsTheShownWordsSourceAndTheBoard) {
    p.model.laJ313mode = 1;
    p.trigProgram.CurWord = 0;
    // Must run after the model value is set, since the value decides which sources the lists
    // offer.
    setup::FillTriggerSourceLists(); // with the expansion: "A1" .. "A4", no logic item
    form->Combo3.SetListIndex(0);
    panel->ShowSettings();
    panel->Text4[0].SetText("1");
    panel->Go.Click();
    EXPECT_EQ(form->Combo14.ListIndex(), 1); // the second board chosen
    // Compiling changes the source of word 0, the word on show, so the window has to refresh its
    // source and board lists as well as the stored program.
    EXPECT_EQ(p.trigProgram.WordSrc[0], setup::kLogicWordSource);
    EXPECT_EQ(form->Combo3.ListIndex(), -1); // "A1" no longer shown; the list has no logic item
}

TEST_F(SerialPanel, GoShowsTheMessagesAndRaisesAShortPeriod) {
    panel->ShowSettings();
    panel->SelectMode(static_cast<int>(SerialMode::WidthBitTiming));
    panel->Combo10.SetListIndex(0);
    // With unit 0 this asks for 4 ns. Go raises it to 10 in both the text box and the stored
    // value, and does so without a message: the single box below is about the field text.
    panel->Text5.SetText("4");
    panel->Check2.SetValue(1); // decimal
    panel->Text4[0].SetText("1x");
    panel->Text4[1].SetText("3");
    panel->Go.Click();
    EXPECT_EQ(panel->Text5.Text(), "10");
    EXPECT_EQ(p.serialTrigger.trigpulseno, 10);
    ASSERT_EQ(script.msgBoxes.size(), 1U);
    EXPECT_EQ(script.msgBoxes[0].prompt, setup::kNotDecimalMessage);
    EXPECT_EQ(script.msgBoxes[0].buttons, tk::MsgBoxStyle::OkOnly);
    // The field that is not decimal takes up no word, so the 3 from the second field lands in word
    // 0.
    EXPECT_EQ(p.trigProgram.trigword[0], "00000011");
}

TEST_F(SerialPanel, GoOnAnEightChannelModelMovesSerialFramesToTheAnalogChannels) {
    p.model.AnalogCount = 8;
    p.serialTrigger.trigla_scope = 0;
    panel->ShowSettings();
    panel->SelectMode(static_cast<int>(SerialMode::SpiRising));
    panel->Combo12.SetListIndex(0);
    panel->Text4[0].SetText("1");
    panel->Go.Click();
    // Go itself moves the list from the logic item to the analog one, and the stored choice
    // follows. In that layout A1 carries data and A2 the clock; sources count from 0, so A2 is 1.
    EXPECT_EQ(panel->Combo12.ListIndex(), 1);
    EXPECT_EQ(p.serialTrigger.trigla_scope, 1);
    EXPECT_EQ(p.trigProgram.WordSrc[1], 1); // the clock on A2
}

TEST_F(SerialPanel, GoThatDoesNotFitChangesNoWordOrLevel) {
    panel->ShowSettings();
    panel->SelectMode(static_cast<int>(SerialMode::Uart));
    // Only words 500 to 511 remain from here, too few for this UART field.
    panel->VScroll3.SetValue(500);
    panel->Text4[0].SetText("FF");
    // Copied after the panel is set up and just before Go, so any difference comes from the
    // compile alone.
    auto before = std::make_unique<state::TriggerProgram>(p.trigProgram);
    panel->Go.Click();
    ASSERT_EQ(script.msgBoxes.size(), 1U);
    EXPECT_EQ(script.msgBoxes[0].prompt, setup::kDoesNotFitMessage);
    EXPECT_EQ(p.trigProgram.trigword, before->trigword);
    EXPECT_EQ(p.trigProgram.trigseq, before->trigseq);
    EXPECT_EQ(p.trigProgram.LvMode, before->LvMode);
    EXPECT_EQ(p.trigProgram.LvCount, before->LvCount);
}

TEST_F(SerialPanel, ClearTriggerRunsTheProgramClear) {
    p.trigProgram.trigword[3] = "10101010";
    p.trigProgram.trigseq[4] = 7;
    p.serialTrigger.trigserialmode = static_cast<std::uint8_t>(SerialMode::I2c);
    panel->Command5.Click();
    // Word 0 was never changed, so its entry serves as the don't-care pattern to compare with.
    EXPECT_EQ(p.trigProgram.trigword[3], p.trigProgram.trigword[0]); // every lane don't-care
    EXPECT_EQ(p.trigProgram.trigseq[4], 0);
    EXPECT_EQ(p.serialTrigger.trigserialmode, 0);
}

} // namespace
