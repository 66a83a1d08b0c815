#pragma once
// Printing pictures of the screen: the whole screen, the FFT window or a timing view is captured
// into the hidden window frmPrint, shown in the preview and printed fitted to the page under a
// title line.

#include <string>

#include <QImage>

#include "toolkit/form.h"

class QPrinter;
class QWidget;

namespace files {

class frmPrint : public tk::Form {
  public:
    frmPrint();

    // Captures the source of print item `index` (0 the screen, 1 the FFT window, 2..11 the
    // timing views); other indexes, and a failing capture, keep the previous picture.
    void PrintOption(int index);
    // Prints the preview's title and the picture on the toolkit's printer. With no printer set
    // up it prints to a PDF file whose name it asks for; a print that fails says so, and the
    // printer is left ready for the next one.
    void cmdPrint_Click();

    QImage Picture1; // the last captured picture
};

QImage CaptureScreen();
// The window with its frame.
QImage CaptureForm(const tk::Form& form);

// Prints `title` at 18 points and `picture` fitted to the page: landscape when the picture is
// wider than high, the full printable width or 8/9 of the printable height. False when nothing
// could be printed (no picture, or the printer could not start or finish the page).
bool PrintPictureToFitPage(QPrinter& printer, const QImage& picture, const std::string& title);

// True when `printer` has nowhere to print: the system's printer it names does not exist (no
// printer set up) and no file was chosen for it.
bool PrinterMissing(const QPrinter& printer);

// The print menu item `index`: captures, then shows the preview ("&FFt" does nothing while the
// FFT window is closed; "&Timing View11" only shows the preview). The screen is captured once
// the menus have closed and the windows below them have been drawn again.
void PrintMenuItem(int index);

frmPrint& PrintWindow();

} // namespace files
