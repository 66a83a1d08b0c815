// The main window and view 0 after a capture, in a real window: run under Xvfb it saves a PNG
// as a test artefact; offscreen it checks the same painting without a picture.

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>

#include <cstdlib>

#include "app/acquisition/toolbar_ui.h"
#include "tests/app/acquisition/capture_fixture.h"
#include "tests/app/screenshot.h"

namespace capture_test {
namespace {

TEST_F(CaptureTest, ScreenshotAfterACapture) {
    AttachInstrument();
    LoadLevels();
    Main().Show();
    View(0).Show();
    Go();
    EXPECT_EQ(Status(), "Completed");
    EXPECT_GT(PaintedA1(kLevels[0]), 150);
    // The widgets take their texts lazily: once events ran they show the last ones.
    QApplication::processEvents();
    EXPECT_EQ(static_cast<QLineEdit*>(Main().Text21.Widget())->text().toStdString(), "Completed");
    EXPECT_EQ(View(0).Outer()->windowTitle().toStdString(), View(0).Caption());
    EXPECT_NE(View(0).Caption().find("time of last data="), std::string::npos);
    const char* dir = std::getenv("DSO_SCREENSHOT_DIR");
    if (QGuiApplication::platformName() != "xcb" || dir == nullptr)
        GTEST_SKIP() << "no display: the picture is taken under Xvfb";
    SaveScreenshot(Main().Window(), "capture_after_go", dir);
}

} // namespace
} // namespace capture_test
