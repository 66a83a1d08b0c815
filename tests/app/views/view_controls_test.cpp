// The view's controls: zoom and centring, the view-lock protocol of the scroll bars, the row
// bars, name boxes, trace check boxes, state-list buttons, labels and closing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/model/state/program_state.h"
#include "app/routines/acquisition/capture_timers.h"
#include "app/routines/views/view_controls.h"
#include "app/routines/views/view_scroll.h"
#include "app/routines/views/view_zoom.h"
#include "app/views/channel_rows.h"
#include "app/views/view_handler.h"
#include "tests/app/views/views_fixture.h"

namespace {

// The end given to the bars in SetUp. It lies well past the cursor positions the tests use, so a
// move is refused or held only where a test sets a shorter end or the screen itself is long.
constexpr std::int32_t kBarMax = 100000;

class ControlsTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        MakeViews(3, 3, 3);
        for (int v = 0; v < 3; ++v) {
            // In this order the bars carry the screen start and the cursors A, B and T.
            for (tk::ScrollBar* bar :
                 {&View(v).HScroll1, &View(v).HScroll3, &View(v).HScroll5, &View(v).HScroll6}) {
                bar->SetMax(kBarMax);
            }
        }
        // The screen width in pixels that the expected numbers rest on: a full screen is 850 times
        // the samples per pixel. A redraw can measure it anew, so tests that apply several zooms
        // near the bar's end set it again.
        p.views.VisW = 850;
        p.views.WinIdx = 0;
        // Cleared last, so that the redraws of the preparation are not counted in a test's own.
        painted.clear();
    }

    // Selects a zoom step and an object of view v without running the lists' handlers.
    void Choose(int v, int step, int object) {
        // With the handlers silent, the zoom is applied once, by the test's own call, and the
        // redraw counts stay exact.
        Quietly([&] {
            View(v).Combo2.SetListIndex(step);
            View(v).Combo1.SetListIndex(object);
        });
    }

    // The program's own record, not a copy. Writing to it does not move the bars, so a test that
    // needs both in step must set both.
    std::array<std::int32_t, 9>& Cursors(int v) {
        return p.cursors.Cursor[static_cast<std::size_t>(v)];
    }

};

// Samples per pixel of every zoom step, written out.
constexpr std::array<double, 15> kSamplesPerPixel{0.02, 0.05, 0.1, 0.2, 0.5, 1,   2,   5,
                                                  10,   20,   50,  100, 200, 500, 1000};

TEST_F(ControlsTest, ZoomStoresEveryStepAndKeepsTheScreenStart) {
    // At the last step a screen is 850 * 1000 = 850000 samples. With the usual end of 100000 the
    // start would be held to 0 instead of staying at 3000.
    View(0).HScroll1.SetMax(1000000);
    for (int step = 0; step < 15; ++step) {
        Cursors(0)[state::kScreenStart] = 3000;
        Choose(0, step, 3);
        views::ApplyTimingZoom();
        const auto s = kSamplesPerPixel[static_cast<std::size_t>(step)];
        EXPECT_EQ(p.views.Zoom[0], step);
        EXPECT_FLOAT_EQ(p.views.PxPerSample[0], static_cast<float>(1 / s)) << step;
        EXPECT_DOUBLE_EQ(views::SamplesPerPixelOf(step), s) << step;
        // A division is 50 pixels, so step 0 gives 1 sample per division and step 14 gives 50000.
        EXPECT_DOUBLE_EQ(p.views.SaPerDiv[0], 50 * s) << step;
        // 850 pixels hold at most 850 000 samples: the start is far from the end and stays.
        EXPECT_EQ(Cursors(0)[state::kScreenStart], 3000) << step;
        EXPECT_EQ(View(0).HScroll1.Value(), 3000) << step;
        EXPECT_EQ(View(0).Label12.Caption(), "3000") << step;
        EXPECT_EQ(p.views.ViewLock, 0) << step;
    }
}

