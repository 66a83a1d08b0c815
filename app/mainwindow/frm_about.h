#pragma once
// The About box, so far with the hardware-version label that hardware detection writes.

#include "toolkit/form.h"
#include "toolkit/label.h"

namespace mainwindow {

class frmAbout : public tk::Form {
  public:
    frmAbout();

    tk::Label Label13; // "Hardware Version 1" or "Hardware Version 2"
};

// The About box, created hidden and loaded the first time it is touched
// (app/mainwindow/windows.cpp).
frmAbout& AboutBox();

} // namespace mainwindow
