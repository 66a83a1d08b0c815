/*
 * Builds a main window with a toolbar, a status bar and controls sitting on the toolbar strip,
 * then checks lookup, layout and which handlers run. Button presses all arrive in one handler that
 * records the key, and the scroll bars share another that is told the element's index. Tests act
 * through the toolkit objects or click the inner Qt buttons, then compare the recorded lists, so
 * an extra or missing call shows up as well as a wrong one. The last test covers the control array
 * by itself.
 */
#include "toolkit/toolbar.h"

#include <string>
#include <vector>

#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "toolkit/form.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace {

class MainForm : public tk::MdiForm {
  public:
    MainForm() {
        for (const char* key : {"go", "stop", "complete", "Autoset"}) {
            Toolbar1.AddButton(key, key);
        }
        // The placeholder takes a position like any other button: it is number 5, which makes
        // Forcetrig number 6.
        Toolbar1.AddButton("", "", tk::ButtonStyle::Placeholder);
        Toolbar1.AddButton("Forcetrig", "Force trigger");
        Toolbar1.ButtonClick = [this](tk::ToolbarButton& b) { Toolbar1_ButtonClick(b); };
        Text21.Move(2300, 10, 1600, 288);
        VScroll3.Load(0, Toolbar1, Qt::Vertical).Move(6400, 0, 255, 375);
        VScroll3.Load(1, Toolbar1, Qt::Vertical).Move(6650, 0, 255, 375);
        VScroll3.Wire(&tk::ScrollBar::Change, [this](int i) { VScroll3_Change(i); });
        sbStatusBar.AddPanel("Status");
    }
    void Toolbar1_ButtonClick(tk::ToolbarButton& b) { keys.push_back(b.Key()); }
    // The handler gets just the index, so it reads the value back from the element, which already
    // holds the new one.
    void VScroll3_Change(int index) { changes.push_back({index, VScroll3[index].Value()}); }

    tk::Toolbar Toolbar1{*this};
    // Must stay below Toolbar1: members are built in the order declared, and this one is handed
    // the toolbar as its parent.
    tk::TextBox Text21{Toolbar1, "Status"};
    tk::ControlArray<tk::ScrollBar> VScroll3;
    tk::StatusBar sbStatusBar{*this};
    std::vector<std::string> keys;
    std::vector<std::pair<int, int>> changes;
};

TEST(Toolbar, ButtonsRunOneHandlerWithThePressedButton) {
    MainForm f;
    f.Toolbar1.ButtonByKey("stop")->Button()->click();
    f.Toolbar1.Button(6)->Button()->click();
    EXPECT_EQ(f.keys, (std::vector<std::string>{"stop", "Forcetrig"}));
    EXPECT_EQ(f.Toolbar1.ButtonCount(), 6);
    EXPECT_EQ(f.Toolbar1.ButtonByKey("Forcetrig")->Index(), 6);
    EXPECT_EQ(f.Toolbar1.ButtonByKey("nothing"), nullptr);
    // Positions count from 1, so with six buttons both 0 and 7 are outside and give null.
    EXPECT_EQ(f.Toolbar1.Button(0), nullptr);
    EXPECT_EQ(f.Toolbar1.Button(7), nullptr);
    EXPECT_FALSE(f.Toolbar1.Button(5)->Visible()); // the placeholder is a gap
}

TEST(Toolbar, PressedLookIsSetByCodeOnlyAndRunsNothing) {
    MainForm f;
    tk::ToolbarButton& go = *f.Toolbar1.ButtonByKey("go");
    go.SetValue(true);
    EXPECT_TRUE(f.keys.empty());
    EXPECT_TRUE(go.Button()->isChecked());
    // Qt flips a checkable button on a click, which would turn this one off. The look has to come
    // through unchanged, as it does for the unpressed button below.
    go.Button()->click(); // the user's press keeps the look code gave it
    EXPECT_TRUE(go.Value());
    EXPECT_TRUE(go.Button()->isChecked());
    tk::ToolbarButton& stop = *f.Toolbar1.ButtonByKey("stop");
    stop.Button()->click();
    EXPECT_FALSE(stop.Button()->isChecked());
}

TEST(Toolbar, StripControlsSitInTwipsFromTheLeftEdgeAndArraysShareAHandler) {
    MainForm f;
    EXPECT_EQ(f.Text21.Widget()->parentWidget(), f.Toolbar1.Surface());
    // Pixels are rounded to the nearest: 2300 / 12 = 191.7 gives 192, 10 / 12 = 0.8 gives 1, and
    // 1600 / 12 = 133.3 gives 133.
    EXPECT_EQ(f.Text21.Widget()->geometry(), QRect(192, 1, 133, 24)); // 12 twips a pixel
    EXPECT_EQ(f.VScroll3[1].Widget()->geometry(), QRect(554, 0, 21, 31));

    // Raising the upper bound leaves the value 0 in range, so it adds no entry to the list; the
    // first one is {1, 3}, from the new lower bound.
    f.VScroll3[1].SetMax(253);
    f.VScroll3[1].SetMin(3); // the value 0 moves to the bound: Change runs
    f.VScroll3[1].SetValue(128);
    f.VScroll3[0].SetValue(7);
    EXPECT_EQ(f.changes, (std::vector<std::pair<int, int>>{{1, 3}, {1, 128}, {0, 7}}));
}

TEST(Toolbar, ToolbarAndStatusBarShowAndHide) {
    MainForm f;
    f.Show();
    f.Toolbar1.SetVisible(false);
    EXPECT_FALSE(f.Toolbar1.Visible());
    f.sbStatusBar.SetVisible(false);
    EXPECT_FALSE(f.sbStatusBar.Visible());
    EXPECT_EQ(f.sbStatusBar.PanelText(0), "Status");
    EXPECT_TRUE(f.sbStatusBar.SetPanelText(0, "Completed"));
    EXPECT_EQ(f.sbStatusBar.PanelText(0), "Completed");
    // The form has one panel, so index 1 is refused with false. Reading outside the range gives an
    // empty text instead of an error.
    EXPECT_FALSE(f.sbStatusBar.SetPanelText(1, "x"));
    EXPECT_EQ(f.sbStatusBar.PanelText(-1), "");
}

TEST(ControlArray, ElementsAreIndexedSparseAndCheckedOnAccess) {
    MainForm f;
    tk::ControlArray<tk::ScrollBar> arr;
    std::vector<int> seen;
    arr.Load(404, f, Qt::Horizontal);
    arr.Wire(&tk::ScrollBar::Change, [&](int i) { seen.push_back(i); });
    arr.Load(0, f, Qt::Horizontal); // loaded after wiring: wired too
    arr[404].SetValue(1);
    arr[0].SetValue(1);
    EXPECT_EQ(seen, (std::vector<int>{404, 0}));
    EXPECT_EQ(arr.Count(), 2);
    EXPECT_EQ(arr.LBound(), 0);
    EXPECT_EQ(arr.UBound(), 404);
    EXPECT_TRUE(arr.Exists(404));
    EXPECT_FALSE(arr.Exists(5));
    // Indexing an element that was not loaded throws; Exists is the way to ask first.
    EXPECT_THROW(arr[5], std::out_of_range);
    arr.Unload(404);
    EXPECT_FALSE(arr.Exists(404));
}

} // namespace