struct CentringCase {
    // 0, 1 and 2 centre on the cursors A, B and T; 3 is the screen itself and -1 means nothing
    // chosen.
    int object; // Combo1 item
    int step;
    std::int32_t start; // the screen start afterwards
};

class CentringTable : public ControlsTest, public ::testing::WithParamInterface<CentringCase> {};

// Cursors A 20000, B 30000, T 40000; the screen starts at 3000.
TEST_P(CentringTable, TheChosenCursorStandsThreeHundredPixelsIn) {
    const CentringCase& c = GetParam();
    Cursors(0)[state::kCursorA] = 20000;
    Cursors(0)[state::kCursorB] = 30000;
    Cursors(0)[state::kCursorT] = 40000;
    Cursors(0)[state::kScreenStart] = 3000;
    Choose(0, c.step, c.object);
    views::ApplyTimingZoom();
    EXPECT_EQ(Cursors(0)[state::kScreenStart], c.start);
    EXPECT_EQ(View(0).HScroll1.Value(), c.start);
    EXPECT_EQ(View(0).Label12.Caption(), std::to_string(c.start));
    EXPECT_EQ(p.views.ViewLock, 0);
    // The write into the screen bar ran under the lock: one redraw of the three views.
    EXPECT_EQ(painted, (std::vector<int>{0, 1, 2}));
}

// The start is the cursor less 300 pixels' worth of samples, not below 0. For A at step 7 that is
// 20000 - 300 * 5 = 18500; at step 11 it is 20000 - 30000, which becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Objects, CentringTable,
    ::testing::Values(CentringCase{0, 0, 19994}, CentringCase{0, 1, 19985},
                      CentringCase{0, 2, 19970}, CentringCase{0, 3, 19940},
                      CentringCase{0, 4, 19850}, CentringCase{0, 5, 19700},
                      CentringCase{0, 6, 19400}, CentringCase{0, 7, 18500},
                      CentringCase{0, 8, 17000}, CentringCase{0, 9, 14000},
                      CentringCase{0, 10, 5000}, CentringCase{0, 11, 0}, CentringCase{0, 14, 0},
                      CentringCase{1, 5, 29700}, CentringCase{1, 10, 15000},
                      CentringCase{2, 5, 39700}, CentringCase{2, 9, 34000},
                      // The screen item, the V1/V2 channel items and no choice keep the start.
                      CentringCase{3, 5, 3000}, CentringCase{5, 5, 3000}, CentringCase{8, 9, 3000},
                      CentringCase{-1, 5, 3000}));

TEST_F(ControlsTest, TheStartIsHeldToTheLastFullScreenBeforeCentring) {
    View(0).HScroll1.SetMax(8000);
    // At step 0 a screen holds 850 * 0.02 = 17 samples, so the last full screen starts at 8000 -
    // 17 = 7983. A start beyond it is pulled back, and a negative one becomes 0.
    const std::array<std::pair<std::int32_t, std::int32_t>, 4> cases{
        {{9000, 7983}, {7984, 7983}, {7983, 7983}, {-40, 0}}};
    for (const auto& [before, after] : cases) {
        // Each case on an 850-pixel screen: the redraw after the last one measured the
        // picture of the test's window.
        p.views.VisW = 850;
        Cursors(0)[state::kScreenStart] = before;
        Choose(0, 0, 3);
        views::ApplyTimingZoom();
        EXPECT_EQ(Cursors(0)[state::kScreenStart], after) << before;
    }
    // Centring near the end may leave less than a screen: the hold is not repeated.
    p.views.VisW = 850;
    // 7999 - 300 = 7699 is kept, although the last full screen at step 5 starts at 8000 - 850 =
    // 7150.
    Cursors(0)[state::kCursorA] = 7999;
    Choose(0, 5, 0);
    views::ApplyTimingZoom();
    EXPECT_EQ(Cursors(0)[state::kScreenStart], 7699);
}

