/*
 * Puts the toolkit's service calls onto Qt's modal dialogs, process start, desktop opening and
 * event loop. Plain strings and enums are turned into Qt values on the way in, and what the user
 * chose is turned back on the way out, with a cancel kept apart from an empty choice where the
 * return type allows it. CurrentServices picks the installed object or a default built on first
 * use. The program's one printer lives in a slot that ResetPrinter can refill, so a reference to
 * it should be fetched anew for each use.
 */
#include "toolkit/qt_services.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include "toolkit/control.h"
#include "toolkit/file_filter.h"

namespace tk {

namespace {

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    MsgBoxResult answer;
};

// Needed because the two numberings differ: Qt's buttons are bit flags, while the program's
// answers run from 1 to 7.
constexpr ButtonAnswer kAnswers[] = {
    {QMessageBox::Ok, MsgBoxResult::Ok},         {QMessageBox::Cancel, MsgBoxResult::Cancel},
    {QMessageBox::Abort, MsgBoxResult::Abort},   {QMessageBox::Retry, MsgBoxResult::Retry},
    {QMessageBox::Ignore, MsgBoxResult::Ignore}, {QMessageBox::Yes, MsgBoxResult::Yes},
    {QMessageBox::No, MsgBoxResult::No},
};

// Buttons of each set, in the set's numbering, and the answer of closing the box.
struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    MsgBoxResult closed;
};

// Indexed by the numeric value of MsgBoxStyle, so the rows must keep that order: YesNo is 4 and
// finds the fifth row.
const ButtonSet kButtonSets[] = {
    {QMessageBox::Ok, MsgBoxResult::Ok},
    {QMessageBox::Ok | QMessageBox::Cancel, MsgBoxResult::Cancel},
    {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, MsgBoxResult::Abort},
    {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, MsgBoxResult::Cancel},
    {QMessageBox::Yes | QMessageBox::No, MsgBoxResult::No},
    {QMessageBox::Retry | QMessageBox::Cancel, MsgBoxResult::Cancel},
};

// Runs the dialog to its end. A cancel gives std::nullopt, while an accepted dialog with no file
// gives an engaged optional holding "", so callers can tell the two apart.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request, bool save) {
    const auto dialog = MakeFileDialog(request, save);
    if (dialog->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog->selectedFiles();
    return files.isEmpty() ? std::string() : FromQ(files.front());
}

} // namespace

QMessageBox::StandardButtons ButtonsOf(MsgBoxStyle style) {
    return kButtonSets[static_cast<int>(style)].buttons;
}

// Maps Qt's button to the program's answer. A value that is not a button of the set, such as
// NoButton, gives the set's closing answer: for YesNo that is No, for AbortRetryIgnore it is
// Abort.
MsgBoxResult AnswerOf(QMessageBox::StandardButton pressed, MsgBoxStyle style) {
    const ButtonSet& set = kButtonSets[static_cast<int>(style)];
    if (set.buttons & pressed) {
        for (const ButtonAnswer& a : kAnswers) {
            if (pressed == a.button) {
                return a.answer;
            }
        }
    }
    return set.closed;
}

MsgBoxResult QtServices::MsgBox(const std::string& prompt, MsgBoxStyle buttons,
                                const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, ToQ(title), ToQ(prompt), ButtonsOf(buttons));
    // With standard buttons, exec() returns the StandardButton value of the one pressed, which
    // makes the cast valid.
    return AnswerOf(static_cast<QMessageBox::StandardButton>(box.exec()), buttons);
}

std::string QtServices::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
    // getText reports a cancel only through this flag; the result folds it into "", so a caller
    // can't tell it from an empty answer.
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, ToQ(title), ToQ(prompt), QLineEdit::Normal,
                                               ToQ(defaultText), &ok);
    return ok ? FromQ(text) : std::string();
}

