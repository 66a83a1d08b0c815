#pragma once
// The math window "Function setup": math channels M1..M4 of a view computed from two analog
// sources, each at a volts/div and an offset row of its own.

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/scroll_bar.h"

namespace tools {

class frmFunction : public tk::Form {
  public:
    frmFunction();

    void VScroll1_Change();
    void VScroll2_Change();
    void Ok_Click();
    void exit_Click();
    void Form_Unload(int& Cancel) override;

    tk::ControlArray<tk::Frame> Frame1;
    // (0) the math channel "M1".."M4"; (1), (2) the sources of two-channel models, "None", "A1",
    // "A2"; (4), (5) those of the other models, filled when the window opens; (3) volts/div.
    tk::ControlArray<tk::ComboBox> cmbSource;
    tk::ComboBox cmbOperate;
    tk::ScrollBar VScroll1; // offset row 3..253
    tk::ScrollBar VScroll2; // timing view
    tk::Label Label6;       // offset readout
    tk::Label Label8;       // view number, counted from 1
    tk::ControlArray<tk::CommandButton> Ok;
    tk::CommandButton exit;
    tk::CommandButton Command1; // status text
    tk::ControlArray<tk::Label> Caption;

  private:
    void cmbSource_Change(int index);
    // The list pair that holds Source1 and Source2 for the model's channel count.
    int FirstSourceList() const;
};

// Fills the source lists for the model, restores the window from MathState and shows it: the
// body of the "&Backup" menu item.
void OpenFunctionWindow();

// The math window, created hidden and loaded the first time it is touched
// (app/mainwindow/windows.cpp).
frmFunction& FunctionWindow();

} // namespace tools