// With no step chosen there is no entry to read from the zoom table. The list is set to its first
// item before the lookup, and the same call then works with that step.
TEST_F(ControlsTest, AnEmptyZoomListIsFixedBeforeTheZoomIsRead) {
    ASSERT_EQ(View(0).Combo2.ListIndex(), -1);
    views::ApplyTimingZoom();
    EXPECT_EQ(View(0).Combo2.ListIndex(), 0);
    EXPECT_EQ(p.views.Zoom[0], 0);
    EXPECT_DOUBLE_EQ(p.views.SaPerDiv[0], 1); // step 0, not the default of no step
    EXPECT_FLOAT_EQ(p.views.PxPerSample[0], 50);
    EXPECT_EQ(painted, (std::vector<int>{0, 1, 2})); // applied once
}

struct AllCursorsCase {
    int tridelay;
    std::int32_t bMax; // HScroll5's end
    std::array<std::int32_t, 3> cursors;
};

TEST_F(ControlsTest, CursorsToScreenPutsThemTwentyTwoHundredAndFourHundredPixelsIn) {
    // At step 5 a pixel is one sample and the screen starts at 100, so A goes to 100 + 20, B to
    // 100 + 200 and T to 100 + 400. A refused cursor does not stop the others: with B's bar ending
    // at 299, B keeps its 5 while A and T still move.
    const AllCursorsCase cases[] = {
        {0, kBarMax, {120, 300, 500}},
        {1, kBarMax, {120, 300, 7}}, // trigger-delay mode: T stays
        {0, 299, {120, 5, 500}},     // beyond B's bar: B stays
    };
    for (const AllCursorsCase& c : cases) {
        // While the flag is set the bars' handlers do not act, so the bars can be put back without
        // storing cursors or carrying T to the other views.
        p.ui.BusyFlag = state::kBusy; // bars and records as a previous move left them
        View(0).HScroll5.SetMax(c.bMax);
        View(0).HScroll3.SetValue(4);
        View(0).HScroll5.SetValue(5);
        View(0).HScroll6.SetValue(7);
        p.ui.BusyFlag = 0;
        // The first four entries are A, B, T and the screen start; A, B and T match the bar values
        // just set.
        Cursors(0) = {4, 5, 7, 100, 10, 242, 0, 0, 0};
        p.acquisition.tridelay = c.tridelay;
        Choose(0, 5, 4);
        views::ApplyTimingZoom();
        EXPECT_EQ(Cursors(0)[state::kCursorA], c.cursors[0]);
        EXPECT_EQ(Cursors(0)[state::kCursorB], c.cursors[1]);
        EXPECT_EQ(Cursors(0)[state::kCursorT], c.cursors[2]);
        EXPECT_EQ(View(0).Label6.Caption(), std::to_string(c.cursors[0]));
        EXPECT_EQ(p.views.ViewLock, 0);
    }
}

// Moving the bar past the last full screen makes its handler write the held value back, which runs
// the same handler again. The lock keeps that inner run from storing or redrawing a second time.
TEST_F(ControlsTest, TheScreenBarHoldsAFullScreenAndWritesBackOnce) {
    struct Case {
        int step;
        std::int32_t max, moved, start;
    };
    const Case cases[] = {
        {0, 8000, 8000, 7983}, // 50 pixels per sample: Max - 17
        {5, 8000, 8000, 7150}, // 1 pixel per sample: Max - 850
        {5, 8000, 1000, 1000},
        {5, 600, 600, 0}, // less than a screen: 0
    };
    for (const Case& c : cases) {
        Choose(1, c.step, 3);
        View(1).HScroll1.SetMax(c.max);
        // Starting from 0 makes the next move a real change, except that its own redraws must then
        // be cleared from the list.
        View(1).HScroll1.SetValue(0);
        painted.clear();
        // Another view is made current, so the handler has to switch to view 1 by itself.
        p.views.WinIdx = 0;
        View(1).HScroll1.SetValue(c.moved);
        EXPECT_EQ(Cursors(1)[state::kScreenStart], c.start) << c.moved;
        EXPECT_EQ(View(1).HScroll1.Value(), c.start);
        EXPECT_EQ(View(1).Label12.Caption(), std::to_string(c.start));
        EXPECT_EQ(p.views.WinIdx, 1);
        EXPECT_EQ(p.views.ViewLock, 0);
        // The write-back ran nested under the lock and redrew nothing more.
        EXPECT_EQ(painted, (std::vector<int>{0, 1, 2})) << c.moved;
    }
}

