// The pod window and the pattern editor through their controls: opening from the records, the
// tied bars of a pattern board, "Update" with each pod mode, and editing the pattern memory in
// the capture buffer.

#include <gtest/gtest.h>

#include <string>

#include "app/logic/pattern_window.h"
#include "app/logic/pod_levels.h"
#include "app/logic/pod_window.h"
#include "tests/app/logic/logic_fixture.h"

namespace {

class PodWindow : public LogicWindowsTest {
  protected:
    void SetUp() override {
        LogicWindowsTest::SetUp();
        Configure({.expansion = 1, .mode32 = 1});
        p.driver.LaPresent[0] = 1;
        p.driver.LaPresent[1] = 1;
        p.driver.pPodMode.fill(logic::kPodAnalyzer);
        for (int i = 0; i < 24; ++i) {
            p.trigger.v_tshd[static_cast<std::size_t>(i)] = 100 + i;
        }
        for (int b = 0; b < 8; ++b) {
            p.trigger.v_tshd[static_cast<std::size_t>(30 + b)] = 200 + b;
        }
        F2().VScroll2[0].SetMax(319);
    }
    logic::mode& W() { return logic::PodWindow(); }
};

TEST_F(PodWindow, OpeningShowsPresentBoardsAndTheirLevels) {
    p.driver.pPodMode[1] = logic::kPodPattern;
    Main().pod.Action()->trigger();
    logic::mode& w = W();
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Caption(), "Mode");
    EXPECT_TRUE(w.Combo1[1].Visible());
    EXPECT_FALSE(w.Combo1[2].Visible());
    EXPECT_FALSE(w.VScroll2[6].Visible());
    EXPECT_EQ(w.Combo1[0].ListIndex(), logic::kPodAnalyzer);
    EXPECT_EQ(w.Combo1[1].ListIndex(), logic::kPodPattern);
    // An analyzer board shows its three thresholds, a pattern board its output level thrice.
    EXPECT_EQ(w.VScroll2[0].Value(), 100);
    EXPECT_EQ(w.VScroll2[2].Value(), 102);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(w.VScroll2[3 + k].Value(), 201);
        EXPECT_EQ(w.Label8[3 + k].Caption(), logic::PodThresholdText(201, true));
    }
    EXPECT_EQ(w.Label8[0].Caption(), logic::PodThresholdText(100, false));
    EXPECT_TRUE(w.Option1[0].Value());
    EXPECT_EQ(w.Check1.Value(), 0);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

TEST_F(PodWindow, APatternBoardTiesItsBarsAndSwitchingBackRestoresTheThresholds) {
    logic::pod_Click();
    logic::mode& w = W();
    w.Combo1[0].SetListIndex(logic::kPodPattern);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(w.VScroll2[k].Value(), 200);
    }
    w.VScroll2[1].SetValue(250);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(w.VScroll2[k].Value(), 250);
        EXPECT_EQ(w.Label8[k].Caption(), logic::PodThresholdText(250, true));
    }
    EXPECT_EQ(p.pattern.PodLevelEdit[30], 250);
    EXPECT_EQ(p.pattern.PodLevelEdit[0], 100); // the input threshold is kept
    w.Combo1[0].SetListIndex(logic::kPodAnalyzer);
    EXPECT_EQ(w.VScroll2[0].Value(), 100);
    EXPECT_EQ(w.VScroll2[1].Value(), 101);
    EXPECT_EQ(w.VScroll2[2].Value(), 102);
    // Nothing reaches the records before "Update".
    EXPECT_EQ(p.driver.pPodMode[0], logic::kPodAnalyzer);
    EXPECT_EQ(p.trigger.v_tshd[30], 200);
}

struct UpdateCase {
    const char* what;
    std::uint8_t board1;
    bool once;
    std::uint8_t captureAfter;
};

