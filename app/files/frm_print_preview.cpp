#include "app/files/frm_print_preview.h"

#include <algorithm>

#include <QFontMetrics>
#include <QWidget>

#include "app/files/frm_print.h"
#include "app/mainwindow/dso_q7.h"

namespace files {

namespace {

// Page geometry in twips: A4 at 15 twips a millimetre, turned to landscape.
constexpr double kTwipsPerMm = 15;
constexpr double kPageWidth = kTwipsPerMm * 297;
constexpr double kPageHeight = kTwipsPerMm * 210;
constexpr double kMargin = kTwipsPerMm * 10;
constexpr double kPictureInset = kTwipsPerMm * 20; // margin and a further 10 mm
constexpr double kPageLeft = 250;
constexpr double kPageTop = 250;
constexpr double kWindowBelowPage = 1000; // added to the page's and the title's height
constexpr double kWindowBesidePage = 500;
constexpr double kTitleAboveBottom = 500;
constexpr double kButtonsAboveBottom = 400;
constexpr double kPrintButtonRight = 250; // right of the window's middle
constexpr double kExitButtonRight = 1100;
constexpr double kButtonWidth = 800;
constexpr double kButtonHeight = 360;
// Room a text box keeps around its text (frame, margins and the text cursor), in pixels.
constexpr int kTitleRoomPixels = 16;

double PixelsToTwips(int pixels) {
    return pixels * tk::kTwipsPerPixel;
}

} // namespace

frmPrintPreview::frmPrintPreview()
    : tk::Form(tk::FormKind::Dialog), picPreview(*this), Text1(*this), Command1(*this, "Print"),
      cmdExit(*this, "Exit(&X)") {
    SetCaption("Preview");
    QFont font("MS Sans Serif");
    font.setPointSize(18);
    Text1.SetFont(font);
    Command1.Click = [] { PrintWindow().cmdPrint_Click(); };
    cmdExit.Click = [this] { Unload(); };
}

void frmPrintPreview::Form_Load() {
    Text1.SetText(mainwindow::MainWindow().Caption());
    picPreview.Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
    // The title box is as high as its font needs. So that the whole title can be read, it
    // takes a line of its own under the page, the buttons the line below it, and the box is at
    // least as wide as the title. The box ends the page's left margin short of the window's
    // outer edge, so that no window frame, whatever its width, covers its end.
    const QWidget* title = Text1.Widget();
    const double titleHeight = PixelsToTwips(title->sizeHint().height());
    const double titleWidth = PixelsToTwips(
        QFontMetrics(title->font()).horizontalAdvance(tk::ToQ(Text1.Text())) + kTitleRoomPixels);
    const double boxWidth = std::max(kPageWidth + kWindowBesidePage - kPageLeft, titleWidth);
    const double width = boxWidth + kPageLeft;
    const double height = kPageHeight + kWindowBelowPage + titleHeight + kButtonHeight;
    Move(Left(), Top(), width, height);
    const double titleTop = height - titleHeight - kButtonHeight - kTitleAboveBottom;
    Text1.Move(0, titleTop, boxWidth, titleHeight);
    const double buttonsTop = height - kButtonHeight - kButtonsAboveBottom;
    Command1.Move(width / 2 + kPrintButtonRight, buttonsTop, kButtonWidth, kButtonHeight);
    cmdExit.Move(width / 2 + kExitButtonRight, buttonsTop, kButtonWidth, kButtonHeight);
    Preview();
}

void frmPrintPreview::Preview() {
    constexpr double w = kPageWidth;
    constexpr double h = kPageHeight;
    picPreview.Cls();
    picPreview.Line(kMargin, kMargin, w - kMargin, kMargin, 0);
    picPreview.Line(w - kMargin, kMargin, w - kMargin, h - kMargin, 0);
    picPreview.Line(w - kMargin, h - kMargin, kMargin, h - kMargin, 0);
    picPreview.Line(kMargin, h - kMargin, kMargin, kMargin, 0);
    const QImage& picture = PrintWindow().Picture1;
    if (picture.isNull()) {
        return;
    }
    // The page's width inside the margins, the height by the same factor: a picture taller
    // than the page allows runs past the area's lower edge, which cuts it.
    const double width = w - 4 * kMargin;
    const double k = width / picture.width();
    picPreview.PaintPicture(picture, kPictureInset, kPictureInset, width, k * picture.height());
}

} // namespace files