TEST_F(ControlsTest, ADraggedThumbNeverLeavesTheBarsLocked) {
    Choose(0, 5, 3);
    // Busy: the change does not act, and the lock is released all the same.
    p.ui.BusyFlag = state::kBusy;
    // Called directly while busy, so the way out that does no work is the one tested. A lock left
    // behind here would make the cursor bars ignore later moves, as the table in the next test
    // shows.
    views::HScroll1_Scroll(View(0));
    EXPECT_EQ(p.views.ViewLock, 0);
    p.ui.BusyFlag = 0;
    View(0).HScroll3.SetValue(50);
    EXPECT_EQ(Cursors(0)[state::kCursorA], 50); // the cursor bars still work
}

TEST_F(ControlsTest, CursorBarsFollowTheLock) {
    struct Case {
        std::uint8_t lock;
        bool stored;
        bool redrawn;
    };
    // Idle stores and redraws, the cursor lock redraws without storing, and the drag and screen
    // locks do neither. After a redraw the lock is back at idle.
    const Case cases[] = {
        {views::kLockIdle, true, true},
        {views::kLockCursor, false, true}, // a nested change only redraws
        {views::kLockDrag, false, false},
        {views::kLockScreen, false, false},
    };
    // Counted up before each move, giving 11 to 18, so a bar is never set to the value it already
    // has and no move equals the 1 put in the record.
    int moved = 10;
    for (const Case& c : cases) {
        for (tk::ScrollBar* bar : {&View(0).HScroll3, &View(0).HScroll6}) {
            const bool trigger = bar == &View(0).HScroll6;
            const int item = trigger ? state::kCursorT : state::kCursorA;
            Cursors(0)[static_cast<std::size_t>(item)] = 1;
            p.ui.SettingsChanged = 0;
            painted.clear();
            // Set by hand to stand for a handler that is already running when the bar changes.
            p.views.ViewLock = c.lock;
            bar->SetValue(++moved);
            EXPECT_EQ(Cursors(0)[static_cast<std::size_t>(item)], c.stored ? moved : 1)
                << int(c.lock);
            EXPECT_EQ(painted.size(), c.redrawn ? 3U : 0U) << int(c.lock);
            // The trigger bar is a setting the capture must see, even when ignored.
            EXPECT_EQ(p.ui.SettingsChanged, trigger ? 1 : 0) << int(c.lock);
            if (c.redrawn) {
                EXPECT_EQ(p.views.ViewLock, 0);
            }
            // The locks that ignore the move are not released by the bar's handler here, so the
            // next case must not inherit them.
            p.views.ViewLock = 0;
        }
    }
}

