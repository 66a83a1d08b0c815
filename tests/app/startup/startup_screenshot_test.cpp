// The started program as a person sees it, in a real window under Xvfb: the start-up dialog
// while it waits, then the main window with four views showing the picture start-up gives
// them. Saved under DSO_SCREENSHOT_DIR; skipped under the offscreen platform.
#include <QImage>

#include "app/routines/views/central_redraw.h"
#include "app/views/form1.h"
#include "tests/app/screenshot.h"
#include "tests/app/startup/startup_fixture.h"

namespace startup_test {
namespace {

class Screenshot : public StartupTest {};

// How many pixels of the picture have the colour.
int PixelsOf(const QImage& image, QColor color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

TEST_F(Screenshot, StartupDialogThenMainWindowWithFourViews) {
    DSO_SKIP_WITHOUT_DISPLAY();
    script_.moreViews = true;
    whileDialogOpen_ = [] {
        QWidget* dialog = mainwindow::StartupDialog().Outer();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        SaveScreenshot(dialog, "startup-dialog");
    };
    StartUp();
    ASSERT_EQ(p.views.WinLast, 3);
    for (int v = 1; v <= 3; ++v) {
        Main().munTiming_Click(v);
    }
    QWidget* window = Main().Outer();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    SaveScreenshot(window, "started-program");

    // The first view whole: the analog traces on the centre line over the first 1024 samples.
    views::form1& first = *p.views.Wins[0];
    first.SetWindowState(tk::WindowState::Maximized);
    views::RefreshAllViews();
    SaveScreenshot(first.Outer(), "timing-view-1");
    const QImage trace = first.Picture1.Widget()->grab().toImage();
    EXPECT_GT(PixelsOf(trace, QColor(0x00, 0x00, 0x80)), 10000) << "the trace area";
    // A1..A4 all at mid-scale, one pixel per sample, drawn in order: A4 lies on top.
    EXPECT_GT(PixelsOf(trace, QColor(0xFF, 0x00, 0xFF)), 300) << "the analog traces";
    // The logic rows' staircase: channel D0 toggles once per period in its own colour.
    EXPECT_GT(PixelsOf(trace, QColor(0xFF, 0xFF, 0x00)), 300) << "the logic tracks";
}

} // namespace
} // namespace startup_test
