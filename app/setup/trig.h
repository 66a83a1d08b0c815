#pragma once
// The trigger window: trigger words and the trigger sequencer.

#include "toolkit/form.h"
#include "toolkit/list_controls.h"

namespace setup {

class trig : public tk::Form {
  public:
    trig();

    tk::ComboBox Combo3; // source of the current trigger word
};

// The trigger window, created hidden and loaded the first time it is touched
// (app/mainwindow/windows.cpp).
trig& TrigWindow();

} // namespace setup
