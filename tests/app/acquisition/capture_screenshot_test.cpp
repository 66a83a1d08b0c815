// The main window and view 0 after a capture, in a real window: run under Xvfb it saves a PNG
// as a test artefact; offscreen it checks the same painting without a picture.

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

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

// The toolbar's keys carry a picture each, with the key as accessible name and at the head of the
// tip; the keyless fifth place stays an empty gap. Pictures differ from key to key.
TEST_F(CaptureTest, ScreenshotToolbarKeysHavePictures) {
    acquisition::AddToolbarButtons(Main());
    Main().Show();
    std::vector<QImage> pictures;
    for (std::size_t i = 0; i < acquisition::kToolbarKeys.size(); ++i) {
        const acquisition::ToolbarKey& k = acquisition::kToolbarKeys[i];
        tk::ToolbarButton* b = Main().Toolbar1.Button(static_cast<int>(i) + 1);
        ASSERT_NE(b, nullptr);
        QToolButton* qb = b->Button();
        if (k.key.empty()) {
            EXPECT_TRUE(qb->icon().isNull());
            EXPECT_TRUE(qb->isHidden()) << "the fifth place is a gap";
            continue;
        }
        const std::string key(k.key);
        ASSERT_FALSE(qb->icon().isNull()) << key;
        EXPECT_EQ(qb->accessibleName().toStdString(), key);
        EXPECT_EQ(qb->toolTip().toStdString(), key + ": " + std::string(k.toolTip));
        const QImage picture = qb->icon().pixmap(16, 16).toImage();
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                inked += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 30) << key << " draws a picture, not a blank square";
        for (const QImage& other : pictures) {
            EXPECT_NE(picture, other) << key;
        }
        pictures.push_back(picture);
    }
    const char* dir = std::getenv("DSO_SCREENSHOT_DIR");
    if (QGuiApplication::platformName() != "xcb" || dir == nullptr)
        GTEST_SKIP() << "no display: the picture is taken under Xvfb";
    Main().Move(0, 0, 9000, 3000);
    const QImage window = SaveScreenshot(Main().Window(), "toolbar_keys", dir);
    // The strip's buttons, enlarged four times so that a person can judge the pictures.
    QToolBar* bar = Main().Toolbar1.Bar();
    const QImage strip = bar->grab(QRect(0, 0, 6 * 23 + 4, bar->height())).toImage();
    EXPECT_TRUE(strip.scaled(strip.size() * 4).save(QString(dir) + "/toolbar_keys_x4.png"));
}

} // namespace
} // namespace capture_test
