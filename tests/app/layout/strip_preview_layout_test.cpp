// Small controls a person must still read whole: the toolbar's parameter strip (each bar shows
// both its arrows inside the strip, the boxes' captions stand on one line) and the print
// preview of a timing view (its title readable whole beside the page). Under Xvfb with a window
// manager each case saves a picture.
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <string>
#include <vector>

#include "app/files/frm_print.h"
#include "app/files/frm_print_preview.h"
#include "app/views/form1.h"
#include "tests/app/layout/layout_check.h"
#include "tests/app/screenshot.h"
#include "tests/app/startup/startup_fixture.h"

namespace layout_test {
namespace {

std::string Joined(const Findings& findings) {
    std::string text;
    for (const std::string& f : findings) {
        text += f + "\n";
    }
    return text;
}

std::string Scale() {
    return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toStdString();
}

// The part of the bar that its arrow `arrow` takes, as the style draws it.
QRect ArrowOf(const QScrollBar* bar, QStyle::SubControl arrow) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, arrow, bar);
}

class StripAndPreview : public startup_test::StartupTest {};

// Each bar of the strip shows both arrows whole: nothing of the main window cuts them off, and
// the boxes' captions start on one line, the taller slope box's with the others.
TEST_F(StripAndPreview, StripBarsShowBothArrowsAndCaptionsStandInLine) {
    StartUp();
    QApplication::processEvents();
    mainwindow::DsoQ7& m = Main();
    std::vector<tk::ScrollBar*> bars{&m.VScroll1, &m.VScroll2, &m.VScroll4, &m.VScroll5,
                                     &m.VScroll6, &m.VScroll7, &m.VScroll8};
    m.VScroll3.ForEach([&](int, tk::ScrollBar& bar) { bars.push_back(&bar); });
    for (tk::ScrollBar* b : bars) {
        const auto* bar = qobject_cast<const QScrollBar*>(b->Widget());
        ASSERT_NE(bar, nullptr);
        const QRect seen = bar->visibleRegion().boundingRect();
        for (const QStyle::SubControl arrow :
             {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            const QRect r = ArrowOf(bar, arrow);
            EXPECT_FALSE(r.isEmpty()) << "bar at " << bar->x();
            EXPECT_TRUE(seen.contains(r))
                << "bar at " << bar->x() << ": arrow " << r.y() << "+" << r.height() << " of "
                << seen.y() << "+" << seen.height() << " shown";
        }
    }
    // Where a box shows its caption: its text cursor's place.
    const auto caption = [](const QLineEdit* e) {
        return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().translated(e->pos());
    };
    const QRect first = caption(m.Text1.Edit());
    for (const tk::TextBox* box : {&m.Text2, &m.Text3, &m.Text4, &m.Text5, &m.Text6, &m.Text7}) {
        const QLineEdit* e = box->Edit();
        EXPECT_EQ(caption(e).top(), first.top()) << e->text().toStdString();
        EXPECT_EQ(e->geometry().bottom(), m.Text1.Edit()->geometry().bottom())
            << e->text().toStdString();
    }
    if (QGuiApplication::platformName() != "offscreen") {
        SaveScreenshot(m.Window(), "layout-strip-x" + Scale(), ScreenshotDir(),
                       ScreenshotGrab::ScreenFrame);
    }
}

// The preview of a timing view: the page as the fixed sheet, and the title, the main window's
// long caption, readable whole in its box beside nothing that covers it.
TEST_F(StripAndPreview, PreviewShowsItsWholeTitle) {
    StartUp();
    QApplication::processEvents();
    files::PrintMenuItem(2); // "&Timing View1"
    files::frmPrintPreview& preview = files::PrintPreviewWindow();
    QApplication::processEvents();
    ASSERT_TRUE(preview.Outer()->isVisible());
    EXPECT_EQ(preview.Text1.Text(), Main().Caption());
    EXPECT_EQ(Joined(ControlFindings(preview.Outer(), "preview")), "");
    if (QGuiApplication::platformName() != "offscreen") {
        SaveScreenshot(preview.Outer(), "layout-preview-x" + Scale(), ScreenshotDir(),
                       ScreenshotGrab::ScreenFrame);
    }
}

} // namespace
} // namespace layout_test
