#include "app/files/frm_print_preview.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "app/files/frm_print.h"
#include "app/mainwindow/dso_q7.h"

namespace files {

namespace {

constexpr double kTwipsPerMm = 15;
constexpr double kPageWidth = kTwipsPerMm * 297; // A4 in landscape
constexpr double kPageHeight = kTwipsPerMm * 210;
constexpr double kMargin = kTwipsPerMm * 10;
constexpr double kPictureInset = kTwipsPerMm * 20; // margin and a further 10 mm
// Share of the screen's available area the page may take, leaving room for the frame, the
// title box and the buttons.
constexpr double kScreenWidthShare = 0.85;
constexpr double kScreenHeightShare = 0.75;

// How much larger than 15 twips a millimetre the page is drawn: as large as fits the screen.
double FittingPageScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 1;
    }
    const QRect area = screen->availableGeometry();
    const double pageWidth = tk::TwipsToPixels(kPageWidth);
    const double pageHeight = tk::TwipsToPixels(kPageHeight);
    const double scale = std::min(area.width() * kScreenWidthShare / pageWidth,
                                  area.height() * kScreenHeightShare / pageHeight);
    return std::max(scale, 1.0);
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
    pageScale_ = FittingPageScale();
    const double pageWidth = kPageWidth * pageScale_;
    const double pageHeight = kPageHeight * pageScale_;
    picPreview.Move(250, 250, pageWidth, pageHeight);
    const double textHeight = 40 * tk::kTwipsPerPixel;
    const double height = pageHeight + 1000 + textHeight;
    const double width = pageWidth + 500;
    Move(Left(), Top(), width, height);
    Text1.Move(0, height - textHeight - 500, width / 2, textHeight);
    Command1.Move(width / 2 + 250, height - textHeight - 400, 800, 360);
    cmdExit.Move(width / 2 + 1100, height - textHeight - 400, 800, 360);
    Preview();
}

void frmPrintPreview::Preview() {
    // Page coordinates, enlarged by the page scale.
    const double z = pageScale_;
    const double w = kPageWidth * z;
    const double h = kPageHeight * z;
    const double m = kMargin * z;
    picPreview.Cls();
    picPreview.Line(m, m, w - m, m, 0);
    picPreview.Line(w - m, m, w - m, h - m, 0);
    picPreview.Line(w - m, h - m, m, h - m, 0);
    picPreview.Line(m, h - m, m, m, 0);
    const QImage& picture = PrintWindow().Picture1;
    if (picture.isNull()) {
        return;
    }
    const double width = w - 4 * m;
    const double k = width / (picture.width() * tk::kTwipsPerPixel);
    const double height = k * picture.height() * tk::kTwipsPerPixel;
    picPreview.PaintPicture(picture, kPictureInset * z, kPictureInset * z, width, height);
}

} // namespace files
