// Each logic set-up window shown in a real window (under Xvfb) and saved as a PNG beside the
// test, for a person to look at. Skipped where the windows cannot be shown for real.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QWidget>

#include "app/logic/group_setup_window.h"
#include "app/logic/pattern_window.h"
#include "app/logic/pod_window.h"
#include "app/logic/track_window.h"
#include "tests/app/logic/logic_fixture.h"
#include "tests/app/screenshot.h"

namespace {

// Opens each logic window through the same click handlers the program uses, grabs it as an image
// and checks that something was painted. Each test first puts its values into the shared program
// state `p`, because the windows read them while opening. The window is then saved, and the
// sampled colours are counted. The count only rules out a blank picture; whether the layout looks
// right is left to the person viewing the PNG.
class Screenshot : public LogicWindowsTest {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so neither the base set-up nor the test body runs
        // on another platform, though GoogleTest still calls TearDown.
        if (QGuiApplication::platformName() != "xcb") {
            GTEST_SKIP() << "no X display; run under xvfb-run";
        }
        LogicWindowsTest::SetUp();
        Configure({.expansion = 1, .mode32 = 1});
    }

    // Lets the window be mapped and painted, then saves it; returns the image.
    QImage Save(tk::Form& form, const char* name) {
        return SaveScreenshot(form.Window(), name, DSO_SCREENSHOT_DIR);
    }

    // Samples every second pixel in both directions, so a 100 x 60 image costs 50 x 30 = 1500
    // lookups. Details one pixel wide on odd rows or columns can be missed, and an empty image
    // gives 0.
    static int DistinctColours(const QImage& image) {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                colours.insert(image.pixel(x, y));
            }
        }
        return static_cast<int>(colours.size());
    }
};

TEST_F(Screenshot, GroupSetupWindow) {
    p.laGroups.CurGroup[0] = 9;
    logic::munsTATE_Click();
    logic::state& w = logic::GroupWindow();
    ASSERT_TRUE(w.Window()->isVisible());
    const QImage image = Save(w, "group_setup");
    EXPECT_EQ(image.width(), w.Window()->width());
    EXPECT_GT(DistinctColours(image), 3); // controls and text were painted
}

TEST_F(Screenshot, TrackWindow) {
    p.laGroups.EditView = 1;
    logic::munsTATETIMING_Click();
    logic::channel& w = logic::TrackWindow();
    w.VScroll4.SetValue(8);
    ASSERT_TRUE(w.Window()->isVisible());
    const QImage image = Save(w, "track_edit");
    EXPECT_GT(DistinctColours(image), 3);
}

TEST_F(Screenshot, PodWindow) {
    p.driver.LaPresent[0] = 1;
    p.driver.LaPresent[1] = 1;
    // The fill has to come before the single 0, which it would otherwise overwrite; the picture
    // then shows both pod modes.
    p.driver.pPodMode.fill(1);
    p.driver.pPodMode[1] = 0;
    p.trigger.v_tshd.fill(98);
    logic::pod_Click();
    logic::mode& w = logic::PodWindow();
    ASSERT_TRUE(w.Window()->isVisible());
    const QImage image = Save(w, "pod_mode");
    EXPECT_GT(DistinctColours(image), 3);
}

TEST_F(Screenshot, PatternEditor) {
    // The buffers must exist before RowAddress is asked for a row to write into.
    ASSERT_TRUE(state::CreateDataBuffers(p.data, state::DataBufGeometry{0, 12, 1}, 44));
    p.model.MemLen = 1024;
    p.views.RowCount = 39;
    std::uint8_t* row = state::RowAddress(p.data, 0, 0);
    for (int i = 0; i < 1024; ++i) {
        // The cast keeps the low eight bits, so the row counts 0 to 255 four times over its 1024
        // samples.
        row[i] = static_cast<std::uint8_t>(i);
    }
    logic::pod_Click();
    logic::PodWindow().Command1.Click();
    logic::pattern& w = logic::PatternWindow();
    w.VScroll1.SetValue(1);
    ASSERT_TRUE(w.Window()->isVisible());
    const QImage image = Save(w, "pattern_editor");
    EXPECT_GT(DistinctColours(image), 3);
}

} // namespace
