#pragma once
// Screenshot cases: a window shown in a real window (the Xvfb run of dso_add_screenshot_test)
// is grabbed into DSO_SCREENSHOT_DIR; under the offscreen platform the case is skipped.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <string>

#define DSO_SKIP_WITHOUT_DISPLAY()                                                                 \
    do {                                                                                           \
        if (QGuiApplication::platformName() == "offscreen") {                                      \
            GTEST_SKIP() << "needs a display";                                                     \
        }                                                                                          \
    } while (0)

// Lets the window settle on screen, then saves what it shows as <name>.png.
inline void SaveScreenshot(QWidget* window, const std::string& name) {
    ASSERT_NE(window, nullptr);
    QTest::qWait(200);
    const QString dir = qEnvironmentVariable("DSO_SCREENSHOT_DIR", ".");
    EXPECT_TRUE(window->grab().save(dir + "/" + QString::fromStdString(name) + ".png"));
}
