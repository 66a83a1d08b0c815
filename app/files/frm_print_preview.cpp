#include "app/files/frm_print_preview.h"

#include "app/files/frm_print.h"
#include "app/mainwindow/dso_q7.h"

namespace files {

namespace {

constexpr double kTwipsPerMm = 15;
constexpr double kPageWidth = kTwipsPerMm * 297; // A4 in landscape
constexpr double kPageHeight = kTwipsPerMm * 210;
constexpr double kMargin = kTwipsPerMm * 10;
constexpr double kPictureInset = kTwipsPerMm * 20; // margin and a further 10 mm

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
    picPreview.Move(250, 250, kPageWidth, kPageHeight);
    const double textHeight = 40 * tk::kTwipsPerPixel;
    const double height = kPageHeight + 1000 + textHeight;
    const double width = kPageWidth + 500;
    Move(Left(), Top(), width, height);
    Text1.Move(0, height - textHeight - 500, width / 2, textHeight);
    Command1.Move(width / 2 + 250, height - textHeight - 400, 800, 360);
    cmdExit.Move(width / 2 + 1100, height - textHeight - 400, 800, 360);
    Preview();
}

void frmPrintPreview::Preview() {
    picPreview.Cls();
    picPreview.Line(kMargin, kMargin, kPageWidth - kMargin, kMargin, 0);
    picPreview.Line(kPageWidth - kMargin, kMargin, kPageWidth - kMargin, kPageHeight - kMargin, 0);
    picPreview.Line(kPageWidth - kMargin, kPageHeight - kMargin, kMargin, kPageHeight - kMargin, 0);
    picPreview.Line(kMargin, kPageHeight - kMargin, kMargin, kMargin, 0);
    const QImage& picture = PrintWindow().Picture1;
    if (picture.isNull()) {
        return;
    }
    const double width = kPageWidth - 4 * kMargin;
    const double k = width / (picture.width() * tk::kTwipsPerPixel);
    const double height = k * picture.height() * tk::kTwipsPerPixel;
    picPreview.PaintPicture(picture, kPictureInset, kPictureInset, width, height);
}

} // namespace files
