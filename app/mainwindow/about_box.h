#pragma once
// The About box: model caption, software and hardware versions and the maker's texts; a click
// on the web address opens it.

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/line_item.h"

namespace mainwindow {

class frmAbout : public tk::Form {
  public:
    frmAbout();

    tk::Label picIcon;
    tk::Label Label1, Label6; // notice of rights
    tk::Label Label2;         // software version
    tk::Label Label13;        // hardware version of the last detection
    tk::Label Label3;         // maker
    tk::Label Label4, Label5; // postal address
    tk::Label Label7;         // telephone and fax
    tk::Label Label8;         // web address
    tk::ControlArray<tk::LineItem> Line1;
    tk::CommandButton cmdOK;

    // Label13 from the detection result.
    void ShowHardwareVersion();

    void cmdOk_Click();
    void Label8_Click();
};

// "Hardware Version 2" when the oscilloscope library reported the second version.
const char* HardwareVersionText(int hardwareVersionFlag);

// The About box, created on first use (app/mainwindow/windows.cpp).
frmAbout& AboutWindow();

} // namespace mainwindow
