// The program's windows as a window manager frames, sizes and stacks them (under Xvfb with
// openbox; offscreen the same steps run without one): the timing views after an arrangement
// of the Window menu and after the state listing is switched, a further copy's main window, and
// the measurement box as it opens. Each case saves pictures of what it looked at.
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QProcess>
#include <QScreen>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/routines/views/central_redraw.h"
#include "app/routines/mainwindow/windows.h"
#include "app/tools/frm_measure.h"
#include "app/views/form1.h"
#include "app/views/open_view_set.h"
#include "tests/app/layout/layout_check.h"
#include "tests/app/layout/window_settle.h"
#include "tests/app/screenshot.h"
#include "tests/app/startup/startup_fixture.h"

namespace layout_test {
namespace {

// The most a frame assumed before the window manager framed a window differs in height from
// the frame it draws.
constexpr int kUnframedSlackPixels = 16;

bool UnderWindowManager() {
    return QGuiApplication::platformName() != "offscreen";
}

void Picture(QWidget* window, const std::string& name) {
    if (UnderWindowManager()) {
        SaveScreenshot(window, "window-manager-" + name, ScreenshotDir(),
                       ScreenshotGrab::ScreenFrame);
    }
}

// The window manager's state atoms of a window (_NET_WM_STATE), as xprop prints them.
std::string WindowManagerState(const QWidget* window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window->winId()), "_NET_WM_STATE"});
    return xprop.waitForFinished() ? xprop.readAllStandardOutput().toStdString() : "";
}

class WindowManager : public startup_test::StartupTest {
  protected:
    void StartWithViews() {
        script_.moreViews = true;
        StartUp();
        if (!Main().munTiming[1].Checked()) {
            Main().munTiming[1].Action()->trigger(); // a second view, as the Timing menu opens it
        }
        LetWindowsSettle();
        // The start-up's trigger-level mark and V bars go when their timers end, each with a
        // redraw: gone from the start, a picture depends on nothing but the views' sizes.
        p.trigger.TrigMarkerOn = 0;
        p.views.VbarMarkerOn = 0;
        views::RefreshAllViews();
    }

    std::vector<views::form1*> OpenViews() {
        std::vector<views::form1*> open;
        for (int v = 0; v < state::kMaxViews; ++v) {
            if (views::form1* view = views::OpenWindow(v)) {
                open.push_back(view);
            }
        }
        return open;
    }

    // The part of a view's trace picture that a person sees.
    static QImage ShownPicture(views::form1& view) {
        const QRect shown = view.Picture1.Widget()->visibleRegion().boundingRect();
        return view.Picture1.Snapshot().copy(shown);
    }
};

// "Tile" gives each view another size: what a view shows afterwards is what a redraw of all
// views paints, with no stale or blank part left until "Refresh Screen".
TEST_F(WindowManager, ViewsPaintWhatATileShowsThem) {
    StartWithViews();
    struct Arrangement {
        const char* name;
        tk::MenuItem mainwindow::DsoQ7::*item;
    };
    // Side by side first, so that stacking them after it makes every view wider.
    const Arrangement arrangements[] = {{"vertical", &mainwindow::DsoQ7::windowTileVertical},
                                        {"horizontal", &mainwindow::DsoQ7::windowTileHorizontal},
                                        {"vertical-again", &mainwindow::DsoQ7::windowTileVertical}};
    for (const Arrangement& a : arrangements) {
        (Main().*a.item).Action()->trigger();
        LetWindowsSettle();
        const std::vector<views::form1*> views = OpenViews();
        ASSERT_GE(views.size(), 2u);
        std::map<views::form1*, QImage> shown;
        for (views::form1* view : views) {
            shown[view] = ShownPicture(*view);
            ASSERT_FALSE(shown[view].isNull()) << a.name;
        }
        Picture(Main().Window(), std::string("tile-") + a.name);
        views::RefreshAllViews();
        for (views::form1* view : views) {
            EXPECT_TRUE(ShownPicture(*view) == shown[view])
                << view->Caption() << " after the " << a.name << " tile shows "
                << shown[view].width() << "x" << shown[view].height()
                << " pixels that a redraw paints otherwise";
        }
    }
}

// "State of logic analyzer" sets every view to its normal state at a normal width, taller
// with the listing below the traces; unticked, the views keep their width without it.
TEST_F(WindowManager, TheStateListingKeepsEveryViewWhole) {
    StartWithViews();
    std::map<views::form1*, double> widths;
    for (views::form1* view : OpenViews()) {
        widths[view] = view->Width();
    }
    ASSERT_GE(widths.size(), 2u);
    struct Step {
        const char* name;
        bool listing;
        double height; // twips
    };
    for (const Step& s : {Step{"ticked", true, 13000}, Step{"unticked", false, 8000}}) {
        Main().munsTATEview.Action()->trigger();
        LetWindowsSettle();
        ASSERT_EQ(Main().munsTATEview.Checked(), s.listing);
        for (auto& [view, width] : widths) {
            const std::string name = view->Caption() + " " + s.name;
            EXPECT_EQ(view->GetWindowState(), tk::WindowState::Normal) << name;
            EXPECT_NEAR(view->Width(), width, tk::kTwipsPerPixel) << name;
            EXPECT_NEAR(view->Height(), s.height, tk::kTwipsPerPixel) << name;
            // The trace picture fills the view from the left column to the right edge.
            const QRect picture = view->Picture1.Widget()->geometry();
            const QWidget* surface = view->Picture1.Widget()->parentWidget();
            EXPECT_GT(picture.width(), surface->width() / 2) << name;
            EXPECT_EQ(picture.right(), surface->rect().right()) << name;
            EXPECT_FALSE(ShownPicture(*view).isNull()) << name;
            EXPECT_EQ(view->ScrollBar1.Visible(), s.listing) << name;
        }
        Picture(Main().Window(), std::string("state-listing-") + s.name);
    }
}

