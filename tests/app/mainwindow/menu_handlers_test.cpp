// The View and Timing menus' own handlers on the records and the check marks, the Window
// menu's arrangement and the Help menu's documents.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "app/mainwindow/maker.h"
#include "app/mainwindow/menu_rules.h"
#include "tests/app/mainwindow/main_window_fixture.h"

namespace {

using MenuHandlers = MainWindowTest;
using mainwindow::DisplayUnitChecks;

// The flags stand for time, samples and frequency, in that order. The clicked flag is inverted and
// the other two take the opposite of its new value. Clicking time in {true, false, false} makes it
// false and so sets both others, while clicking samples there makes it true and clears both
// others.
TEST(DisplayUnits, ClickedItemTogglesTheOthersTakeTheOpposite) {
    struct Case {
        DisplayUnitChecks before;
        int clicked;
        DisplayUnitChecks after;
    };
    const Case cases[] = {
        {{true, false, false}, 0, {false, true, true}}, // readouts then in frequency
        {{true, false, false}, 1, {false, true, false}},
        {{true, false, false}, 2, {false, false, true}},
        {{false, true, false}, 1, {true, false, true}},
        {{false, false, true}, 2, {true, true, false}}, // readouts then in samples
        {{false, true, true}, 0, {true, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mainwindow::ToggleDisplayUnit(c.before, c.clicked), c.after) << c.clicked;
    }
}

TEST_F(MenuHandlers, DisplayUnitItemsRefreshOnlyTheReadouts) {
    // Time is checked by design, so this click follows the first row of the table above and leaves
    // samples and frequency both checked.
    Main().displaytime.Action()->trigger();
    EXPECT_FALSE(Main().displaytime.Checked());
    EXPECT_TRUE(Main().displaysample.Checked());
    EXPECT_TRUE(Main().displayFrequency.Checked());
    // The unit affects the readouts alone: no trace is redrawn and no changed setting is flagged
    // for a capture.
    EXPECT_EQ(Redraws(), 0);
    EXPECT_EQ(p.ui.SettingsChanged, 0);
}

TEST_F(MenuHandlers, ClockSource) {
    struct Case {
        int edge;
        std::uint8_t clockSrc;
    };
    // The stored codes do not follow the item index: items 0, 1 and 2 store 1, 2 and 6.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 6}}) {
        // Cleared on each pass, because the flag left by the previous click would otherwise
        // satisfy the check.
        p.ui.SettingsChanged = 0;
        Main().mnurising[c.edge].Action()->trigger();
        EXPECT_EQ(p.acquisition.ClockSrc, c.clockSrc) << c.edge;
        EXPECT_EQ(p.ui.SettingsChanged, 1) << c.edge;
        EXPECT_FALSE(Main().mnuInternal[0].Checked());
        // The three edges exclude one another, so exactly the clicked one may be checked.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Main().mnurising[i].Checked(), i == c.edge) << c.edge;
        }
    }
    // The model and the rate are set before returning to the internal clock, because that step
    // looks the rate index up again: row 0, column 2 of the rate list.
    p.model.ModelCode = 35;
    p.timebase.Rate = 2;
    p.ui.SettingsChanged = 0;
    Main().mnuInternal[1].Action()->trigger(); // the submenu's own item does nothing
    // Still the 6 stored by the last pass of the loop.
    EXPECT_EQ(p.acquisition.ClockSrc, 6);
    Main().mnuInternal[0].Action()->trigger();
    EXPECT_EQ(p.acquisition.ClockSrc, 0);
    EXPECT_TRUE(Main().mnuInternal[0].Checked());
    EXPECT_FALSE(Main().mnurising[2].Checked());
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    EXPECT_EQ(p.timebase.RateIdx, p.rateLists.RateListIdx[0][2]); // the rate was re-applied
}

TEST_F(MenuHandlers, TraceStyleWidthPersistenceFilter) {
    Main().timinglinedot.Action()->trigger();
    EXPECT_EQ(p.views.LineStyle, 2);
    EXPECT_FALSE(Main().timingline.Checked());
    EXPECT_TRUE(Main().timinglinedot.Checked());
    Main().timingdot.Action()->trigger();
    EXPECT_EQ(p.views.LineStyle, 1);
    EXPECT_FALSE(Main().timinglinedot.Checked());
    // One redraw for each of the two style changes.
    EXPECT_EQ(Redraws(), 2);

    // Thick line clicked twice: no thickness checked, the open view still draws 2 pixels wide.
    Main().thickness[1].Action()->trigger();
    EXPECT_TRUE(Main().thickness[1].Checked());
    EXPECT_FALSE(Main().thickness[0].Checked());
    Main().thickness[1].Action()->trigger();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Main().thickness[i].Checked()) << i;
    }
    // Unchecking the item does not reset the pen, so the width set by the first click stays in
    // force.
    EXPECT_EQ(View(0).Picture1.DrawWidth(), 2);
    EXPECT_EQ(View(1).Picture1.DrawWidth(), 1); // closed view unchanged

    // The count is taken here so that redraws caused by the style and thickness clicks do not
    // matter to the check below.
    const int redraws = Redraws();
    Main().timingpersistence.Action()->trigger();
    // Persistence is stored as 255 when on and 0 when off, not as 1 and 0.
    EXPECT_EQ(p.views.Persist, 255);
    Main().timingpersistence.Action()->trigger();
    EXPECT_EQ(p.views.Persist, 0);
    Main().interpolatefilter.Action()->trigger();
    EXPECT_TRUE(Main().interpolatefilter.Checked());
    EXPECT_EQ(Redraws(), redraws); // persistence and filter draw nothing
    EXPECT_EQ(p.ui.SettingsChanged, 0);
}

