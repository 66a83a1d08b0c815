#pragma once
// The math window: math channels M1..M4 from the analog sources.

#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/list_controls.h"

namespace tools {

class frmFunction : public tk::Form {
  public:
    frmFunction();

    // (1), (2): "None", "A1", "A2" for two-channel models; (4), (5): "None", "A1".."A4".
    tk::ControlArray<tk::ComboBox> cmbSource;
};

// The math window, created hidden and loaded the first time it is touched
// (app/mainwindow/windows.cpp).
frmFunction& FunctionWindow();

} // namespace tools
