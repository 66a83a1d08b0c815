#pragma once
// The main window: the MDI frame with the menus, the toolbar's parameter strip and the timers.

#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/timer.h"

namespace mainwindow {

inline constexpr int kTimingItems = 10; // munTiming(0..9)

class DsoQ7 : public tk::MdiForm {
  public:
    DsoQ7();

    // Menus.
    tk::MenuItem menufile;
    tk::MenuItem mnuLoaddataoption;
    tk::ControlArray<tk::MenuItem> mnuLoaddata; // (0..15)
    tk::MenuItem mnuSaveTxt;
    tk::ControlArray<tk::MenuItem> mnuSaveTxtCh; // (0..7)
    tk::MenuItem runprogram;                     // starts a further copy; disabled as designed
    tk::MenuItem menuview;
    tk::ControlArray<tk::MenuItem> Parameter_window; // (0) tall, (1) wide
    tk::MenuItem mnuSearch;
    tk::MenuItem mnuFreq;
    tk::ControlArray<tk::MenuItem> mnuCount; // (0..3) counters A1..A4
    tk::MenuItem mnuFreqRes;
    tk::ControlArray<tk::MenuItem> mnuCountRes; // (1..2)
    tk::MenuItem mnujitter;
    tk::ControlArray<tk::MenuItem> mnuPjitter; // (0..3)
    tk::MenuItem munsTATEview;
    tk::MenuItem menutiming;
    tk::ControlArray<tk::MenuItem> munTiming; // (0..9) checked = view open
    tk::MenuItem pod;                         // shown while the 32-channel expansion is in use
    tk::MenuItem menuwindow;
    tk::MenuItem mnuXYplot;

    // The parameter strip.
    tk::ScrollBar VScroll1, VScroll2;         // volts/div of the pair's channels
    tk::ControlArray<tk::ScrollBar> VScroll3; // (0..1) positions
    tk::ScrollBar VScroll5;                   // trigger level or threshold
    tk::ScrollBar VScroll7;                   // trigger source
    tk::ScrollBar VScroll8;                   // sample rate

    tk::Timer Timer1; // hides the trigger-level marker
};

// The main window, created on first use (app/mainwindow/windows.cpp).
DsoQ7& MainWindow();

} // namespace mainwindow
