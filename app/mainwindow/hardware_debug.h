#pragma once
// The hardware-debug window: a service agent's choice of a hardware self-test, accepted only
// while the code box holds the access code, and the amplifier-adjust choice. Both reach the
// oscilloscope library through DsoShadow.

#include "toolkit/buttons.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/text_box.h"

namespace mainwindow {

class testhardware : public tk::Form {
  public:
    testhardware();

    tk::Label Label1;
    tk::TextBox Text1; // the access code
    tk::CommandButton Command1;
    tk::Label Label2;
    tk::ComboBox Combo1; // the test list
    tk::Label Label3;
    tk::ComboBox Combo2; // the amplifier list

    // Shows the stored choices and code; the stored choices and driver bytes keep their values
    // while the window is filled.
    void Fill();

    void Text1_Change();
    void Combo1_Click();
    void Combo2_Click();

  private:
    bool filling_ = false;
};

// The hardware-debug window, created on first use (app/mainwindow/windows.cpp).
testhardware& HardwareDebugWindow();

} // namespace mainwindow
