/*
 * Captures the screen, the FFT window or a timing view into Picture1 and prints that picture under
 * a title. PrintMenuItem takes the capture and then shows the preview, whose Print button calls
 * cmdPrint_Click. That method takes the title from the preview and prints on the toolkit's shared
 * printer, asking for a PDF file first when no printer is available. Because the printer is
 * shared, its file name is cleared after such a print and the printer is replaced after a failed
 * one.
 */
#include "app/files/frm_print.h"

#include <optional>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTimer>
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
// Time for the windows below a closed menu to be drawn again before the screen is captured.
constexpr int kMenuCloseMs = 150;
constexpr const char* kPdfTitle = "Print to PDF file";
constexpr const char* kPdfFilter = "PDF File (*.pdf)|*.pdf";
constexpr const char* kPdfName = "print.pdf";
constexpr const char* kPdfExtension = ".pdf";

// Closes any open menu and lets the windows it covered paint again, so that a capture of the
// screen shows what the menus hid.
void LetMenusClose() {
    // Closing a popup can leave the menu that opened it active, so the loop goes on until none is
    // left.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    QEventLoop wait;
    QTimer::singleShot(kMenuCloseMs, &wait, &QEventLoop::quit);
    // The local loop lets repaints through while it holds back mouse and key input, so no command
    // can start during the wait.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

// The PDF file to print into when no printer is set up; std::nullopt when the user cancels.
std::optional<std::string> AskPdfFile() {
    tk::FileDialogRequest request;
    request.title = kPdfTitle;
    request.initDir = state::Program().files.StartDir;
    request.filter = kPdfFilter;
    request.fileName = kPdfName;
    std::optional<std::string> path = tk::ShowSave(request);
    if (!path || path->empty()) {
        return std::nullopt;
    }
    // Qt picks PDF output by this suffix. The test ignores case: "out.PDF" stays as it is, "out"
    // becomes "out.pdf".
    if (!QString::fromStdString(*path).endsWith(kPdfExtension, Qt::CaseInsensitive)) {
        *path += kPdfExtension;
    }
    return path;
}

} // namespace

bool PrinterMissing(const QPrinter& printer) {
    // In PDF format the output file is what counts, so a printer name is not looked at.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printer.outputFileName().isEmpty();
    }
    return printer.printerName().isEmpty() ||
           !QPrinterInfo::availablePrinterNames().contains(printer.printerName());
}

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
        LetMenusClose();
        picture = CaptureScreen();
    } else if (index == kFftItem) {
        if (const tools::frmFFT* fft = tools::FftWindowIfLoaded()) {
            picture = CaptureForm(*fft);
        }
    } else {
        const auto& wins = state::Program().views.Wins;
        // Items 2..11 map to view entries 0..9. An entry without a view leaves the picture null,
        // and the previous capture stays.
        if (const views::form1* view = wins[static_cast<std::size_t>(index - kFirstViewItem)]) {
            picture = CaptureForm(*view);
        }
    }
    if (!picture.isNull()) {
        Picture1 = picture;
    }
}

bool PrintPictureToFitPage(QPrinter& printer, const QImage& picture, const std::string& title) {
    if (picture.isNull() || picture.height() == 0) {
        return false;
    }
    // The orientation has to be set before the painter begins, since Qt does not change it on an
    // active printer.
    printer.setPageOrientation(picture.height() < picture.width() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const double dpi = printer.resolution();
    // At 600 dpi this is about 0.417, so the picture's top at 800 twips lies about 333 pixels
    // down.
    const double twips = dpi / kTwipsPerInch; // device pixels per twip
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double r = static_cast<double>(picture.width()) / picture.height();
    const double w = page.width();
    const double h = page.height() * kUsableHeight;
    // The picture keeps its proportions and fills whichever side it reaches first. On a 3000 x
    // 2000 page h is about 1778 and w / h about 1.69; a 1600 x 900 picture has r of about 1.78, so
    // it prints 3000 wide and about 1688 high.
    const double printWidth = r >= w / h ? w : h * r;
    const double printHeight = r >= w / h ? w / r : h;
    QFont font = painter.font();
    font.setPointSize(kTitlePoints);
    painter.setFont(font);
    // drawText places the baseline, so the font's ascent is added to make kTitleY the top of the
    // title.
    painter.drawText(
        QPointF(kTitleX * twips, kTitleY * twips + QFontMetricsF(font, &printer).ascent()),
        QString::fromStdString(title));
    painter.drawImage(QRectF(0, kPictureTop * twips, printWidth, printHeight), picture);
    return painter.end();
}

void frmPrint::cmdPrint_Click() {
    std::string title;
    // Without a loaded preview the title stays empty and the picture still prints.
    if (frmPrintPreview* preview = PrintPreviewIfLoaded()) {
        title = preview->Text1.Text();
    }
    if (Picture1.isNull()) {
        tk::MsgBox("There is no picture to print.", tk::MsgBoxStyle::OkOnly, "Print");
        return;
    }
    std::optional<std::string> pdfFile;
    if (PrinterMissing(tk::Printer())) {
        pdfFile = AskPdfFile();
        if (!pdfFile) {
            return;
        }
        tk::Printer().setOutputFileName(QString::fromStdString(*pdfFile));
    }
    // The name is noted before printing because the reset and the clearing below would lose it for
    // the message.
    const std::string target = pdfFile ? *pdfFile
                               : tk::Printer().outputFormat() == QPrinter::PdfFormat
                                   ? tk::Printer().outputFileName().toStdString()
                                   : tk::Printer().printerName().toStdString();
    const bool printed = PrintPictureToFitPage(tk::Printer(), Picture1, title);
    if (!printed) {
        // A print that could not start leaves Qt's printer active for good, where no setting
        // can change; a fresh printer takes its place.
        tk::ResetPrinter();
    }
    if (pdfFile) {
        // The next print without a printer asks for its file again.
        tk::Printer().setOutputFileName({});
    }
    if (!printed) {
        tk::MsgBox("The picture could not be printed to " + target + ".", tk::MsgBoxStyle::OkOnly,
                   "Print");
    }
}

void PrintMenuItem(int index) {
    if (index == kFftItem && state::Program().fft.FftOn != 1) {
        return;
    }
    // Capturing comes first so that a preview not yet open stays out of the screen picture and
    // draws the new one when it loads.
    PrintWindow().PrintOption(index);
    PrintPreviewWindow().Show();
}

} // namespace files