TEST_F(MenuHandlers, GridToolbarStatusBar) {
    // A known starting value, since the item inverts the flag rather than setting it.
    p.colors.Trans[32] = 1;
    Main().mnuGrid.Action()->trigger();
    EXPECT_EQ(p.colors.Trans[32], 0);
    EXPECT_FALSE(Main().mnuGrid.Checked());
    EXPECT_EQ(Redraws(), 1);
    Main().mnuGrid.Action()->trigger();
    EXPECT_EQ(p.colors.Trans[32], 1);

    // The window has to be shown first, because a control inside a hidden window does not count as
    // visible.
    Main().Show();
    // The two bars start in opposite states: the toolbar is on, so its first click hides it, while
    // the status bar is off, so its first click shows it.
    Main().viewtoolbar.Action()->trigger();
    EXPECT_FALSE(Main().Toolbar1.Visible());
    Main().viewtoolbar.Action()->trigger();
    EXPECT_TRUE(Main().Toolbar1.Visible());
    Main().mnuViewStatusBar.Action()->trigger();
    EXPECT_TRUE(Main().sbStatusBar.Visible());
    Main().mnuViewStatusBar.Action()->trigger();
    EXPECT_FALSE(Main().sbStatusBar.Visible());
    Main().Hide();
}

TEST_F(MenuHandlers, RefreshScreenClearsTheCurrentView) {
    // Gives the picture a known size and a green background, then draws a red line across its top
    // row, so that the pixel at 0, 0 differs before and after the refresh.
    View(1).Picture1.Move(0, 0, 40, 30);
    View(1).Picture1.SetBackColor(0x00FF00);
    View(1).Picture1.Cls();
    View(1).Picture1.Line(0, 0, 100, 0, 0x0000FF);
    // An assertion rather than an expectation: if the line were never drawn, the pixel would be
    // green already and the check after the refresh would prove nothing.
    ASSERT_EQ(View(1).Picture1.Point(0, 0), 0x0000FFu);
    // The refresh acts on the view that WinIdx names, so view 1 has to be made current first.
    p.views.WinIdx = 1;
    Main().refreshscreen.Action()->trigger();
    EXPECT_EQ(View(1).Picture1.Point(0, 0), 0x00FF00u);
    EXPECT_EQ(Redraws(), 1);
}

TEST_F(MenuHandlers, HelpOpensTheManualAndTheMakersPage) {
    QTemporaryDir dir;
    // The manual is looked up in the start directory, so pointing that at a temporary folder keeps
    // the test independent of the installed files.
    p.files.StartDir = dir.path().toStdString();
    const std::string manual = p.files.StartDir + "/manual.htm";
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the menu item looks for it.
    std::ofstream(manual) << "<html></html>";
    Main().Help_Topics.Action()->trigger();
    Main().Quorinwebsite.Action()->trigger();
    // The documents are recorded in click order, the manual first and the web address second.
    EXPECT_EQ(services_.documents,
              (std::vector<std::string>{manual, mainwindow::maker::kWebAddress}));
    // Both went through the document service; no process was started directly and no message was
    // shown.
    EXPECT_TRUE(services_.processes.empty());
    EXPECT_TRUE(services_.msgBoxes.empty());
}

// A manual that is not there, or that no program opens, is reported, never passed over.
TEST_F(MenuHandlers, HelpSaysWhenTheManualIsMissingOrCannotBeOpened) {
    QTemporaryDir dir;
    p.files.StartDir = dir.path().toStdString();
    const std::string manual = p.files.StartDir + "/manual.htm";
    // The file has not been written yet, so this click has to take the missing-manual path and
    // never reach the document service.
    Main().Help_Topics.Action()->trigger();
    EXPECT_TRUE(services_.documents.empty());
    // Asserted because the next line indexes the list, which would be out of bounds if no message
    // had been shown.
    ASSERT_EQ(services_.msgBoxes.size(), 1u);
    EXPECT_EQ(services_.msgBoxes[0].prompt, "The manual " + manual + " is missing.");

    std::ofstream(manual) << "<html></html>";
    // The file now exists but the scripted service reports that it could not be opened, which
    // leads to the second message.
    services_.documentResult = false;
    Main().Help_Topics.Action()->trigger();
    ASSERT_EQ(services_.msgBoxes.size(), 2u);
    EXPECT_NE(services_.msgBoxes[1].prompt.find("No program could be started"), std::string::npos);
}

TEST_F(MenuHandlers, ArrangementsOfTheViews) {
    Main().Show();
    // Makes the main window large enough for two views to be laid out side by side or one above
    // the other.
    Main().Move(0, 0, 9000, 9000);
    p.views.WinLast = 1;
    View(0).SetTag("0"); // view 1 open with its number, as start-up leaves it
    View(0).Show();
    Main().munTiming_Click(1); // opens view 2 and tiles: view 1 above view 2
    ASSERT_TRUE(View(1).Visible());
    EXPECT_LT(View(0).Top(), View(1).Top());
    EXPECT_EQ(View(0).Left(), View(1).Left());
    // Side by side now: the tops agree and the lefts differ, the reverse of the layout before.
    Main().windowTileVertical_Click();
    EXPECT_LT(View(0).Left(), View(1).Left());
    EXPECT_EQ(View(0).Top(), View(1).Top());
    // A cascade offsets each view in both directions, so neither coordinate may match.
    Main().windowArrangeIcons.Action()->trigger(); // cascades
    EXPECT_NE(View(0).Top(), View(1).Top());
    EXPECT_NE(View(0).Left(), View(1).Left());
    // Tiling again from the cascade shows that the arrangement does not depend on the previous
    // layout.
    Main().windowTileHorizontal.Action()->trigger();
    EXPECT_LT(View(0).Top(), View(1).Top());
    Main().Hide();
}

} // namespace
