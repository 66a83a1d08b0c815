// Scripted mouse sequences on the overview bar of offscreen views, through the window's
// surface: the screen mark and the cursor marks dragged through the record, their scales and
// limits, the anchor that follows the moved mark, trigger-delay mode and the right press.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/views/mouse_hits.h"
#include "tests/app/views/mouse_fixture.h"

namespace QTestPrivate {
extern Q_TESTLIB_EXPORT Qt::MouseButtons qtestMouseButtons;
}

namespace {

constexpr int kMarkRow = 22;   // between the cursor marks' end rows 12 and 27
constexpr int kScreenRow = 27; // the screen mark's row

class OverviewMouse : public MouseTest {
  protected:
    void TearDown() override {
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        MouseTest::TearDown();
    }
    // Gives the screen bar a width and a maximum, and places the marks by them.
    void Bar(double width, std::int32_t max) {
        View(0).HScroll1.SetWidth(width);
        View(0).HScroll1.SetMax(max);
        views::RefreshAllViews();
        repainted.clear();
    }
    double X1(const tk::LineItem& line) { return line.X1(); }
};

// Ten pixels of the mouse are a thousand samples where the bar's maximum of 20000 over its
// width less 58 (the screen mark) or less 48 (a cursor mark) gives 100 samples per pixel.
struct ScaleCase {
    const char* what;
    double barWidth;
    tk::LineItem views::form1::*mark;
    int row;
    std::uint8_t code;
    int item; // the moved position
    std::int32_t from;
    tk::ScrollBar views::form1::*bar;
    tk::Label views::form1::*caption;
};

const ScaleCase kScaleCases[] = {
    {"screen mark", 258, &views::form1::Line1, kScreenRow, views::kGrabScreen, state::kScreenStart,
     MouseTest::kStart, &views::form1::HScroll1, &views::form1::Label12},
    {"cursor A's mark", 248, &views::form1::Line2, kMarkRow, views::kGrabCursorA, state::kCursorA,
     150, &views::form1::HScroll3, &views::form1::Label6},
};

TEST_F(OverviewMouse, TenPixelsOfAMarkAreAThousandSamplesAtAHundredSamplesPerPixel) {
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.what);
        Open(1);
        Bar(c.barWidth, 20000);
        const tk::LineItem& mark = View(0).*c.mark;
        const double x = std::ceil(X1(mark));
        Press(Surface(), x, c.row);
        ASSERT_EQ(p.views.GrabObject[1], c.code);
        MoveTo(Surface(), x + 10, c.row);
        const std::int32_t expected = c.from + 1000;
        EXPECT_EQ(Cursor(c.item), expected);
        EXPECT_EQ((View(0).*c.bar).Value(), expected);
        EXPECT_EQ((View(0).*c.caption).Caption(), std::to_string(expected));
        // Every view repainted once, and the anchor moved to the mark's new left end.
        EXPECT_EQ(repainted, std::vector<int>{0});
        EXPECT_EQ(p.views.OverviewDownPos[0], std::lround(X1(mark)));
        EXPECT_EQ(p.views.ViewLock, 0);
        Release(Surface(), x + 10, c.row);
        TearDown();
        SetUp();
    }
}

TEST_F(OverviewMouse, TheScreenMarksStepStoresTheZoomOfTheSelectedItem) {
    Open(1);
    p.views.PxPerSample[0] = 0;
    const double x = std::ceil(X1(View(0).Line1));
    Press(Surface(), x, kScreenRow);
    MoveTo(Surface(), x + 1, kScreenRow);
    EXPECT_EQ(p.views.PxPerSample[0], kPx);
    Release(Surface(), x + 1, kScreenRow);
}

TEST_F(OverviewMouse, FromTheSecondStepTheScreenMarksLeftEndFollowsTheMouse) {
    Open(1);
    const double left = X1(View(0).Line1);
    const double grab = std::round(left + 6); // in the middle of the mark
    Press(Surface(), grab, kScreenRow);
    ASSERT_EQ(p.views.GrabObject[1], views::kGrabScreen);
    MoveTo(Surface(), grab + 10, kScreenRow);
    // The first step moves the mark by the mouse's travel: its left end stays 6 px behind.
    EXPECT_NEAR(X1(View(0).Line1), left + 10, 1);
    MoveTo(Surface(), grab + 40, kScreenRow);
    EXPECT_NEAR(X1(View(0).Line1), grab + 40, 2);
    Release(Surface(), grab + 40, kScreenRow);
}

