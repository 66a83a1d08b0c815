// The central redraw and the routing of data dataSlots and trigger cursors to the open views.

#include <array>
#include <cstdint>
#include <vector>

#include "app/routines/views/central_redraw.h"
#include "tests/app/views/views_fixture.h"

namespace {

using views::form1;

// The current view before the call, 2, is closed, so when the index is checked afterwards it
// cannot be mistaken for the last view painted, 3. The busy flag goes in raised and is expected to
// come out as 0: the redraw clears it and does not put the earlier value back.
TEST_F(ViewsTest, RedrawPaintsEachOpenViewAsTheCurrentOneAndRestoresIt) {
    MakeViews(4, 3, 0);
    Open(1, true);
    Open(3, true);
    p.views.WinIdx = 2;
    p.ui.BusyFlag = state::kBusy;
    std::vector<int> busyWhilePainting;
    std::vector<int> currentWhilePainting;
    for (int v = 0; v < 4; ++v) {
        // The index v is captured by value because the handler runs after the loop has moved on;
        // the vectors are captured by reference so that what it records can be read after the
        // redraw.
        View(v).Painted = [&, v] {
            painted.push_back(v);
            currentWhilePainting.push_back(p.views.WinIdx);
            busyWhilePainting.push_back(p.ui.BusyFlag);
        };
    }
    views::RefreshAllViews();
    EXPECT_EQ(painted, (std::vector<int>{1, 3}));
    EXPECT_EQ(currentWhilePainting, (std::vector<int>{1, 3}));
    EXPECT_EQ(busyWhilePainting, (std::vector<int>{33, 33}));
    EXPECT_EQ(p.views.WinIdx, 2);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

TEST_F(ViewsTest, RedrawWithNoViewOpenStillRedrawsAnOpenXyPlot) {
    MakeViews(4, 3, 0);
    Main().mnuXYplot.SetChecked(true);
    // View 3 is closed, so an unchanged index shows that the redraw leaves the current view alone
    // when there is no view to paint.
    p.views.WinIdx = 3;
    views::RefreshAllViews();
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(p.views.WinIdx, 3);
}

// Views in use beyond the windows that exist, and a WinLast out of range, touch no window.
TEST_F(ViewsTest, RedrawVisitsOnlyViewsThatHaveAWindow) {
    // Two windows stand against a WinLast of 3, so a loop bounded by WinLast alone would reach for
    // windows 2 and 3.
    MakeViews(2, 3, 4);
    views::RefreshAllViews();
    EXPECT_EQ(painted, (std::vector<int>{0, 1}));
    painted.clear();
    p.views.WinLast = 40;
    views::RefreshAllViews();
    EXPECT_EQ(painted, (std::vector<int>{0, 1}));
}

struct RotationCase {
    const char* name;
    int winLast;
    std::vector<int> open;
    std::int32_t autoSlot;
    std::vector<int> dataSlots; // DataSlot of views 0..winLast after; -9 = left as it was
};

// The first open view gets autoSlot + 1, each later open view the slot after that, and slot
// winLast is followed by 0: from slot 1 with winLast 3 the views get 2, 3, 0, 1. A closed view
// uses up no slot: with views 0 and 2 open and the counter at 0, they get 1 and 2. The wrap
// depends on winLast, not on how many views are open.
const RotationCase kRotations[] = {
    {"four views from slot 1", 3, {0, 1, 2, 3}, 1, {2, 3, 0, 1}},
    {"counter at the last slot", 3, {0, 1, 2, 3}, 3, {0, 1, 2, 3}},
    {"counter beyond the last slot", 3, {0, 1, 2, 3}, 7, {0, 1, 2, 3}},
    {"views 0 and 2 open", 3, {0, 2}, 0, {1, -9, 2, -9}},
    {"two views", 1, {0, 1}, 0, {1, 0}},
    {"ten views from slot 5", 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, {6, 7, 8, 9, 0, 1, 2, 3, 4, 5}},
};

TEST_F(ViewsTest, AutoRoutingGivesTheOpenViewsTheNextSlotsInTurn) {
    for (const RotationCase& c : kRotations) {
        SCOPED_TRACE(c.name);
        std::array<bool, state::kMaxViews> open{};
        for (int v : c.open) {
            open[static_cast<std::size_t>(v)] = true;
        }
        std::array<std::int32_t, 20> dataSlots;
        // No slot has the number -9, so a write to a closed view shows up as a difference.
        dataSlots.fill(-9);
        views::RotateDataSlots(open, c.winLast, c.autoSlot, dataSlots);
        for (int v = 0; v <= c.winLast; ++v) {
            EXPECT_EQ(dataSlots[static_cast<std::size_t>(v)],
                      c.dataSlots[static_cast<std::size_t>(v)])
                << v;
        }
    }
}

// The rotation hands out slots under auto routing only, and never moves the counter itself:
// the capture loop advances it (the loop's tests follow the slots over a run of captures).
TEST_F(ViewsTest, RotationActsUnderAutoRoutingAndLeavesTheCounter) {
    MakeViews(4, 3, 4);
    auto& dataSlots = p.data.DataSlot;
    for (int v = 0; v < 4; ++v) {
        // Each view starts on its own slot. The rotation from slot 2 gives a different slot to
        // each of the four, so even a partial rotation would show in the first check.
        dataSlots[static_cast<std::size_t>(v)] = v;
    }
    p.data.AutoSlot = 2;
    views::NextAutoDataSlot(); // no routing item checked
    SetPointRouting(true);
    views::NextAutoDataSlot();
    EXPECT_EQ((std::array<std::int32_t, 4>{dataSlots[0], dataSlots[1], dataSlots[2], dataSlots[3]}),
              (std::array<std::int32_t, 4>{0, 1, 2, 3}));
    SetPointRouting(false);
    SetAutoRouting(true);
    views::NextAutoDataSlot();
    EXPECT_EQ((std::array<std::int32_t, 4>{dataSlots[0], dataSlots[1], dataSlots[2], dataSlots[3]}),
              (std::array<std::int32_t, 4>{3, 0, 1, 2}));
    EXPECT_EQ(p.data.AutoSlot, 2);
}

// Each view gets values of its own, 100 + v and 1000 + v, so a copied value tells which view it
// came from: with view 1 current that is 101, 1001 or "T1". The Change handler writes -1 into the
// record unless the busy flag is raised, so a sync that moved the bars without raising the flag
// would spoil the cursors the tests check.
class SyncTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        MakeViews(4, 3, 3); // views 0..2 open, 3 closed
        for (int v = 0; v < 4; ++v) {
            p.cursors.Cursor[static_cast<std::size_t>(v)][state::kCursorT] = 100 + v;
            p.cursors.Cursor[static_cast<std::size_t>(v)][state::kTrigDelay] = 1000 + v;
            Quietly([&] {
                View(v).HScroll6.SetValue(100 + v);
                View(v).HScroll7.SetValue(1000 + v);
            });
            View(v).Label8.SetCaption("T" + std::to_string(v));
            // A handler that acted would copy its bar into its view's record.
            View(v).HScroll6.Change = [this, v] {
                if (p.ui.BusyFlag != state::kBusy) {
                    p.cursors.Cursor[static_cast<std::size_t>(v)][state::kCursorT] = -1;
                }
            };
        }
        p.views.WinIdx = 1;
    }
    std::int32_t Cursor(int v, int k) { return p.cursors.Cursor[static_cast<std::size_t>(v)][k]; }
};