// The trigger cursor is common to the open views, so the handler also writes the bars of views 1
// and 2. Those writes must not each start a redraw: three bars move, but the views are painted
// once.
TEST_F(ControlsTest, TheTriggerCursorGoesToEveryOpenViewOnce) {
    View(0).HScroll6.SetValue(777);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(Cursors(v)[state::kCursorT], 777) << v;
        EXPECT_EQ(View(v).HScroll6.Value(), 777) << v;
        EXPECT_EQ(View(v).Label8.Caption(), "777") << v;
    }
    EXPECT_EQ(painted, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(p.views.ViewLock, 0);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

TEST_F(ControlsTest, TriggerDelayReadout) {
    struct Case {
        std::int32_t scale, base, max, value;
        const char* text;
    };
    // The text is minus the sum of what is left to the bar's end, half the scale and the base: 100
    // + 256 + 28 gives -384. The half is not cut to a whole number, so 511 gives 255.5 and the
    // text -283.5.
    const Case cases[] = {
        {512, 28, 1000, 900, "-384"},
        {1024, 60, 5000, 4000, "-1572"},
        {511, 28, 1000, 1000, "-283.5"},
    };
    for (const Case& c : cases) {
        p.acquisition.DelayScale = c.scale;
        p.acquisition.DelayBase = c.base;
        View(0).HScroll7.SetMin(0);
        View(0).HScroll7.SetMax(c.max);
        // Moves the bar off the wanted value first, so that the next line is a change and the text
        // is computed with the new scale and base.
        View(0).HScroll7.SetValue(c.value == 0 ? 1 : 0);
        View(0).HScroll7.SetValue(c.value);
        EXPECT_EQ(View(0).Label8.Caption(), c.text);
        EXPECT_EQ(Cursors(0)[state::kTrigDelay], c.value);
    }
}

TEST_F(ControlsTest, CursorToWindowLabels) {
    struct Case {
        void (*click)(views::form1&);
        int step;
        int tridelay;
        int item;
        std::int32_t expected;
    };
    // The labels bring A, B and T to 20, 200 and 400 pixels from the screen start. At step 13 A
    // lands 20 * 500 = 10000 samples in, and at step 0 B lands 200 * 0.02 = 4 in.
    const Case cases[] = {
        {views::Label1_Click, 14, 0, state::kCursorA, 1000 + 20000},
        {views::Label1_Click, 13, 0, state::kCursorA, 1000 + 10000},
        {views::Label1_Click, 0, 0, state::kCursorA, 1000}, // 0.4 samples round to 0
        {views::Label2_Click, 0, 0, state::kCursorB, 1000 + 4},
        {views::Label3_Click, 5, 0, state::kCursorT, 1000 + 400},
        {views::Label3_Click, 5, 1, state::kCursorT, 3}, // trigger-delay mode: refused
    };
    for (const Case& c : cases) {
        // Cursors and bars both begin at 3, so a refused move can be told by the 3 that remains.
        Cursors(0) = {3, 3, 3, 1000, 10, 242, 0, 0, 0};
        for (tk::ScrollBar* bar : {&View(0).HScroll3, &View(0).HScroll5, &View(0).HScroll6}) {
            bar->SetValue(3);
        }
        p.acquisition.tridelay = c.tridelay;
        Choose(0, c.step, 3);
        c.click(View(0));
        EXPECT_EQ(Cursors(0)[static_cast<std::size_t>(c.item)], c.expected) << c.step;
    }
    // Beyond the bar's end the cursor stays.
    View(0).HScroll3.SetMax(20000);
    Cursors(0)[state::kCursorA] = 3;
    Choose(0, 14, 3);
    views::Label1_Click(View(0));
    EXPECT_EQ(Cursors(0)[state::kCursorA], 3);
}

// The label chooses item 1, cursor B, and the usual centring follows: 2000 - 300 = 1700. View 1
// becomes current on the way, though SetUp left view 0 current.
TEST_F(ControlsTest, WindowToCursorChoosesTheObjectAndCentres) {
    Cursors(1) = {1000, 2000, 3000, 0, 10, 242, 0, 0, 0};
    Choose(1, 5, 3);
    views::Label7_Click(View(1));
    EXPECT_EQ(View(1).Combo1.ListIndex(), 1);
    EXPECT_EQ(p.views.object[1], 1);
    EXPECT_EQ(p.views.WinIdx, 1);
    EXPECT_EQ(Cursors(1)[state::kScreenStart], 1700);
    EXPECT_EQ(p.views.ViewLock, 0);
}

TEST_F(ControlsTest, RowBarOfAViewThatIsNotCurrent) {
    p.views.RowCount = 20;
    p.views.WinIdx = 0;
    View(2).VScroll4.SetMax(37);
    p.ui.BusyFlag = state::kBusy;
    // Set while busy, so the record does not yet know the 6. The move of the first-row bar below
    // must then take the rows shown from view 2's own bar, not from the view that was current.
    View(2).VScroll4.SetValue(6);
    p.ui.BusyFlag = 0;
    Cursors(0)[state::kFirstRowShown] = 0;
    View(2).VScroll1.SetValue(4);
    EXPECT_EQ(p.views.WinIdx, 2);
    EXPECT_EQ(Cursors(2)[state::kFirstRowShown], 4);
    EXPECT_EQ(Cursors(2)[state::kRowsShown], 6);
    EXPECT_EQ(Cursors(0)[state::kFirstRowShown], 0);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

TEST_F(ControlsTest, RowBarsKeepTheRowsShownInsideTheTrackList) {
    struct Case {
        bool stateView;
        int first, shown; // before
        tk::ScrollBar views::form1::*moved;
        int to;
        int firstAfter, shownAfter;
    };
    // There are ten tracks. Showing 5 from track 8 would run past the end, so the first row drops
    // to 10 - 5 = 5; with 12 it would be negative and becomes 0. In the state view a move to track
    // 8 cuts the rows shown to 10 - 8 = 2 instead.
    const Case cases[] = {
        {false, 8, 1, &views::form1::VScroll4, 5, 5, 5},   // first row pulled back
        {false, 8, 1, &views::form1::VScroll4, 12, 0, 12}, // more rows than tracks: 0
        {true, 0, 5, &views::form1::VScroll1, 8, 8, 2},    // state view: rows shown cut
        {false, 0, 5, &views::form1::VScroll1, 8, 8, 5},   // elsewhere they stay
    };
    for (const Case& c : cases) {
        p.views.RowCount = 10;
        Main().munsTATEview.SetChecked(c.stateView);
        // Lets both bars take their starting values without one handler correcting the other
        // before the tested move.
        p.ui.BusyFlag = state::kBusy;
        View(0).VScroll1.SetValue(c.first);
        View(0).VScroll4.SetValue(c.shown);
        p.ui.BusyFlag = 0;
        (View(0).*c.moved).SetValue(c.to);
        EXPECT_EQ(View(0).VScroll1.Value(), c.firstAfter) << c.to;
        EXPECT_EQ(View(0).VScroll4.Value(), c.shownAfter) << c.to;
        EXPECT_EQ(Cursors(0)[state::kFirstRowShown], c.firstAfter);
        EXPECT_EQ(Cursors(0)[state::kRowsShown], c.shownAfter);
        EXPECT_EQ(p.ui.BusyFlag, 0);
    }
}

TEST_F(ControlsTest, VbarsStoreTheRowAndRestartTheirTimer) {
    // Stopped first, so that finding it running proves the bars started it; it is stopped again
    // below so that it does not run on after the test.
    acquisition::Timer2().SetEnabled(false);
    View(1).VScroll2.SetValue(40);
    View(1).VScroll3.SetValue(200);
    EXPECT_EQ(Cursors(1)[state::kBarV1], 40);
    EXPECT_EQ(Cursors(1)[state::kBarV2], 200);
    EXPECT_EQ(p.views.VbarMarkerOn, 1);
    EXPECT_TRUE(acquisition::Timer2().Enabled()); // hides the bars' marker 10 s later
    EXPECT_EQ(acquisition::Timer2().Interval(), 10000);
    acquisition::Timer2().SetEnabled(false);
    // Two bar moves, each painting the three views.
    EXPECT_EQ(painted.size(), 6U);
}

TEST_F(ControlsTest, TraceCheckBoxes) {
    View(1).Check1[2].SetValue(0);
    EXPECT_EQ(p.views.CHA[1][2], 0);
    EXPECT_EQ(p.views.WinIdx, 1);
    EXPECT_EQ(painted, (std::vector<int>{0, 1, 2}));
    p.ui.BusyFlag = state::kBusy;
    // The box changes but the stored value stays 0, because a change made while busy is not taken
    // over.
    View(1).Check1[2].SetValue(1);
    EXPECT_EQ(p.views.CHA[1][2], 0);
    p.ui.BusyFlag = 0;
    painted.clear();
    View(0).Check2[1].SetValue(1);
    EXPECT_EQ(painted, (std::vector<int>{0, 1, 2}));
}

TEST_F(ControlsTest, StateListButtonsGoToTheCursors) {
    View(0).ScrollBar1.SetMax(1000);
    Cursors(0)[state::kCursorA] = 700;
    // A cursor past the list's end leaves the position where the last button put it, here A's 700,
    // rather than moving it to the end.
    Cursors(0)[state::kCursorB] = 5000; // beyond the list: refused
    Cursors(0)[state::kCursorT] = 20;
    View(0).Command3.Click();
    EXPECT_EQ(View(0).ScrollBar1.Value(), 700);
    View(0).Command2.Click();
    EXPECT_EQ(View(0).ScrollBar1.Value(), 700);
    View(0).Command1.Click();
    EXPECT_EQ(View(0).ScrollBar1.Value(), 20);
}

TEST_F(ControlsTest, AnalogNamesGoToTheParameterCaptionsOfTheCurrentView) {
    // Pair 2 takes its captions from boxes 4 and 5, that is 2 * 2 and the one after it. The edit
    // of box 2 in view 2 belongs to neither this pair nor the current view, so the captions keep
    // X3 and X4.
    p.channels.ChPair = 2;
    p.views.WinIdx = 0;
    View(0).Text17[4].SetText("X3");
    View(0).Text17[5].SetText("X4");
    View(2).Text17[2].SetText("Q");
    EXPECT_EQ(F2().Label3[0].Caption(), "X3");
    EXPECT_EQ(F2().Label3[1].Caption(), "X4");
}

// Closing the current view makes view 0 current even when view 0 is itself closed, so its name
// boxes must still reach the captions. With pair 1 these are boxes 2 and 3.
TEST_F(ControlsTest, AClosedCurrentViewStillNamesTheParameterCaptions) {
    // View 0 closed, then view 2 closed by its close box: view 0 is current again.
    Open(0, false);
    p.views.WinIdx = 2;
    View(2).Unload();
    ASSERT_EQ(p.views.WinIdx, 0);
    p.channels.ChPair = 1;
    View(0).Text17[2].SetText("Clock");
    View(0).Text17[3].SetText("Data");
    EXPECT_EQ(F2().Label3[0].Caption(), "Clock");
    EXPECT_EQ(F2().Label3[1].Caption(), "Data");
}

TEST_F(ControlsTest, ClosingAViewUnticksItsItemAndMakesViewZeroCurrent) {
    p.views.TimingMenuState[2] = "True"; // as the Timing menu left it when the view opened
    // View 1 is not closed; its entry shows that closing view 2 changes its own entry alone.
    p.views.TimingMenuState[1] = "True";
    p.views.WinIdx = 2;
    View(2).Unload();
    EXPECT_FALSE(Main().munTiming[2].Checked());
    EXPECT_EQ(p.views.WinIdx, 0);
    // The state the settings file saves follows the item, so the view stays closed next time.
    EXPECT_EQ(p.views.TimingMenuState[2], "False");
    EXPECT_EQ(p.views.TimingMenuState[1], "True");
}

// The window is shown first so that hiding it can be seen, and the bar goes to 60 while the record
// holds 5, so a store into some view's cursor A would not pass unnoticed for view 1.
TEST_F(ControlsTest, AWindowWithoutAViewNumberHidesAndChangesNothing) {
    View(1).Show();
    View(1).SetTag("");
    Cursors(1)[state::kCursorA] = 5;
    View(1).HScroll3.SetValue(60);
    EXPECT_FALSE(View(1).Visible());
    EXPECT_EQ(Cursors(1)[state::kCursorA], 5);
    EXPECT_TRUE(painted.empty());
}

TEST_F(ControlsTest, TheTraceAreaReachesTheRightEdge) {
    View(0).Picture1.SetLeft(100);
    // Called directly, so the width follows from the left edge just set without a real change of
    // the window's size.
    View(0).Form_Resize();
    EXPECT_DOUBLE_EQ(View(0).Picture1.Width(), View(0).ScaleWidth() - 100);
}

// Tracks 0..9 of a view: channels 30..39, all enabled, track 6 hidden, track 8 a disabled
// channel.
class NameBoxTable : public ViewsTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        MakeViews(2, 1, 2, GetParam());
        p.model.AnalogCount = 4;
        p.views.RowCount = 9;
        for (int v = 0; v < 2; ++v) {
            for (int t = 0; t < 10; ++t) {
                const auto vi = static_cast<std::size_t>(v);
                const auto ti = static_cast<std::size_t>(t);
                p.views.RowCode[vi][ti] = static_cast<std::uint8_t>(30 + t);
                p.views.Ch_D[vi][ti] = "D" + std::to_string(t);
                // Channel codes start at 30 here, so track 8 with code 38 is switched off by entry
                // 8. This applies to both views, while the hidden track 6 below belongs to view 0
                // alone.
                p.laGroups.ChanEnable[ti] = t == 8 ? 0 : 1;
            }
            View(v).VScroll4.SetMax(37);
        }
        p.views.RowHidden[0][6] = 1;
        p.ui.BusyFlag = state::kBusy;
        View(0).VScroll4.SetValue(9);
        View(1).VScroll4.SetValue(9);
        p.ui.BusyFlag = 0;
        // Moved after the busy flag is cleared, because the handler has to run to lay out the rows
        // and fill the name boxes. View 1 stays at its first track.
        View(0).VScroll1.SetValue(5); // view 0 shows tracks 5, 7, 9
    }
};

