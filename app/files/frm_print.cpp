#include "app/files/frm_print.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include "app/files/frm_print_preview.h"
#include "app/model/state/program_state.h"
#include "app/tools/frm_fft.h"
#include "app/views/form1.h"
#include "toolkit/services.h"

namespace files {

namespace {

constexpr int kScreenItem = 0;
constexpr int kFftItem = 1;
constexpr int kFirstViewItem = 2;
constexpr int kLastCaptureItem = 11;
constexpr double kTwipsPerInch = 1440;
constexpr int kTitlePoints = 18;
constexpr double kTitleX = 10; // twips
constexpr double kTitleY = 200;
constexpr double kPictureTop = 800;
constexpr double kUsableHeight = 8.0 / 9.0;

} // namespace

frmPrint::frmPrint() : tk::Form(tk::FormKind::Dialog) {
    SetCaption("Print");
}

QImage CaptureScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->grabWindow(0).toImage() : QImage();
}

QImage CaptureForm(const tk::Form& form) {
    QWidget* outer = form.Outer();
    return outer != nullptr ? outer->grab().toImage() : QImage();
}

void frmPrint::PrintOption(int index) {
    if (index < kScreenItem || index > kLastCaptureItem) {
        return;
    }
    QImage picture;
    if (index == kScreenItem) {
        picture = CaptureScreen();
    } else if (index == kFftItem) {
        if (const tools::frmFFT* fft = tools::FftWindowIfLoaded()) {
            picture = CaptureForm(*fft);
        }
    } else {
        const auto& wins = state::Program().views.Wins;
        if (const views::form1* view = wins[static_cast<std::size_t>(index - kFirstViewItem)]) {
            picture = CaptureForm(*view);
        }
    }
    if (!picture.isNull()) {
        Picture1 = picture;
    }
}

void PrintPictureToFitPage(QPrinter& printer, const QImage& picture, const std::string& title) {
    if (picture.isNull() || picture.height() == 0) {
        return;
    }
    printer.setPageOrientation(picture.height() < picture.width() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    const double dpi = printer.resolution();
    const double twips = dpi / kTwipsPerInch; // device pixels per twip
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double r = static_cast<double>(picture.width()) / picture.height();
    const double w = page.width();
    const double h = page.height() * kUsableHeight;
    const double printWidth = r >= w / h ? w : h * r;
    const double printHeight = r >= w / h ? w / r : h;
    QFont font = painter.font();
    font.setPointSize(kTitlePoints);
    painter.setFont(font);
    painter.drawText(
        QPointF(kTitleX * twips, kTitleY * twips + QFontMetricsF(font, &printer).ascent()),
        QString::fromStdString(title));
    painter.drawImage(QRectF(0, kPictureTop * twips, printWidth, printHeight), picture);
    painter.end();
}

void frmPrint::cmdPrint_Click() {
    std::string title;
    if (frmPrintPreview* preview = PrintPreviewIfLoaded()) {
        title = preview->Text1.Text();
    }
    PrintPictureToFitPage(tk::Printer(), Picture1, title);
}

void PrintMenuItem(int index) {
    if (index == kFftItem && state::Program().fft.FftOn != 1) {
        return;
    }
    PrintWindow().PrintOption(index);
    PrintPreviewWindow().Show();
}

} // namespace files