TEST_F(OverviewMouse, MarksDraggedPastEitherEndStopAtTheRecordsLimits) {
    Open(1);
    const double screen = std::ceil(X1(View(0).Line1));
    Press(Surface(), screen, kScreenRow);
    MoveTo(Surface(), 2000, kScreenRow);
    const std::int32_t last =
        static_cast<std::int32_t>(std::nearbyint(View(0).HScroll1.Max() - p.views.VisW / kPx));
    EXPECT_EQ(Cursor(state::kScreenStart), last);
    MoveTo(Surface(), -50, kScreenRow);
    EXPECT_EQ(Cursor(state::kScreenStart), 0);
    Release(Surface(), -50, kScreenRow);

    const double markB = std::round(X1(View(0).Line3));
    Press(Surface(), markB, kMarkRow);
    ASSERT_EQ(p.views.GrabObject[1], views::kGrabCursorB);
    MoveTo(Surface(), 3000, kMarkRow);
    EXPECT_EQ(Cursor(state::kCursorB), kBarMax);
    EXPECT_EQ(View(0).HScroll5.Value(), kBarMax);
    EXPECT_EQ(View(0).Label7.Caption(), std::to_string(kBarMax));
    MoveTo(Surface(), -3000, kMarkRow);
    EXPECT_EQ(Cursor(state::kCursorB), 0);
    EXPECT_EQ(View(0).HScroll5.Value(), 0);
    Release(Surface(), -3000, kMarkRow);
}

TEST_F(OverviewMouse, DraggingTheTriggerMarkMovesTheTriggerCursorOfEveryView) {
    Open(2);
    const double x = std::round(X1(View(0).Line4));
    Press(Surface(), x, kMarkRow);
    ASSERT_EQ(p.views.GrabObject[1], views::kGrabCursorT);
    MoveTo(Surface(), x + 10, kMarkRow);
    // 8159 / (304.8 - 48) samples per pixel.
    const std::int32_t t = std::lround(400 + 10 * kBarMax / (304.8 - 48));
    EXPECT_EQ(Cursor(state::kCursorT, 0), t);
    EXPECT_EQ(Cursor(state::kCursorT, 1), t);
    EXPECT_EQ(View(1).HScroll6.Value(), t);
    EXPECT_EQ(View(1).Label8.Caption(), std::to_string(t));
    // Each view is cleared before it is painted: one repaint, once the cursor is in every view.
    EXPECT_EQ(repainted, (std::vector<int>{0, 1}));
    Release(Surface(), x + 10, kMarkRow);
}

// With persistence on, the pictures keep what each repaint drew: the trigger mark's step
// repaints the views before and after the cursor reaches them all, as it always did.
TEST_F(OverviewMouse, WithPersistenceTheTriggerMarkStepRepaintsTwice) {
    Open(2);
    p.views.Persist = 1;
    const double x = std::round(X1(View(0).Line4));
    Press(Surface(), x, kMarkRow);
    ASSERT_EQ(p.views.GrabObject[1], views::kGrabCursorT);
    MoveTo(Surface(), x + 10, kMarkRow);
    EXPECT_EQ(repainted, (std::vector<int>{0, 1, 0, 1}));
    Release(Surface(), x + 10, kMarkRow);
}

TEST_F(OverviewMouse, InTriggerDelayModeTheTriggerMarkCannotBeTakenHoldOf) {
    Open(1);
    p.acquisition.tridelay = 1;
    const auto before = p.cursors.Cursor;
    const double x = std::round(X1(View(0).Line4));
    Press(Surface(), x, kMarkRow);
    EXPECT_EQ(p.views.GrabObject[1], views::kGrabNothing);
    MoveTo(Surface(), x + 30, kMarkRow);
    EXPECT_EQ(p.cursors.Cursor, before);
    EXPECT_TRUE(repainted.empty());
    EXPECT_EQ(p.views.ViewLock, 0);
    Release(Surface(), x + 30, kMarkRow);
}

TEST_F(OverviewMouse, AnyLeftMoveOverTheSurfaceTakesANegativeScreenStartToZero) {
    Open(1);
    Press(Surface(), 700, kMarkRow); // no mark there
    ASSERT_EQ(p.views.GrabObject[1], views::kGrabNothing);
    Cursor(state::kScreenStart) = -50;
    MoveTo(Surface(), 710, kMarkRow);
    EXPECT_EQ(Cursor(state::kScreenStart), 0);
    EXPECT_TRUE(repainted.empty());
    Release(Surface(), 710, kMarkRow);
}

TEST_F(OverviewMouse, RightPressChoosesTheWideParametersWindowUnlessItIsChosen) {
    Open(1);
    Main().Parameter_window[0].SetChecked(true);
    Press(Surface(), 700, kMarkRow, Qt::RightButton);
    Release(Surface(), 700, kMarkRow, Qt::RightButton);
    EXPECT_TRUE(F2().Visible());
    EXPECT_TRUE(Main().Parameter_window[1].Checked());
    EXPECT_FALSE(Main().Parameter_window[0].Checked());

    F2().Hide();
    Press(Surface(), 700, kMarkRow, Qt::RightButton);
    Release(Surface(), 700, kMarkRow, Qt::RightButton);
    EXPECT_FALSE(F2().Visible());
}

TEST_F(OverviewMouse, AWindowThatIsNoViewHidesItself) {
    Open(1);
    View(0).SetTag("");
    Press(Surface(), std::round(X1(View(0).Line2)), kMarkRow);
    EXPECT_FALSE(View(0).Visible());
    EXPECT_EQ(p.views.GrabObject[1], 0); // as it was
    Release(Surface(), 0, kMarkRow);
}

} // namespace
