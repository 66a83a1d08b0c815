#pragma once
// Screenshot cases: a window shown in a real window (the Xvfb runs of the test programs) is
// grabbed and saved as a PNG test artefact, by default into DSO_SCREENSHOT_DIR; cases that need
// a display are skipped under the offscreen platform.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <string>

#include "toolkit/window_placement.h"

#define DSO_SKIP_WITHOUT_DISPLAY()                                                                 \
    do {                                                                                           \
        if (QGuiApplication::platformName() == "offscreen") {                                      \
            GTEST_SKIP() << "needs a display";                                                     \
        }                                                                                          \
    } while (0)

// What a picture holds: the window's own painting, or (on an X display) the screen where the
// window's frame is, as a person sees it; elsewhere the latter is the window's painting too.
enum class ScreenshotGrab { Window, ScreenFrame };

// The pictures' folder: DSO_SCREENSHOT_DIR from the environment, else the working folder.
inline QString ScreenshotDir() {
    return qEnvironmentVariable("DSO_SCREENSHOT_DIR", ".");
}

// Lets a shown window be exposed and settle on screen, takes its picture, saves it as
// <dir>/<name>.png (making the folder when missing) and returns it.
inline QImage SaveScreenshot(QWidget* window, const std::string& name,
                             const QString& dir = ScreenshotDir(),
                             ScreenshotGrab grab = ScreenshotGrab::Window) {
    constexpr int kExposeWaitMs = 2000;
    constexpr int kSettleMs = 200;
    if (window == nullptr) {
        ADD_FAILURE() << "no window to save as " << name;
        return {};
    }
    if (window->isVisible()) {
        (void)QTest::qWaitForWindowExposed(window, kExposeWaitMs);
    }
    QTest::qWait(kSettleMs);
    QImage image;
    if (grab == ScreenshotGrab::ScreenFrame && QGuiApplication::platformName() == "xcb" &&
        window->screen() != nullptr) {
        const QRect frame =
            tk::HasKnownFrame(window) ? window->frameGeometry() : window->geometry();
        image = window->screen()
                    ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                    .toImage();
    } else {
        image = window->grab().toImage();
    }
    EXPECT_FALSE(image.isNull()) << name << ": window " << (window->isVisible() ? "shown" : "hidden")
                                 << ", frame " << window->frameGeometry().x() << ","
                                 << window->frameGeometry().y() << " "
                                 << window->frameGeometry().width() << "x"
                                 << window->frameGeometry().height();
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + "/" + QString::fromStdString(name) + ".png", "PNG")) << name;
    return image;
}
