// Where the toolkit puts windows and how it shows captions: tool windows owned by the main
// window (above it only), windows placed by code kept inside the screen, free windows placed
// on one spot cascading, and captions shown whole where nothing stands beside them.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

#include "toolkit/buttons.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

namespace {

class ToolForm : public tk::Form {
  public:
    ToolForm() : tk::Form(tk::FormKind::Tool) {}
};

TEST(OnTop, AToolWindowIsOwnedByTheMainWindowAndNeverAboveEverything) {
    tk::MdiForm main;
    main.Show();
    ToolForm tool;
    tool.Show();
    EXPECT_TRUE(tool.OnTop());
    EXPECT_FALSE(tool.Window()->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_NE(tool.Window()->windowHandle(), nullptr);
    EXPECT_EQ(tool.Window()->windowHandle()->transientParent(), main.Window()->windowHandle());

    tool.SetOnTop(false); // may go behind the main window again
    EXPECT_EQ(tool.Window()->windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(tool.Visible());

    tk::Form free(tk::FormKind::Free);
    free.SetOnTop(true); // any window the program keeps on top: the same owner
    free.Show();
    EXPECT_EQ(free.Window()->windowHandle()->transientParent(), main.Window()->windowHandle());
    EXPECT_FALSE(free.Window()->windowFlags() & Qt::WindowStaysOnTopHint);
}

// The screen's available area in twips.
QRect AreaTwips() {
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    return {a.x() * 12, a.y() * 12, a.width() * 12, a.height() * 12};
}

struct PlaceCase {
    const char* what;
    double left, top; // in screen widths and heights from the area's top left
};

class OnScreen : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(OnScreen, AWindowPlacedByCodeStaysInsideTheScreensArea) {
    const PlaceCase& c = GetParam();
    const QRect area = AreaTwips();
    tk::Form f(tk::FormKind::Tool);
    f.Show(); // its frame is known
    f.Move(area.x() + c.left * area.width(), area.y() + c.top * area.height(), 4800, 3600);
    f.Show();
    const QRect frame = f.Window()->frameGeometry();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(frame))
        << c.what << ": " << frame.x() << "," << frame.y();
    EXPECT_DOUBLE_EQ(f.Width(), 4800) << "moved, not resized";
}

INSTANTIATE_TEST_SUITE_P(Table, OnScreen,
                         ::testing::Values(PlaceCase{"left and above", -0.5, -0.5},
                                           PlaceCase{"below the bottom", 0.2, 0.95},
                                           PlaceCase{"past the right edge", 0.98, 0.1},
                                           PlaceCase{"far off", 5, 5}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(OnScreen, AWindowLargerThanTheAreaKeepsItsTopLeftCornerOnScreen) {
    const QRect area = AreaTwips();
    tk::Form f(tk::FormKind::Free);
    f.Show();
    f.Move(area.x() + 1200, area.y() + 1200, area.width() * 2, area.height() * 2);
    f.Show();
    EXPECT_EQ(f.Window()->frameGeometry().topLeft(),
              QGuiApplication::primaryScreen()->availableGeometry().topLeft());
}

// How long the window manager takes to place moved windows.
constexpr int kFramedMs = 500;

TEST(Cascade, FreeWindowsPlacedOnOneSpotStepDownAndRight) {
    if (QGuiApplication::platformName() == "offscreen") {
        GTEST_SKIP() << "the offscreen platform reports a moved frame's place late";
    }
    tk::Form a(tk::FormKind::Free), b(tk::FormKind::Free), c(tk::FormKind::Free);
    for (tk::Form* f : {&a, &b, &c}) {
        f->Show();
        f->Move(1200, 1200, 3600, 2400); // one after the other, before the events run
    }
    QTest::qWait(kFramedMs);
    const QPoint pa = a.Window()->frameGeometry().topLeft();
    const QPoint pb = b.Window()->frameGeometry().topLeft();
    const QPoint pc = c.Window()->frameGeometry().topLeft();
    EXPECT_GT(pb.x(), pa.x());
    EXPECT_GT(pb.y(), pa.y());
    EXPECT_GT(pc.x(), pb.x());
    EXPECT_GT(pc.y(), pb.y());
    // Placing the first again leaves it where it was: its spot is its own.
    a.Move(1200, 1200, 3600, 2400);
    QTest::qWait(kFramedMs);
    EXPECT_EQ(a.Window()->frameGeometry().topLeft(), pa);
}

// A window given no more height (or width) than its frame, as the measurement box is with no
// rows filled, still shows: its title bar, and on a display a window of its own.
TEST(Shown, AWindowNoLargerThanItsFrameIsStillShown) {
    tk::Form f(tk::FormKind::Tool);
    f.Move(1200, 1200, 0, 0);
    f.Show();
    EXPECT_GE(f.Window()->width(), 1);
    EXPECT_GE(f.Window()->height(), 1);
    if (QGuiApplication::platformName() != "offscreen") {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.Window()));
    }
}

class CaptionForm : public tk::Form {
  public:
    CaptionForm() : tk::Form(tk::FormKind::Free) {
        Move(0, 0, 6000, 3000);
        Free.Move(120, 120, 240, 240); // nothing beside it
        Crowded.Move(120, 600, 240, 240);
        Neighbour.Move(600, 600, 1200, 240);
        Check.Move(120, 1200, 240, 240);
        Wrapped.Move(120, 1800, 2400, 480);
    }
    tk::Label Free{*this, "A long caption that needs room"};
    tk::Label Crowded{*this, "A long caption that needs room"};
    tk::Label Neighbour{*this, "x"};
    tk::CheckBox Check{*this, "More than one monitor"};
    tk::Label Wrapped{*this, "two short lines"};
};

TEST(TextFit, ACaptionGrowsToItsTextWhereNothingStandsBesideIt) {
    CaptionForm f;
    f.Show();
    const QWidget* free = f.Free.Widget();
    EXPECT_GE(free->width(), free->fontMetrics().horizontalAdvance("A long caption that needs room"));
    EXPECT_DOUBLE_EQ(f.Free.Width(), 240) << "its width reads as set";
    EXPECT_EQ(f.Check.Widget()->width(), f.Check.Widget()->sizeHint().width());
    // Up to the control beside it, no further.
    EXPECT_EQ(f.Crowded.Widget()->geometry().right() + 1, f.Neighbour.Widget()->x());
    // A wrapped caption whose lines fit keeps its width.
    EXPECT_EQ(f.Wrapped.Widget()->width(), 200);

    // A new caption that fits: back to the place as set.
    f.Free.SetCaption("ok");
    EXPECT_EQ(free->width(), 20);
    // A hidden neighbour leaves the room free once the form is shown again.
    f.Neighbour.SetVisible(false);
    f.Show();
    EXPECT_GT(f.Crowded.Widget()->geometry().right() + 1, f.Neighbour.Widget()->x());
}

} // namespace

// Waits for the window system's answers until `done` holds, at most a generous while.
bool AnswersUntil(const std::function<bool()>& done) {
    constexpr int kAnswerLimitMs = 10000;
    return QTest::qWaitFor(done, kAnswerLimitMs);
}

struct StateCase {
    const char* what;
    bool maximisedSize; // placed at the size and place it had maximised
    bool keepHeight;    // placed with Move(left, top, width)
};

class LeavingTheState : public ::testing::TestWithParam<StateCase> {};

// A window taken out of the maximised state and placed at once stands where code placed it once
// the window system has answered (the answer puts back the place from before the state), also
// at the very place and size it had maximised, which the window system is asked for no more.
// Placed without a height, it keeps the height of its normal state.
TEST_P(LeavingTheState, APlaceGivenWhileLeavingTheMaximisedStateHolds) {
    const StateCase& c = GetParam();
    tk::Form f(tk::FormKind::Free);
    f.Move(1200, 1200, 4800, 3600);
    f.Show();
    const double normalHeight = f.Height();
    f.SetWindowState(tk::WindowState::Maximized);
    const QRect area = AreaTwips();
    ASSERT_TRUE(AnswersUntil([&] { return f.Width() >= area.width() - 12 * 16; }))
        << "maximised: " << f.Width();
    const QRectF wanted = c.maximisedSize ? QRectF(f.Left(), f.Top(), f.Width(), f.Height())
                                          : QRectF(2400, 2400, 6000, 4800);
    f.SetWindowState(tk::WindowState::Normal);
    if (c.keepHeight) {
        f.Move(wanted.x(), wanted.y(), wanted.width());
    } else {
        f.Move(wanted.x(), wanted.y(), wanted.width(), wanted.height());
    }
    const double height = c.keepHeight ? normalHeight : wanted.height();
    const auto placed = [&] {
        return f.Left() == wanted.x() && f.Top() == wanted.y() && f.Width() == wanted.width() &&
               f.Height() == height;
    };
    EXPECT_TRUE(AnswersUntil([&] {
        return f.Window()->windowHandle()->windowStates() == Qt::WindowNoState && placed();
    })) << c.what << ": " << f.Left() << "," << f.Top() << " " << f.Width() << "x"
        << f.Height();
    EXPECT_EQ(f.GetWindowState(), tk::WindowState::Normal) << c.what;
    QApplication::processEvents();
    EXPECT_TRUE(placed()) << c.what << " stays";
}

INSTANTIATE_TEST_SUITE_P(Table, LeavingTheState,
                         ::testing::Values(StateCase{"another place", false, false},
                                           StateCase{"the maximised place", true, false},
                                           StateCase{"its normal height", false, true}),
                         [](const auto& info) { return std::to_string(info.index); });
