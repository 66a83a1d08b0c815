// Scripted mouse sequences on offscreen views through the real widgets: drags of the cursors,
// the screen, the bars, the trigger level and the channel positions in the trace area, the
// drag throttle, the right press, and a drag whose moves arrive while capture passes redraw.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "app/acquisition/trigger_levels.h"
#include "app/setup/trigger_level.h"
#include "app/views/cursor_readouts.h"
#include "app/views/mouse_hits.h"
#include "tests/app/screenshot.h"
#include "tests/app/views/mouse_fixture.h"

namespace QTestPrivate {
extern Q_TESTLIB_EXPORT Qt::MouseButtons qtestMouseButtons;
}

namespace {

constexpr int kFree = 20;     // a row of the trace area with no bar, level or position near
constexpr int kEmptyX = 700;  // a column with no cursor near (A 100, B 400, T 600)
constexpr int kColumnA = 100; // 2 x (150 - 100)
constexpr int kColumnB = 400;

class TraceMouse : public MouseTest {
  protected:
    void TearDown() override {
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        MouseTest::TearDown();
    }
};

struct CursorStep {
    double x;
    std::int32_t cursor;
};

TEST_F(TraceMouse, CursorADraggedAcrossTheScreenAndPastBothEnds) {
    Open(1);
    Press(Trace(), kColumnA + 3, kFree);
    ASSERT_EQ(p.views.GrabObject[0], views::kGrabCursorA);
    const CursorStep steps[] = {
        {301, 250},       // sample 100 + 150.5, halves to even
        {-40, kStart},    // left of the trace area: the screen start
        {20000, kBarMax}, // beyond the bar's maximum: held there
        {501, 350},       // back on screen: 100 + 250.5
    };
    int previousColumn = kColumnA;
    for (const CursorStep& s : steps) {
        MoveTo(Trace(), s.x, kFree);
        EXPECT_EQ(Cursor(state::kCursorA), s.cursor) << s.x;
        EXPECT_EQ(View(0).HScroll3.Value(), s.cursor);
        EXPECT_EQ(View(0).Label6.Caption(), std::to_string(s.cursor));
        EXPECT_EQ(View(0).Label17.Caption(),
                  views::CursorDeltaText(s.cursor, Cursor(state::kCursorB), {}));
        // The cursor left its old column and, on screen, stands at its new one.
        EXPECT_FALSE(ColumnShows(previousColumn, kCursorA)) << s.x;
        const int column = static_cast<int>(kPx * (s.cursor - kStart));
        if (s.cursor <= kStart + 400) {
            EXPECT_TRUE(ColumnShows(column, kCursorA)) << s.x;
        }
        previousColumn = column;
        EXPECT_EQ(p.views.DragBusy, 0);
        EXPECT_EQ(p.views.ViewLock, 0);
    }
    Release(Trace(), 501, kFree);
    EXPECT_EQ(repainted, std::vector<int>{0});
    EXPECT_TRUE(ColumnShows(500, kCursorA));
}

TEST_F(TraceMouse, AnObjectDragRepaintsTheFirstViewOnEveryTwentyFirstMoveAndAllAtTheRelease) {
    Open(3);
    Press(Trace(1), kColumnB, kFree);
    ASSERT_EQ(p.views.GrabObject[0], views::kGrabCursorB);
    for (int move = 1; move <= 20; ++move) {
        MoveTo(Trace(1), kColumnB + move, kFree);
    }
    EXPECT_TRUE(repainted.empty());
    EXPECT_EQ(p.views.DragMoves, 20);
    MoveTo(Trace(1), kColumnB + 21, kFree);
    EXPECT_EQ(repainted, std::vector<int>{0});
    Release(Trace(1), kColumnB + 21, kFree);
    EXPECT_EQ(repainted, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(p.views.DragMoves, 0);
    EXPECT_EQ(p.views.WinIdx, 1);
}

struct ScreenCase {
    const char* what;
    std::int32_t recLen, start;
    double fromX, toX;
    std::int32_t expected;
};

const ScreenCase kScreenCases[] = {
    {"10 px right at 2 px per sample", MouseTest::kRecLen, 100, 700, 710, 105},
    {"5 px: 2.5 samples round to even", MouseTest::kRecLen, 100, 700, 705, 102},
    {"before the beginning", MouseTest::kRecLen, 100, 700, 400, 0},
    // The bars' maximum less 850 pixels' worth of samples: 8159 - 425.
    {"past the end", MouseTest::kRecLen, 7600, 700, 1000, 7734},
    {"a record shorter than 850 pixels' worth", 400, 100, 700, 800, 0},
};

TEST_F(TraceMouse, ScreenDragMovesTheStartByTheMousesTravelWithinTheRecord) {
    Open(2);
    for (const ScreenCase& c : kScreenCases) {
        p.acquisition.RecLen = c.recLen;
        views::ArrangeTimingViews(0);
        Cursor(state::kScreenStart) = c.start;
        repainted.clear();
        Press(Trace(), c.fromX, kFree);
        ASSERT_EQ(p.views.GrabObject[0], views::kGrabScreen) << c.what;
        EXPECT_EQ(p.views.MouseDownX, c.fromX);
        MoveTo(Trace(), c.toX, kFree);
        EXPECT_EQ(Cursor(state::kScreenStart), c.expected) << c.what;
        EXPECT_EQ(View(0).HScroll1.Value(), c.expected) << c.what;
        EXPECT_EQ(View(0).Label12.Caption(), std::to_string(c.expected)) << c.what;
        EXPECT_EQ(p.views.MouseDownX, c.toX);
        EXPECT_EQ(repainted, (std::vector<int>{0, 1})) << "every step repaints: " << c.what;
        Release(Trace(), c.toX, kFree);
        EXPECT_EQ(p.views.MouseDownX, 0);
    }
}

TEST_F(TraceMouse, AMoveWithTheRightButtonOrWithBothChangesNothing) {
    Open(1);
    Press(Trace(), kColumnA, kFree);
    Release(Trace(), kColumnA, kFree);
    const auto before = p.cursors.Cursor;
    Press(Trace(), kColumnA, kFree, Qt::RightButton);
    MoveTo(Trace(), kColumnA + 60, kFree);
    Release(Trace(), kColumnA + 60, kFree, Qt::RightButton);
    Press(Trace(), kColumnA, kFree);
    Press(Trace(), kColumnA, kFree, Qt::RightButton);
    MoveTo(Trace(), kColumnA + 80, kFree);
    EXPECT_EQ(p.cursors.Cursor, before);
    EXPECT_EQ(p.views.DragMoves, 0);
    Release(Trace(), kColumnA + 80, kFree, Qt::RightButton);
    Release(Trace(), kColumnA + 80, kFree);
}

TEST_F(TraceMouse, RightPressShowsTheWideParametersWindowAndKeepsTheGrab) {
    Open(2);
    p.views.GrabObject[0] = views::kGrabV2;
    for (const int shownTall : {0, 1, 1}) {
        Main().Parameter_window[0].SetChecked(shownTall == 1);
        Main().Parameter_window[1].SetChecked(false);
        Press(Trace(), 300, kFree, Qt::RightButton);
        EXPECT_TRUE(F2().Visible());
        EXPECT_TRUE(Main().Parameter_window[1].Checked());
        EXPECT_FALSE(Main().Parameter_window[0].Checked());
        EXPECT_EQ(p.views.GrabObject[0], views::kGrabV2);
        repainted.clear();
        Release(Trace(), 300, kFree, Qt::RightButton);
        EXPECT_EQ(repainted, (std::vector<int>{0, 1}));
    }
}

TEST_F(TraceMouse, AWindowThatIsNoViewHidesItselfAndChangesNothing) {
    Open(1);
    View(0).SetTag("");
    p.views.WinIdx = 5;
    const auto before = p.cursors.Cursor;
    Press(Trace(), kColumnA, kFree);
    EXPECT_FALSE(View(0).Visible());
    View(0).Show();
    MoveTo(Trace(), kColumnA + 50, kFree);
    EXPECT_FALSE(View(0).Visible());
    EXPECT_EQ(p.cursors.Cursor, before);
    EXPECT_EQ(p.views.WinIdx, 5);
    Release(Trace(), kColumnA + 50, kFree);
}

TEST_F(TraceMouse, AV1BarDraggedAboveRowThreeStaysAtRowThree) {
    Open(1);
    p.views.VbarMarkerOn = 1;
    views::RefreshAllViews();
    const tk::OleColor colour = View(0).Label4.ForeColor();
    const auto rowShows = [&](int y) {
        for (int x = 0; x < 800; ++x) {
            if (View(0).Picture1.Point(x, y) == colour) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(rowShows(10));
    Press(Trace(), kEmptyX, 12);
    ASSERT_EQ(p.views.GrabObject[0], views::kGrabV1);
    MoveTo(Trace(), kEmptyX, -20);
    EXPECT_EQ(View(0).VScroll2.Value(), 3);
    EXPECT_FALSE(rowShows(10));
    EXPECT_TRUE(rowShows(3));
    Release(Trace(), kEmptyX, -20);
}

struct LevelCase {
    double y;
    std::int32_t levelPos;
};

TEST_F(TraceMouse, TriggerLevelDragSetsTheLevelBarsForTheRowUnderTheMouse) {
    Open(1);
    Press(Trace(), kEmptyX, kLevelRow + 2);
    ASSERT_EQ(p.views.GrabObject[0], views::kGrabLevel);
    // A1, the trigger channel, stands at row 128.
    const LevelCase cases[] = {{100, 222}, {0, 125}, {300, 375}, {180, 302}};
    for (const LevelCase& c : cases) {
        MoveTo(Trace(), kEmptyX, c.y);
        EXPECT_EQ(F2().VScroll6.Value(), c.levelPos) << c.y;
        EXPECT_EQ(p.trigger.LevelPos, c.levelPos) << c.y;
        EXPECT_EQ(Main().VScroll5.Value(), c.levelPos) << c.y;
        EXPECT_EQ(p.trigger.TrigMarkerOn, 1);
    }
    Release(Trace(), kEmptyX, 180);
}

TEST_F(TraceMouse, WithALogicTriggerThereIsNoLevelToTakeHoldOf) {
    Open(1);
    p.trigger.TrigCh = state::kTrigChLogic;
    Press(Trace(), kEmptyX, kLevelRow);
    EXPECT_EQ(p.views.GrabObject[0], views::kGrabScreen);
    Release(Trace(), kEmptyX, kLevelRow);
}

TEST_F(TraceMouse, AtASequencerLevelWithoutAWordThereIsNoLevelToTakeHoldOf) {
    Open(1);
    p.trigProgram.trigseq[0] = 0;
    Press(Trace(), kEmptyX, kLevelRow);
    EXPECT_EQ(p.views.GrabObject[0], views::kGrabScreen);
    Release(Trace(), kEmptyX, kLevelRow);
}

struct PositionCase {
    const char* what;
    bool oneMonitor;
    int channel;
    int levelBoard;
    std::int32_t to;   // the channel's position after the drag
    int shiftedColumn; // the level column that moved with it, -1 for none
};

// Channel positions as the fixture sets them: A1 128, A2 150, A3 170, A4 190, B1A1 210.
const PositionCase kPositionCases[] = {
    {"A1 on the live board", true, 0, 0, 138, 0},
    {"A4 on the live board", true, 3, 0, 200, 3},
    {"B1A1 while the first board's levels are live", true, 4, 0, 220, -1},
    {"B1A1 while the second board's levels are live", true, 4, 1, 220, 0},
    {"free window: A1 moves without its levels", false, 0, 0, 138, -1},
    {"free window: B1A1 does not move", false, 4, 1, 210, -1},
};

TEST_F(TraceMouse, ChannelPositionDragCarriesTheLiveBoardsLevels) {
    for (const PositionCase& c : kPositionCases) {
        SCOPED_TRACE(c.what);
        Open(1, c.oneMonitor);
        p.trigger.trigboardsource = c.levelBoard;
        p.channels.ChPair = 3; // another pair in the Parameters window
        p.trigProgram.WordLevel[static_cast<std::size_t>(c.channel % 4)][7] = 250;
        const auto levels = p.trigProgram.WordLevel;
        const std::int32_t from = p.channels.VOffDex[static_cast<std::size_t>(c.channel)];
        Press(Trace(), kEmptyX, from + 1);
        ASSERT_EQ(p.views.GrabObject[0], views::kGrabFirstPosition + c.channel);
        MoveTo(Trace(), kEmptyX, from + 10);
        EXPECT_EQ(p.channels.VOffDex[static_cast<std::size_t>(c.channel)], c.to);
        for (int col = 0; col < 4; ++col) {
            const auto& before = levels[static_cast<std::size_t>(col)];
            const auto& after = p.trigProgram.WordLevel[static_cast<std::size_t>(col)];
            if (col != c.shiftedColumn) {
                EXPECT_EQ(after, before) << "column " << col;
                continue;
            }
            for (int word = 0; word < state::kTrigWords; ++word) {
                const std::int32_t expected = before[word] + 10; // 250 goes to 260
                ASSERT_EQ(after[word], expected) << "word " << word;
            }
            EXPECT_EQ(after[state::kTrigWords], before[state::kTrigWords]);
        }
        EXPECT_EQ(F2().VScroll1[0].Value(), 128); // another pair shown: left alone
        Release(Trace(), kEmptyX, from + 10);
        TearDown();
        SetUp();
    }
}

TEST_F(TraceMouse, PositionDragOutAndBackKeepsTheLevelsTheHardwareGetsThemInRange) {
    Open(1);
    p.trigProgram.WordLevel[0][0] = 200;
    p.trigProgram.trigseq[0] = 1; // level 0 triggers on word 0 of A1
    p.trigProgram.WordSrc[0] = 0;
    p.trigProgram.LvMode[0] = 0;
    // The level bar's place that level 200 of A1 at 128 stands for, as the program keeps it.
    p.trigger.LevelPos = setup::PositionOfLevel(128, 200);
    Press(Trace(), kEmptyX, 129); // A1 at 128
    ASSERT_EQ(p.views.GrabObject[0], views::kGrabFirstPosition);
    MoveTo(Trace(), kEmptyX, 400); // held to the bar: 253, the level goes with it to 325
    ASSERT_EQ(p.channels.VOffDex[0], 253);
    EXPECT_EQ(p.trigProgram.WordLevel[0][0], 325);
    acquisition::PrepareTriggerLevels();
    EXPECT_EQ(p.trigProgram.LvVolt[0], acquisition::kTriggerDacMax);
    MoveTo(Trace(), kEmptyX, 128);
    Release(Trace(), kEmptyX, 128);
    EXPECT_EQ(p.channels.VOffDex[0], 128);
    EXPECT_EQ(p.trigProgram.WordLevel[0][0], 200);
    acquisition::PrepareTriggerLevels();
    EXPECT_EQ(p.trigProgram.LvVolt[0], 200);
}

TEST_F(TraceMouse, PositionDragOfTheShownPairMovesTheParametersWindowsBar) {
    Open(1);
    p.channels.ChPair = 0;
    Press(Trace(), kEmptyX, 151); // A2 at 150
    ASSERT_EQ(p.views.GrabObject[0], views::kGrabFirstPosition + 1);
    MoveTo(Trace(), kEmptyX, 400); // held to the bar's range
    EXPECT_EQ(p.channels.VOffDex[1], 253);
    EXPECT_EQ(F2().VScroll1[1].Value(), 253);
    EXPECT_EQ(Main().VScroll3[1].Value(), 253);
    EXPECT_EQ(p.trigProgram.WordLevel[1][0], kLevelRow + 103); // moved once, not twice
    // A2's marker left row 150 and stands at row 253.
    const tk::OleColor marker = View(0).Text17[1].ForeColor();
    EXPECT_EQ(View(0).Picture1.Point(7, 253), marker);
    EXPECT_NE(View(0).Picture1.Point(7, 150), marker);
    Release(Trace(), kEmptyX, 400);
}

// One drag, run once with its moves delivered straight away and once with each move arriving
// while a capture pass redraws every view and delivered when the capture loop lets pending
// events run: both end in the same records and the same picture.
struct DragScript {
    const char* what;
    bool onSurface;
    QPoint press;
    std::vector<QPoint> moves;
};

const DragScript kDragScripts[] = {
    {"cursor A in the trace area",
     false,
     {100, kFree},
     {{130, kFree}, {-10, kFree}, {520, kFree}, {300, kFree}}},
    {"the screen in the trace area",
     false,
     {700, kFree},
     {{650, kFree}, {500, kFree}, {560, kFree}, {900, kFree}}},
    {"the screen mark on the overview bar",
     true,
     {236, 27},
     {{250, 27}, {245, 27}, {400, 27}, {300, 27}}},
    {"cursor B's mark on the overview bar", true, {234, 22}, {{240, 22}, {300, 22}, {280, 22}}},
};

TEST_F(TraceMouse, MovesArrivingWhileCapturePassesRedrawAreEachHandledOnce) {
    for (const DragScript& s : kDragScripts) {
        SCOPED_TRACE(s.what);
        Open(2);
        // View 0: straight away.
        QWidget* direct = s.onSurface ? Surface(0) : Trace(0);
        Press(direct, s.press.x(), s.press.y());
        for (const QPoint& m : s.moves) {
            MoveTo(direct, m.x(), m.y());
        }
        Release(direct, s.moves.back().x(), s.moves.back().y());
        // View 1: through the event loop, between capture passes.
        QWidget* queued = s.onSurface ? Surface(1) : Trace(1);
        Press(queued, s.press.x(), s.press.y());
        for (const QPoint& m : s.moves) {
            QCoreApplication::postEvent(
                queued, new QMouseEvent(QEvent::MouseMove, m, queued->mapToGlobal(QPointF(m)),
                                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
            repainted.clear();
            views::RefreshAllViews(); // the capture pass's redraw, the move pending
            EXPECT_EQ(repainted, (std::vector<int>{0, 1})) << "no pass is held back";
            QCoreApplication::processEvents();
            EXPECT_EQ(p.views.DragBusy, 0);
            EXPECT_EQ(p.views.ViewLock, 0);
        }
        Release(queued, s.moves.back().x(), s.moves.back().y());
        EXPECT_EQ(p.cursors.Cursor[1], p.cursors.Cursor[0]);
        EXPECT_EQ(View(1).Label6.Caption(), View(0).Label6.Caption());
        EXPECT_EQ(View(1).Label7.Caption(), View(0).Label7.Caption());
        EXPECT_EQ(View(1).Label12.Caption(), View(0).Label12.Caption());
        EXPECT_TRUE(View(1).Picture1.Snapshot() == View(0).Picture1.Snapshot());
        TearDown();
        SetUp();
    }
}

// A drag in progress in a real window: cursor A taken from column 100 to column 300 and held
// there, the button still down.
TEST_F(TraceMouse, ScreenshotOfACursorDragInProgress) {
    DSO_SKIP_WITHOUT_DISPLAY();
    Main().Move(0, 0, 15000, 9000);
    Main().Show();
    Open(1);
    Press(Trace(), kColumnA, kFree);
    for (int x = kColumnA; x <= 300; x += 20) {
        MoveTo(Trace(), x, kFree);
    }
    EXPECT_EQ(Cursor(state::kCursorA), 250);
    EXPECT_TRUE(ColumnShows(300, kCursorA));
    EXPECT_FALSE(ColumnShows(kColumnA, kCursorA));
    SaveScreenshot(Main().Window(), "view_cursor_drag");
    Release(Trace(), 300, kFree);
}

} // namespace