TEST_F(SyncTest, CopiesTheCurrentViewsTriggerCursorToEveryOpenView) {
    views::SyncTriggerCursorToViews();
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Cursor(v, state::kCursorT), 101);
        EXPECT_EQ(View(v).HScroll6.Value(), 101);
        EXPECT_EQ(View(v).Label8.Caption(), "T1");
        EXPECT_EQ(Cursor(v, state::kTrigDelay), 1000 + v);
    }
    EXPECT_EQ(Cursor(3, state::kCursorT), 103); // closed
    EXPECT_EQ(View(3).Label8.Caption(), "T3");
    EXPECT_EQ(p.ui.BusyFlag, 0);
    EXPECT_EQ(p.views.WinIdx, 1);
}

// The caption of Label8 is copied in this mode too, while the trigger cursor and its bar keep each
// view's own value.
TEST_F(SyncTest, InTriggerDelayModeCopiesOnlyTheDelay) {
    p.acquisition.tridelay = 1;
    views::SyncTriggerCursorToViews();
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Cursor(v, state::kTrigDelay), 1001);
        EXPECT_EQ(View(v).HScroll7.Value(), 1001);
        EXPECT_EQ(Cursor(v, state::kCursorT), 100 + v);
        EXPECT_EQ(View(v).HScroll6.Value(), 100 + v);
        EXPECT_EQ(View(v).Label8.Caption(), "T1");
    }
}

TEST_F(SyncTest, WithPointRoutingChangesNothing) {
    SetPointRouting(true);
    views::SyncTriggerCursorToViews();
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(Cursor(v, state::kCursorT), 100 + v);
        EXPECT_EQ(View(v).HScroll6.Value(), 100 + v);
        EXPECT_EQ(View(v).Label8.Caption(), "T" + std::to_string(v));
    }
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

// The windows are 0 to 3, so none of these indexes can supply a cursor. No reset is needed between
// the rounds, since each one is expected to leave the records as SetUp made them.
TEST_F(SyncTest, ACurrentViewWithoutAWindowCopiesNothing) {
    for (const int current : {-1, 7, 25}) {
        p.views.WinIdx = current;
        views::SyncTriggerCursorToViews();
        EXPECT_EQ(Cursor(0, state::kCursorT), 100);
        EXPECT_EQ(View(2).Label8.Caption(), "T2");
    }
}

} // namespace