// A copy in a further slot opens in the normal state below the first copy's strip, not
// maximised over it.
TEST_F(WindowManager, AFurtherCopyStandsBelowTheFirstInTheNormalState) {
    Copy().ClaimInstanceSlot();
    StartUp();
    LetWindowsSettle();
    ASSERT_EQ(block_->InstanceSlot, 1);
    QWidget* main = Main().Window();
    EXPECT_EQ(Main().GetWindowState(), tk::WindowState::Normal);
    EXPECT_FALSE(main->isMaximized());
    // 5200 twips down, or as far down as the screen's available area lets the whole window
    // stand. Under a window manager the window may stand higher by the difference between the
    // frame it was placed with, before the manager had framed it, and the frame it got.
    const QRect area = main->screen()->availableGeometry();
    const double lowest =
        std::min(5200.0, (area.bottom() + 1) * tk::kTwipsPerPixel - Main().Height());
    const double slack = UnderWindowManager() ? kUnframedSlackPixels * tk::kTwipsPerPixel : 0;
    EXPECT_LE(Main().Top(), lowest + tk::kTwipsPerPixel);
    EXPECT_GE(Main().Top(), lowest - slack - tk::kTwipsPerPixel);
    EXPECT_EQ(Joined(ScreenFindings(main, "main window")), "");
    if (UnderWindowManager()) {
        const std::string state = WindowManagerState(main);
        EXPECT_EQ(state.find("MAXIMIZED"), std::string::npos) << state;
        const std::optional<QRect> frame = SeenFrame(main);
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->top() * tk::kTwipsPerPixel, Main().Top(), tk::kTwipsPerPixel);
    }
    Picture(main, "further-copy");
}

// The measurement box opens at the top of the screen with its title bar on it, each time it
// is opened, with no item ticked (a box of no rows) and with items.
TEST_F(WindowManager, TheMeasureBoxOpensWithItsTitleBarOnScreen) {
    StartWithViews();
    constexpr int kOpenings = 3;
    for (const int items : {0, 4}) {
        for (int i = 0; i < 4; ++i) {
            p.measure.CheckA1[static_cast<std::size_t>(i)] = i < items ? 1 : 0;
        }
        for (int n = 0; n < kOpenings; ++n) {
            Main().mnuMeasure.Action()->trigger();
            LetWindowsSettle();
            tools::frmMeasure* box = tools::MeasureWindowIfLoaded();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->Visible());
            const std::string name = "measure box with " + std::to_string(items) +
                                     " items, opening " + std::to_string(n + 1);
            EXPECT_EQ(Joined(ScreenFindings(box->Window(), name)), "");
            if (n == 0) {
                Picture(box->Window(), "measure-box-" + std::to_string(items));
            }
            Main().mnuMeasure.Action()->trigger();
            LetWindowsSettle();
            tools::frmMeasure* closed = tools::MeasureWindowIfLoaded();
            EXPECT_TRUE(closed == nullptr || !closed->Visible()) << name;
        }
    }
}

// The first copy starts maximised; loading a settings file through "Load &Setting" sets the main
// window to its normal state at the file's place and size (the height too, with the views
// inside it), kept inside the screen's available area, as the window system shows it.
TEST_F(WindowManager, ASettingsFileLoadedWhileMaximisedPlacesTheMainWindow) {
    StartUp();
    LetWindowsSettle();
    QWidget* main = Main().Window();
    ASSERT_EQ(Main().GetWindowState(), tk::WindowState::Maximized);
    ASSERT_NE(p.views.OneMonitor, 0);
    Picture(main, "maximised-before-load");
    services_.fileAnswers.push_back(std::string(EXAMPLES_DIR) + "/demo-capture.cfg");
    Main().mnuLoadSetting.Action()->trigger();
    LetWindowsSettle();
    EXPECT_EQ(Main().GetWindowState(), tk::WindowState::Normal);
    // The example stores the main window at 0, 0, 19200 x 12000 twips.
    const QRect area = main->screen()->availableGeometry();
    const QRect wanted(area.topLeft(), QSize(1600, 1000).boundedTo(area.size()));
    const std::optional<QRect> frame = SeenFrame(main);
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, wanted);
    EXPECT_NEAR(Main().Width(), wanted.width() * tk::kTwipsPerPixel, tk::kTwipsPerPixel);
    EXPECT_NEAR(Main().Height(), wanted.height() * tk::kTwipsPerPixel, tk::kTwipsPerPixel);
    if (UnderWindowManager()) {
        const std::string state = WindowManagerState(main);
        EXPECT_EQ(state.find("MAXIMIZED"), std::string::npos) << state;
    }
    Picture(main, "maximised-after-load");
}

} // namespace
} // namespace layout_test
