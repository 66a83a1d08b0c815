/*
 * Builds the About dialog from a table of label positions and captions, then replaces the hardware
 * caption with one read from the detection result in the program state. The constructor does the
 * layout, wires OK, Escape and the web address label, and ends with ShowHardwareVersion; calling
 * that again refreshes the label after a later detection. OK and Escape share one handler that
 * unloads the form.
 */
#include "app/mainwindow/about_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "app/mainwindow/form_font.h"
#include "app/mainwindow/maker.h"
#include "app/model/state/program_state.h"
#include "toolkit/services.h"

namespace mainwindow {

namespace {

// Positions and sizes here are in twips, except kIconPixels.
constexpr double kWidth = 6072, kHeight = 4500;
// Colours keep blue in the high byte and red in the low one, so 0x0000FF is red.
constexpr tk::OleColor kRed = 0x0000FF;
constexpr tk::OleColor kWhite = 0xFFFFFF;
constexpr tk::OleColor kGrey = 0x808080;
constexpr double kTextLeft = 1080, kLabelHeight = 240, kTextWidth = 4800;
constexpr double kSeparatorY = 3840;
constexpr int kIconPixels = 32;

struct LabelDesign {
    // A pointer to member, so the table can be constexpr and the constructor can apply it to its
    // own labels through this->*.
    tk::Label frmAbout::*label;
    double left, top, width;
    const char* caption;
};

constexpr LabelDesign kLabels[] = {
    {&frmAbout::Label1, kTextLeft, 240, kTextWidth, maker::kRights},
    {&frmAbout::Label6, kTextLeft, 480, kTextWidth, maker::kRights2},
    {&frmAbout::Label2, kTextLeft, 1020, 2400, "Software Version 03.25.2009."},
    {&frmAbout::Label13, 3600, 1020, 2280, "Hardware Version 1"},
    {&frmAbout::Label3, kTextLeft, 1260, kTextWidth, maker::kName},
    {&frmAbout::Label4, kTextLeft, 1500, kTextWidth, maker::kAddress1},
    {&frmAbout::Label5, kTextLeft, 1740, kTextWidth, maker::kAddress2},
    {&frmAbout::Label7, kTextLeft, 1980, kTextWidth, maker::kPhone},
    {&frmAbout::Label8, kTextLeft, 2280, kTextWidth, maker::kWebAddress},
};

} // namespace

const char* HardwareVersionText(int hardwareVersionFlag) {
    // Any nonzero flag counts as the second version.
    return hardwareVersionFlag != 0 ? "Hardware Version 2" : "Hardware Version 1";
}

frmAbout::frmAbout()
    : tk::Form(tk::FormKind::Dialog), picIcon(*this), Label1(*this), Label6(*this), Label2(*this),
      Label13(*this), Label3(*this), Label4(*this), Label5(*this), Label7(*this), Label8(*this),
      cmdOK(*this, "OK") {
    SetCaption("About dsoQ7xx");
    UseFormFont(*Window());
    Move(0, 0, kWidth, kHeight);
    // Fixes the size that Move has just given, so this must follow Move.
    Window()->setFixedSize(Window()->size());
    picIcon.Move(240, 240, 480, 480);
    picIcon.Text()->setPixmap(QApplication::windowIcon().pixmap(kIconPixels));
    for (const LabelDesign& d : kLabels) {
        tk::Label& label = this->*d.label;
        label.Move(d.left, d.top, d.width, kLabelHeight);
        label.SetCaption(d.caption);
        label.SetForeColor(kRed);
    }
    // The software version is sized to its text.
    Label2.SetWidth(QFontMetrics(Label2.Font()).horizontalAdvance(tk::ToQ(Label2.Caption())) *
                        tk::kTwipsPerPixel +
                    kLabelHeight);
    Line1.Load(0, *this).Move(120, kSeparatorY, 5679, kSeparatorY);
    Line1[0].SetBorderColor(kWhite);
    Line1[0].SetBorderWidth(2);
    Line1.Load(1, *this).Move(240, kSeparatorY, 5814, kSeparatorY);
    Line1[1].SetBorderColor(kGrey);
    cmdOK.Move(2280, 3960, 1260, 345);
    cmdOK.Button()->setDefault(true);
    cmdOK.Click = [this] { cmdOk_Click(); };
    Label8.Click = [this] { Label8_Click(); };
    // OK is also the cancel button.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), Window());
    QObject::connect(cancel, &QShortcut::activated, Window(), [this] { cmdOk_Click(); });
    // Runs after the table loop, which would otherwise put its fixed text back into Label13.
    ShowHardwareVersion();
}

void frmAbout::ShowHardwareVersion() {
    Label13.SetCaption(
        HardwareVersionText(state::Program().driver.DsoState[dsow3::state::kHardwareVersion]));
}

void frmAbout::cmdOk_Click() {
    Unload();
}

void frmAbout::Label8_Click() {
    // The caption doubles as the address to open, so changing the label text changes the target.
    tk::OpenDocument(Label8.Caption());
}

} // namespace mainwindow
