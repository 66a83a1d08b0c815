// The timing view as a person reads it, in both its variants (a child of the main window and a
// free window), with every readout at its longest text: the readouts and the two lists show
// their texts whole, and no control lies over the trace area, whose own readouts (the volts/div
// captions, the header line, the electronic counter) show whole. Under Xvfb with a window
// manager each case saves a picture.
#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTest>

#include <string>
#include <vector>

#include "app/routines/views/central_redraw.h"
#include "app/views/form1.h"
#include "tests/app/layout/layout_check.h"
#include "tests/app/screenshot.h"
#include "tests/app/startup/startup_fixture.h"

namespace layout_test {
namespace {

using views::form1;

// The widest text each readout of the left column and the top strip shows in use.
struct Readout {
    tk::Label form1::*label;
    const char* longest;
};

constexpr const char* kLastPosition = "8388575"; // the last cursor of an 8-mega record
const std::vector<Readout> kReadouts{
    {&form1::Label6, kLastPosition},
    {&form1::Label7, kLastPosition},
    {&form1::Label8, "-33554488"}, // trigger delay of a one-channel record, at its earliest
    {&form1::Label12, kLastPosition},
    {&form1::Label9, "-0123.2mV"}, // a V bar's level, 125 rows from the zero line
    {&form1::Label10, "-0123.2mV"},
    {&form1::Label20, "-246.4mV"},   // V1 - V2 across the whole screen
    {&form1::Label17, "-999.89uS"},  // cursor differences, in time
    {&form1::Label18, "-8388575"},   // ... in samples
    {&form1::Label19, "999.999KHz"}, // ... as a frequency
    {&form1::Label27, "500.00uS"},   // time/div
};

// The longest volts/div caption the trace area prints for a channel.
constexpr const char* kLongestVdiv = "500mV/div";

struct ViewCase {
    const char* name;
    bool severalMonitors;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Joined(const Findings& findings) {
    std::string text;
    for (const std::string& f : findings) {
        text += f + "\n";
    }
    return text;
}

class ViewLayout : public startup_test::StartupTest,
                   public ::testing::WithParamInterface<ViewCase> {
  protected:
    form1& View() { return *p.views.Wins[0]; }
    QWidget* Window() { return View().Window(); }
};

// What is found about the list with each of its items in its closed field, in turn; no
// handler runs.
Findings ListFindings(QWidget* window, tk::ComboBox& list, const std::string& name) {
    auto* combo = qobject_cast<QComboBox*>(list.Widget());
    const std::string place =
        " at " + std::to_string(combo->x()) + "," + std::to_string(combo->y());
    Findings found;
    const int kept = combo->currentIndex();
    const QSignalBlocker quiet(combo);
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        const std::string mark =
            "QComboBox \"" + combo->currentText().toStdString() + "\"" + place + " ";
        for (const std::string& f : ControlFindings(window, name)) {
            if (f.find(mark) != std::string::npos) {
                found.push_back(f);
            }
        }
    }
    combo->setCurrentIndex(kept);
    return found;
}

// Pixels of the trace area that the window shows otherwise than the area holds them: where a
// control lies over it.
int CoveredPixels(form1& view) {
    const QImage held = view.Picture1.Image().convertToFormat(QImage::Format_RGB32);
    const QRect area = view.Picture1.Widget()->geometry();
    // The surface drawn at one pixel a logical pixel, as the area holds its picture.
    QImage seen(area.size(), QImage::Format_RGB32);
    seen.setDevicePixelRatio(1);
    view.Picture1.Widget()->parentWidget()->render(&seen, QPoint(), QRegion(area));
    int covered = 0;
    const int width = std::min(held.width(), seen.width());
    const int height = std::min(held.height(), seen.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            covered += held.pixel(x, y) != seen.pixel(x, y) ? 1 : 0;
        }
    }
    return covered;
}

TEST_P(ViewLayout, ReadoutsShowWholeAndNothingCoversTheTraceArea) {
    const ViewCase& c = GetParam();
    script_.severalMonitors = c.severalMonitors;
    StartUp();
    ASSERT_NE(p.views.Wins[0], nullptr);
    form1& view = View();
    ASSERT_EQ(view.Kind() == tk::FormKind::MdiChild, !c.severalMonitors);

    Main().mnuCount[0].Action()->trigger(); // the electronic counter of A1
    p.channels.VdivText[0] = kLongestVdiv;
    p.channels.VdivText[1] = kLongestVdiv;
    for (const Readout& r : kReadouts) {
        (view.*r.label).SetCaption(r.longest);
    }
    views::RefreshAllViews();
    QApplication::processEvents();

    EXPECT_EQ(Joined(ControlFindings(Window(), c.name)), "");
    EXPECT_EQ(Joined(ListFindings(Window(), view.Combo1, c.name)), "");
    EXPECT_EQ(Joined(ListFindings(Window(), view.Combo2, c.name)), "");
    const QWidget* area = view.Picture1.Widget();
    for (const QObject* o : area->parentWidget()->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w == nullptr || w == area || !w->isVisibleTo(Window())) {
            continue;
        }
        EXPECT_FALSE(w->geometry().intersects(area->geometry()))
            << w->metaObject()->className() << " at " << w->x() << "," << w->y() << " "
            << w->width() << "x" << w->height() << " lies over the trace area";
    }
    EXPECT_EQ(CoveredPixels(view), 0);

    if (QGuiApplication::platformName() != "offscreen") {
        const std::string scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toStdString();
        SaveScreenshot(view.Outer(), std::string("layout-view-") + c.name + "-x" + scale,
                       ScreenshotDir(), ScreenshotGrab::ScreenFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewLayout, ::testing::Values(ViewCase{"ChildView", false}, ViewCase{"FreeView", true}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace layout_test