TEST_F(PodWindow, UpdateChangesThePodsAndLeavesTheTriggerAlone) {
    const std::vector<UpdateCase> cases{
        {"analyzer, once", logic::kPodAnalyzer, true, 2},
        {"pattern, continuous", logic::kPodPattern, false, 2},
        {"pattern, once: single capture", logic::kPodPattern, true, 0},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.what);
        p.acquisition.Capture = 2;
        p.trigger.LevelPos = 321;
        p.trigger.Trigsource = 1;
        p.trigProgram.WordLevel[0][0] = 140;
        p.pattern.PodFlags[0] = 0;
        p.ui.SettingsChanged = 0;
        Main().VScroll5.SetMax(500);
        Main().VScroll5.SetValue(321);
        ResetRedraws();
        logic::pod_Click();
        logic::mode& w = W();
        w.Combo1[0].SetListIndex(c.board1);
        w.VScroll2[0].SetValue(150); // the output level on a pattern board, else a threshold
        w.Combo1[1].SetListIndex(logic::kPodPattern);
        w.Option1[c.once ? 0 : 2].SetValue(true);
        w.Command2.Click();

        EXPECT_EQ(p.driver.pPodMode[0], c.board1);
        EXPECT_EQ(p.driver.pPodMode[1], logic::kPodPattern);
        const bool pattern = c.board1 == logic::kPodPattern;
        EXPECT_EQ(p.trigger.v_tshd[0], pattern ? 100 : 150);
        EXPECT_EQ(p.trigger.v_tshd[30], pattern ? 150 : 200);
        EXPECT_EQ(F2().VScroll2[0].Value(), p.trigger.v_tshd[0]);
        // The trigger: level, word level, source and the main window's level bar stay.
        EXPECT_EQ(p.trigger.LevelPos, 321);
        EXPECT_EQ(p.trigProgram.WordLevel[0][0], 140);
        EXPECT_EQ(p.trigger.Trigsource, 1);
        EXPECT_EQ(Main().VScroll5.Value(), 321);
        EXPECT_EQ(p.acquisition.Capture, c.captureAfter);
        EXPECT_EQ(p.pattern.PodFlags[0], 1);
        EXPECT_EQ(p.ui.SettingsChanged, 1);
        // Back to the analyzer for the next case.
        p.driver.pPodMode.fill(logic::kPodAnalyzer);
        for (int i = 0; i < 24; ++i) {
            p.trigger.v_tshd[static_cast<std::size_t>(i)] = 100 + i;
        }
        p.trigger.v_tshd[30] = 200;
    }
}

TEST_F(PodWindow, HiddenBoardsKeepAndCopyTheirValues) {
    p.driver.pPodMode[5] = logic::kPodPattern;
    p.trigger.v_tshd[17] = 5;
    logic::pod_Click();
    W().Command2.Click();
    EXPECT_EQ(p.driver.pPodMode[5], logic::kPodPattern);
    EXPECT_EQ(p.trigger.v_tshd[17], 5);
    EXPECT_EQ(p.trigger.v_tshd[35], 205);
}

class PatternEditor : public PodWindow {
  protected:
    void SetUp() override {
        PodWindow::SetUp();
        ASSERT_TRUE(state::CreateDataBuffers(p.data, state::DataBufGeometry{0, 12, 1}, 44));
        p.model.MemLen = 4096; // larger than the 1024-sample rows: cut at the row's end
        p.views.RowCount = 39;
        for (int r = 0; r < 13; ++r) {
            std::uint8_t* row = state::RowAddress(p.data, r, 0);
            std::fill_n(row, 1024, static_cast<std::uint8_t>(r == 5 ? 0x5A : 0));
        }
    }
    logic::pattern& E() { return logic::PatternWindow(); }
    std::uint8_t Byte(int row, int sample) { return state::RowAddress(p.data, row, 0)[sample]; }
};

TEST_F(PatternEditor, OpeningFromThePodWindowShowsTheRowsOfTheChannel) {
    p.pattern.PatChan = 13;
    p.pattern.PatAddr = 32;
    state::RowAddress(p.data, 1, 0)[33] = 0x20; // channel 13 at sample 33
    logic::pod_Click();
    W().Command1.Click();
    logic::pattern& e = E();
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), "pattern");
    EXPECT_EQ(e.Text5.Text(), "1023");
    EXPECT_EQ(e.ScrollBar1.Max(), 1024 - 80);
    EXPECT_EQ(e.VScroll1.Value(), 13);
    EXPECT_EQ(e.Label2[1].Caption(), "48");
    EXPECT_EQ(e.Text1[0].Text(), "0100000000000000");
    EXPECT_EQ(p.ui.BusyFlag, 0);
    // Hex: the selector goes to 8 and the row shows channels 8..15 together.
    e.Option1[1].SetValue(true);
    EXPECT_EQ(e.VScroll1.Value(), 8);
    EXPECT_EQ(e.VScroll1.Max(), 32);
    EXPECT_EQ(e.ScrollBar1.Max(), 1024 - 40);
    EXPECT_EQ(e.Text1[0].Text(), "0020000000000000");
    EXPECT_EQ(p.pattern.PatMode[1], 1);
}

