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
    // Prints the preview's title and the picture on the toolkit's printer; errors are ignored.
    void cmdPrint_Click();

    QImage Picture1; // the last captured picture
};

QImage CaptureScreen();
// The window with its frame.
QImage CaptureForm(const tk::Form& form);

// Prints `title` at 18 points and `picture` fitted to the page: landscape when the picture is
// wider than high, the full printable width or 8/9 of the printable height.
void PrintPictureToFitPage(QPrinter& printer, const QImage& picture, const std::string& title);

// The print menu item `index`: captures, then shows the preview ("&FFt" does nothing while the
// FFT window is closed; "&Timing View11" only shows the preview).
void PrintMenuItem(int index);

frmPrint& PrintWindow();

} // namespace files