std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request, bool save) {
    auto dialog = std::make_unique<QFileDialog>(nullptr, ToQ(request.title), ToQ(request.initDir));
    // Qt wants this option set before the other dialog properties, so it comes first.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a save name a file that doesn't exist yet; an open accepts only an existing
    // one.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(ParseFileFilter(request.filter));
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // filterIndex counts from 1 and the list from 0. With two filters, index 2 picks the
        // second, while 0 or 3 falls outside the list and gives the first.
        dialog->selectNameFilter(filters.value(request.filterIndex - 1, filters.front()));
    }
    // Clears one bit and keeps the dialog's other filter flags, so that patterns match whatever
    // the case.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    if (!request.fileName.empty()) {
        dialog->selectFile(ToQ(request.fileName));
    }
    return dialog;
}

std::optional<std::string> QtServices::ShowOpen(const FileDialogRequest& request) {
    return RunFileDialog(request, false);
}

std::optional<std::string> QtServices::ShowSave(const FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

std::optional<OleColor> QtServices::ShowColor(OleColor initial) {
    // getColor signals a cancel by returning an invalid colour, not by a separate flag.
    const QColor c = QColorDialog::getColor(ToQColor(initial));
    if (!c.isValid()) {
        return std::nullopt;
    }
    return ToOleColor(c);
}

// The dialog works directly on the caller's printer, so accepted choices are already in it on
// return.
bool QtServices::ShowPrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

bool QtServices::StartProcess(const std::string& program,
                              const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments) {
        args << ToQ(a);
    }
    // The started process runs on its own and outlives the program; the result tells only whether
    // it started, not how it ended.
    return QProcess::startDetached(ToQ(program), args);
}

bool QtServices::OpenDocument(const std::string& target) {
    const QString t = ToQ(target);
    // Only these three prefixes, in either case, are parsed as addresses. Everything else is taken
    // as a local path, where fromLocalFile keeps characters such as "#" as part of the file name.
    const bool address = t.startsWith("http://", Qt::CaseInsensitive) ||
                         t.startsWith("https://", Qt::CaseInsensitive) ||
                         t.startsWith("mailto:", Qt::CaseInsensitive);
    return QDesktopServices::openUrl(address ? QUrl(t) : QUrl::fromLocalFile(t));
}

void QtServices::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtServices::WaitEvents(int maxMs) {
    // The timer bounds the wait: it is the event that ends it when nothing else arrives.
    QTimer wake;
    wake.setSingleShot(true);
    // A negative limit counts as 0, so the timer fires at once and the call doesn't block.
    wake.start(maxMs < 0 ? 0 : maxMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

namespace {

QtServices& DefaultServices() {
    static QtServices services;
    return services;
}

// Not owned: the installer must keep the object alive until another one, or nullptr, takes its
// place.
Services* installed = nullptr;

} // namespace

Services* InstallServices(Services* services) {
    Services* previous = installed;
    installed = services;
    return previous;
}

// Looked up on every call, so a newly installed object takes effect with the next service call.
Services& CurrentServices() {
    return installed != nullptr ? *installed : DefaultServices();
}

namespace {

// Made on first use, after the application object, and kept for the whole run.
std::unique_ptr<QPrinter>& PrinterSlot() {
    static std::unique_ptr<QPrinter> printer;
    if (!printer) {
        printer = std::make_unique<QPrinter>();
    }
    return printer;
}

} // namespace

// The reference is valid only until the next ResetPrinter, which destroys the object behind it.
QPrinter& Printer() {
    return *PrinterSlot();
}

void ResetPrinter() {
    std::unique_ptr<QPrinter>& slot = PrinterSlot();
    // Built beside the old printer, because the settings below are still read from that one.
    auto fresh = std::make_unique<QPrinter>();
    // A PDF printer is identified by its output file, a real one by its name. With neither, the
    // fresh printer keeps the default target.
    if (slot->outputFormat() == QPrinter::PdfFormat) {
        fresh->setOutputFileName(slot->outputFileName());
    } else if (!slot->printerName().isEmpty()) {
        fresh->setPrinterName(slot->printerName());
    }
    // What "Print Setup..." chose stays chosen.
    fresh->setPageLayout(slot->pageLayout());
    fresh->setCopyCount(slot->copyCount());
    fresh->setCollateCopies(slot->collateCopies());
    fresh->setDuplex(slot->duplex());
    fresh->setColorMode(slot->colorMode());
    fresh->setPageOrder(slot->pageOrder());
    // Must stay last: the assignment destroys the old printer.
    slot = std::move(fresh);
}

} // namespace tk