TEST_F(PatternEditor, TypingStoresIntoTheMemoryAndClosingMarksTheDownload) {
    logic::pod_Click();
    W().Command1.Click();
    logic::pattern& e = E();
    e.VScroll1.SetValue(2);
    const int redraws = Redraws();
    e.Text1[1].SetText("1x0");
    for (int a = 0; a < 16; ++a) {
        EXPECT_EQ(Byte(0, 16 + a), a == 2 ? 0 : 0x04) << a;
    }
    EXPECT_GT(Redraws(), redraws);
    EXPECT_EQ(Byte(5, 0), 0x5A); // analog rows untouched
    p.pattern.PodFlags[0] = 0;
    e.Unload();
    EXPECT_EQ(p.pattern.PodFlags[0], 1);
}

// A row left with characters its mode does not show is stored by the row rule, shown as stored,
// and reported; a clean row passes without a word.
TEST_F(PatternEditor, LeavingARowWithForeignCharactersShowsWhatWasStored) {
    logic::pod_Click();
    W().Command1.Click();
    logic::pattern& e = E();
    dialogs.msgBoxes.clear();
    e.Text1[0].SetText("0101");
    e.Text1[0].Validate();
    EXPECT_TRUE(dialogs.msgBoxes.empty());

    e.Text1[0].SetText("zz99\xc3\xa9");
    e.Text1[0].Validate();
    EXPECT_EQ(e.Text1[0].Text(), "1111111111111111");
    ASSERT_EQ(dialogs.msgBoxes.size(), 1u);
    EXPECT_NE(dialogs.msgBoxes[0].prompt.find("only 0 and 1"), std::string::npos);
    EXPECT_NE(dialogs.msgBoxes[0].prompt.find("is stored as \"1111111111111111\""),
              std::string::npos);

    e.Option1[1].SetValue(true);
    e.Text1[1].SetText("zz99\xc3\xa9");
    e.Text1[1].Validate();
    EXPECT_EQ(e.Text1[1].Text(), "0099000000000000");
    ASSERT_EQ(dialogs.msgBoxes.size(), 2u);
    EXPECT_NE(dialogs.msgBoxes[1].prompt.find("hexadecimal digits"), std::string::npos);
    e.Text1[2].SetText("a5ff");
    e.Text1[2].Validate();
    EXPECT_EQ(dialogs.msgBoxes.size(), 2u);
}

TEST_F(PatternEditor, CopiesAndStretchStayWithinThePatternRows) {
    logic::pod_Click();
    W().Command1.Click();
    logic::pattern& e = E();
    state::RowAddress(p.data, 4, 0)[1023] = 0x80; // channel 39 at the last sample
    e.VScroll1.SetValue(39);
    e.VScroll2.SetValue(39);
    e.Text6.SetText("1");
    e.Command1.Click(); // a circular shift by one: the last sample goes to 0
    EXPECT_EQ(Byte(4, 0), 0x80);
    EXPECT_EQ(Byte(4, 1023), 0);
    e.Command2.Click(); // sample 0 stretched over 0 and 1
    EXPECT_EQ(Byte(4, 1), 0x80);
    // "Loop to" past the memory is cut to its last address.
    e.Text2.SetText("0");
    e.Text3.SetText("1");
    e.Text4.SetText("1000");
    e.Text5.SetText("5000");
    e.Command3.Click();
    EXPECT_EQ(e.Text5.Text(), "1023");
    EXPECT_EQ(Byte(4, 1023), 0x80);
    EXPECT_EQ(Byte(5, 0), 0x5A);
    EXPECT_TRUE(dialogs.msgBoxes.empty());
    // A start outside the memory is refused and changes nothing.
    e.Text2.SetText("2000");
    e.Command3.Click();
    ASSERT_EQ(dialogs.msgBoxes.size(), 1U);
    EXPECT_NE(dialogs.msgBoxes[0].prompt.find("1023"), std::string::npos);
}

} // namespace
