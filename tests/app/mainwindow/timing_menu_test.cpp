// Opening and closing views from the Timing menu, the routing items, and showing the
// Parameters window.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <gtest/gtest.h>

#include "app/mainwindow/menu_rules.h"
#include "tests/app/mainwindow/main_window_fixture.h"

namespace {

using mainwindow::Routing;
using TimingMenu = MainWindowTest;

// Without routing a view reads slot 0. Point routing gives view n slot n, so view 3 is captioned
// "data 4" and reads slot 3. Auto routing also reads slot 0, but the first view's caption names
// winLast + 1: 1 gives "data 2^" and 3 gives "data 4^".
TEST(TimingCaptions, RoutingCaptionsAndSlots) {
    struct Case {
        int view;
        Routing routing;
        int winLast;
        const char* caption;
        int slot;
    };
    const Case cases[] = {
        {0, Routing::None, 1, "Timing 1 <--data1", 0},
        {3, Routing::None, 3, "Timing 4 <--data1", 0},
        {3, Routing::Point, 3, "Timing 4 <--data 4", 3},
        {9, Routing::Point, 9, "Timing 10 <--data 10", 9},
        {0, Routing::Auto, 1, "Timing 1 <--data 2^", 0},
        {1, Routing::Auto, 1, "Timing 2 <--data 1<----", 0},
        {0, Routing::Auto, 3, "Timing 1 <--data 4^", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mainwindow::TimingItemCaption(c.view, c.routing, c.winLast), c.caption);
        EXPECT_EQ(mainwindow::RoutedSlot(c.view, c.routing), c.slot) << c.caption;
    }
}

TEST_F(TimingMenu, OpeningAViewBringsItUpToDate) {
    // Values the opening has to act on: the zoom must reach the view's list, while the slot 7 and
    // the tick 99 are leftovers it must set back to 0.
    p.views.Zoom[1] = 4;
    p.data.DataSlot[1] = 7;
    p.acquisition.WinTick[1] = 99;
    p.views.RowCount = 20;
    View(1).HScroll7.SetVisible(true);
    Main().munTiming[1].Action()->trigger();
    EXPECT_TRUE(Main().munTiming[1].Checked());
    EXPECT_TRUE(View(1).Visible());
    EXPECT_EQ(View(1).Caption(), "Timing view  2");
    EXPECT_EQ(View(1).Tag(), "1");
    EXPECT_EQ(p.views.WinIdx, 1);
    EXPECT_EQ(View(1).Combo2.ListIndex(), 4);
    // The scroll range follows the row count, 20 rows giving a maximum of 21.
    EXPECT_EQ(View(1).VScroll1.Max(), 21);
    EXPECT_FALSE(View(1).HScroll7.Visible());
    EXPECT_EQ(p.data.DataSlot[1], 0);
    EXPECT_EQ(p.acquisition.WinTick[1], 0);
    // Tips are also set on view 0, although it was view 1 that was opened.
    EXPECT_EQ(View(0).LabelTrig[37].ToolTipText(), "Trigger cursor D 37");
    // The channel-row layout names the boxes of the tracks shown; a box past them keeps the
    // item's tip.
    EXPECT_EQ(View(1).Text1[0].ToolTipText(), "Group 0 name");
    EXPECT_EQ(View(1).Text1[37].ToolTipText(), "Edit channel D 37 name");
    EXPECT_EQ(View(1).Text18[7].ToolTipText(), "Edit channel M 8");
    // The menu states are kept as the texts "True" and "False", so the comparison is with strings.
    EXPECT_EQ(p.views.TimingMenuState[0], "True");
    EXPECT_EQ(p.views.TimingMenuState[1], "True");
    EXPECT_EQ(Main().munTiming[1].Caption(), "Timing 2 <--data1");
    // A lower bound, since what matters is that the opened view gets drawn and not how many times.
    EXPECT_GE(Redraws(), 1);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

TEST_F(TimingMenu, ClosingAViewHidesItAndKeepsItsIndexCurrent) {
    Main().munTiming[1].Action()->trigger();
    // Makes another view current, so the check below shows that closing view 1 sets the index
    // itself.
    p.views.WinIdx = 0;
    // Text typed into the view survives the close, which shows that the view is hidden rather than
    // rebuilt.
    View(1).Text1[3].SetText("kept");
    Main().munTiming[1].Action()->trigger();
    EXPECT_FALSE(Main().munTiming[1].Checked());
    EXPECT_FALSE(View(1).Visible());
    EXPECT_EQ(View(1).Text1[3].Text(), "kept");
    EXPECT_EQ(p.views.WinIdx, 1);
    EXPECT_EQ(p.views.TimingMenuState[1], "False");
}

TEST_F(TimingMenu, PointRoutingRenamesEveryViewAndOpeningUsesItsSlot) {
    Main().data2timing.Action()->trigger();
    EXPECT_TRUE(Main().data2timing.Checked());
    EXPECT_EQ(Main().munTiming[1].Caption(), "Timing 2 <--data 2"); // closed, renamed too
    // The slot is assigned while the view is still closed, and opening it keeps 1 rather than
    // resetting it to 0 as happens without routing.
    EXPECT_EQ(p.data.DataSlot[1], 1);
    Main().munTiming[1].Action()->trigger();
    EXPECT_EQ(p.data.DataSlot[1], 1);
    // A second click turns the routing off, which restores the plain captions and sends the views
    // back to slot 0.
    Main().data2timing.Action()->trigger();
    EXPECT_EQ(Main().munTiming[0].Caption(), "Timing 1 <--data1");
    EXPECT_EQ(p.data.DataSlot[1], 0);
    EXPECT_EQ(p.ui.SettingsChanged, 0);
}

TEST_F(TimingMenu, AutoRouting) {
    // Point routing is switched on first so that choosing auto has to switch it off; the two
    // exclude each other.
    Main().data2timing.Action()->trigger();
    // A non-zero counter is needed to tell the two clicks apart: turning auto on keeps the 2, and
    // turning it off sets it to 0.
    p.data.AutoSlot = 2;
    Main().data2timingbyauto.Action()->trigger(); // on: the counter is kept
    EXPECT_FALSE(Main().data2timing.Checked());
    EXPECT_EQ(p.data.AutoSlot, 2);
    EXPECT_EQ(Main().munTiming[0].Caption(), "Timing 1 <--data 2^");
    EXPECT_EQ(Main().munTiming[1].Caption(), "Timing 2 <--data 1<----");
    EXPECT_EQ(p.data.DataSlot[0], 0);
    EXPECT_EQ(p.data.DataSlot[1], 0);
    Main().data2timingbyauto.Action()->trigger(); // off: the counter restarts
    EXPECT_EQ(p.data.AutoSlot, 0);
    EXPECT_EQ(Main().munTiming[1].Caption(), "Timing 2 <--data1");
}

TEST_F(TimingMenu, ParametersWindowTallWideAndHidden) {
    p.ui.SettingsChanged = 1;
    // The wide form is marked first, so choosing the tall one has to move the check mark and not
    // merely add one.
    Main().Parameter_window[1].SetChecked(true);
    Main().Parameter_window[0].Action()->trigger();
    EXPECT_TRUE(Main().Parameter_window[0].Checked());
    EXPECT_FALSE(Main().Parameter_window[1].Checked());
    EXPECT_TRUE(F2().Visible());
    // At least its design size (wider where its captions need it), at the first copy's place,
    // moved up inside the screen where it would run past its bottom.
    EXPECT_GE(F2().Width(), 2700 - tk::kTwipsPerPixel);
    EXPECT_GE(F2().Height(), 5000 - tk::kTwipsPerPixel);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame height is used so that the title bar and borders count too. With an area whose
    // last row is 599, a frame 300 high goes to 600 - 300 = 300, while one 100 high would allow
    // 500 and so stays at 420.
    EXPECT_EQ(F2().Window()->pos(),
              QPoint(200, std::min(420, area.bottom() + 1 - F2().Window()->frameGeometry().height())));
    EXPECT_TRUE(F2().Label4.Visible());
    // A change made before the window was shown is still published by the next capture.
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    // Clicking the checked item again hides the window, and the pending change is still kept.
    Main().Parameter_window[0].Action()->trigger();
    EXPECT_FALSE(F2().Visible());
    EXPECT_EQ(p.ui.SettingsChanged, 1);
}

TEST_F(TimingMenu, BoardItemNamesTheSecondBoard) {
    for (const auto& [model, name] : {std::pair{49, "Board1"}, std::pair{35, "LA-J816P"}}) {
        // The list is rebuilt on each pass with "?" as its second entry, so a name found there
        // must have been written by the call and not left from the previous model.
        F2().Combo14.Clear();
        F2().Combo14.AddItem("Board0");
        F2().Combo14.AddItem("?");
        p.model.ModelCode = static_cast<std::uint8_t>(model);
        // The wide form is marked as in use before the handler is called directly with its index,
        // 1.
        Main().Parameter_window[1].SetChecked(true);
        Main().Parameter_window1(1);
        EXPECT_EQ(F2().Combo14.List(1), name) << model;
    }
}

} // namespace
