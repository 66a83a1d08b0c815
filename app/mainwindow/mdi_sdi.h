#pragma once
// The start-up dialog, so far with the controls hardware detection writes: the demo-model boxes
// and the frame of the 32-channel expansion.

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

namespace mainwindow {

inline constexpr int kDemoModelBoxes = 11; // Check1(0..10)

class MDI_SDI : public tk::Form {
  public:
    MDI_SDI();

    tk::ControlArray<tk::CheckBox> Check1; // (0..10) demo models; hidden as designed
    tk::Frame Frame3;                      // "Expand to 32 channels LA"
};

// The start-up dialog, created hidden and loaded the first time it is touched
// (app/mainwindow/windows.cpp).
MDI_SDI& StartupDialog();

} // namespace mainwindow
