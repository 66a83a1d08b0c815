// Each window of the main window's folder as a person sees it: rendered, checked at a few
// pixels, and saved as a PNG under the test's build folder (screenshots/). On a real display
// (the xcb platform, as under xvfb-run) the window is shown on the screen and grabbed from it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include "app/mainwindow/about_box.h"
#include "app/mainwindow/color_setup.h"
#include "app/mainwindow/hardware_debug.h"
#include "tests/app/mainwindow/main_window_fixture.h"
#include "tests/app/screenshot.h"

namespace {

bool RealDisplay() {
    return QGuiApplication::platformName() == "xcb";
}

// Shows `form`, lets it paint, and saves its picture as screenshots/<name>-<platform>.png.
QImage Shot(tk::Form& form, const std::string& name) {
    form.Show();
    QWidget* window = form.Outer();
    window->raise();
    window->activateWindow();
    return SaveScreenshot(window, name + "-" + QGuiApplication::platformName().toStdString(),
                          QCoreApplication::applicationDirPath() + "/screenshots",
                          ScreenshotGrab::ScreenFrame);
}

// The colour at the centre of a control, as drawn in the window's picture.
QColor CentreOf(const QImage& image, tk::Form& form, const tk::Control& control) {
    const QWidget* w = control.Widget();
    const QPoint centre = w->mapTo(form.Outer(), w->rect().center());
    const QPoint origin = RealDisplay() ? form.Outer()->mapToGlobal(QPoint(0, 0)) -
                                              form.Outer()->frameGeometry().topLeft()
                                        : QPoint(0, 0);
    return image.pixelColor(centre + origin);
}

using Screenshot = MainWindowTest;

TEST_F(Screenshot, MainWindow) {
    Main().Move(0, 0, 13500, 6000);
    const QImage image = Shot(Main(), "main-window");
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 600);
    Main().Hide();
}

TEST_F(Screenshot, ColorWindow) {
    mainwindow::SetDesignColors(p.colors);
    for (int n = 0; n < 38; ++n) {
        p.views.Ch_D[0][static_cast<std::size_t>(n)] = "D" + std::to_string(n);
        p.colors.Scolor[static_cast<std::size_t>(6 + n)] = 0x00FFFF;
    }
    p.model.laJ313mode = 1;
    Main().viewcolorname.Action()->trigger();
    mainwindow::Color& w = mainwindow::ColorWindow();
    const QImage image = Shot(w, "color-setup");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(CentreOf(image, w, w.CommandColor[8]), QColor(255, 0, 0));
    EXPECT_EQ(CentreOf(image, w, w.CommandColor[38]), QColor(0, 0, 255));
}

TEST_F(Screenshot, AboutBox) {
    p.model.ModelCode = 35;
    Main().About_dso.Action()->trigger();
    const QImage image = Shot(mainwindow::AboutWindow(), "about-box");
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.height(), 250);
}

TEST_F(Screenshot, HardwareDebugWindow) {
    Main().Hardwaredebug.Action()->trigger();
    const QImage image = Shot(mainwindow::HardwareDebugWindow(), "hardware-debug");
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 300);
}

} // namespace
