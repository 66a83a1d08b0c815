// The Parameters window as a person sees it: shown in a real window on the X display (run the
// program under xvfb-run) and saved as form2.png in this test's build folder. Without a display
// the test is skipped.

#include <cstdlib>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "app/model/arrange_parameters.h"
#include "app/model/record_depth.h"
#include "app/model/time_base.h"
#include "tests/app/setup/form2_fixture.h"

namespace {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// Chosen before the test environment makes the application object: the X platform when there is
// a display, offscreen otherwise. The window needs no session bus; without one the X platform's
// attempt to reach it leaves a buffer of the D-Bus library behind, which the leak checker reports.
[[maybe_unused]] const bool kPlatformChosen = [] {
    return setenv("QT_QPA_PLATFORM", HasDisplay() ? "xcb" : "offscreen", 1) == 0 &&
           setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) == 0;
}();

void RunEventsFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

using Form2Screenshot = Form2Test;

TEST_F(Form2Screenshot, ShownOnTheDisplay) {
    if (!HasDisplay()) {
        GTEST_SKIP() << "no X display; run under xvfb-run";
    }
    p.model.ModelCode = 35;
    p.model.laJ313mode = 1;
    p.acquisition.Depth = 7;
    p.timebase.Rate = 8;
    PresetChannels();
    Main().Parameter_window[1].SetChecked(true); // the wide variant
    model::ArrangeParameterWindow();
    model::FillMemoryList();
    p.ui.BusyFlag = 0;
    setup::Form2& f = F2();
    f.Combo2.SetListIndex(0);
    f.Combo9.SetListIndex(1);
    f.Combo11.SetListIndex(1);
    f.Combo15.SetListIndex(2);
    f.Combo10[1].SetListIndex(3);
    f.Combo16[2].SetListIndex(5);
    f.Combo8.SetListIndex(1);
    f.Combo13.SetListIndex(0);
    f.VScroll1[0].SetValue(100);
    f.Combo4.SetListIndex(2);
    f.Show();
    RunEventsFor(500);

    QWidget* window = f.Outer();
    ASSERT_TRUE(window->isVisible());
    const QPixmap shot = window->screen()->grabWindow(window->winId());
    const QImage image = shot.toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 100);
    EXPECT_GE(image.height(), 100);
    // Not one flat colour: the controls were painted.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3) {
        for (int x = 0; x < image.width() && !varied; x += 3) {
            varied = image.pixel(x, y) != first;
        }
    }
    EXPECT_TRUE(varied);
    const std::string path = std::string(DSO_TEST_ARTIFACT_DIR) + "/form2.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

} // namespace