// Boxes are numbered by their place on the screen, not by track. From track 5, with 6 hidden and 8
// disabled, box 1 is track 7 and box 2 is track 9. Comparing the whole name table also catches a
// write to a wrong track or to the other view.
TEST_P(NameBoxTable, AnEditLandsOnTheTrackItShows) {
    ASSERT_EQ(View(0).Text1[0].Text(), "D5");
    ASSERT_EQ(View(0).Text1[1].Text(), "D7");
    struct Case {
        int box;
        int track;
    };
    for (const Case c : {Case{0, 5}, Case{1, 7}, Case{2, 9}}) {
        const auto before = p.views.Ch_D;
        View(0).Text1[c.box].SetText("edit" + std::to_string(c.box));
        auto expected = before;
        expected[0][static_cast<std::size_t>(c.track)] = "edit" + std::to_string(c.box);
        EXPECT_EQ(p.views.Ch_D, expected) << c.box;
    }
    // An edit in view 1 leaves view 0's names as they are.
    const auto before = p.views.Ch_D;
    // View 1 starts at track 0 and hides nothing before track 3, so here box and track have the
    // same number.
    View(1).Text1[3].SetText("three");
    auto expected = before;
    expected[1][3] = "three";
    EXPECT_EQ(p.views.Ch_D, expected);
}

// Filling a box changes its text just as typing does, so the layout must keep the edit handler
// from storing during the fill. The name is changed in the table alone, and the layout has to
// carry it to the box and leave the table as it is.
TEST_P(NameBoxTable, TheLayoutFillingTheBoxesCopiesNothingBack) {
    const auto before = p.views.Ch_D;
    p.views.Ch_D[0][7] = "renamed";
    views::LayoutChannelRows();
    EXPECT_EQ(View(0).Text1[1].Text(), "renamed");
    EXPECT_EQ(p.views.Ch_D[0][5], before[0][5]);
    EXPECT_EQ(p.views.Ch_D[0][7], "renamed");
}

// Runs the tests with the views made both ways; the suffix in the test's name tells which one
// failed.
INSTANTIATE_TEST_SUITE_P(BothVariants, NameBoxTable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Child" : "Free"; });

} // namespace
