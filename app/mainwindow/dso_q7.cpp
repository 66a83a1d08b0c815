/*
 * Sets up the main window's starting state and connects its menu items to their handlers through
 * two tables, one for single items and one for indexed control arrays. The menu items are built by
 * default member initialisers, so they exist before the constructor body wires and marks them.
 * WireMenus connects the window's own handlers; WireCommands, called last, connects those that
 * belong to other parts of the program.
 */
#include "app/mainwindow/dso_q7.h"

#include <utility>

namespace mainwindow {

namespace {

constexpr int kTimer1Interval = 3000;
constexpr const char* kStatusPanel = "Status";

// The main window's own items.
constexpr std::pair<tk::MenuItem DsoQ7::*, void (DsoQ7::*)()> kOwnItems[] = {
    {&DsoQ7::viewcolorname, &DsoQ7::viewcolorname_Click},
    {&DsoQ7::viewtoolbar, &DsoQ7::viewtoolbar_Click},
    {&DsoQ7::mnuViewStatusBar, &DsoQ7::mnuViewStatusBar_Click},
    {&DsoQ7::mnuGrid, &DsoQ7::mnuGrid_Click},
    {&DsoQ7::displaytime, &DsoQ7::displaytime_Click},
    {&DsoQ7::displaysample, &DsoQ7::displaysample_Click},
    {&DsoQ7::displayFrequency, &DsoQ7::displayFrequency_Click},
    {&DsoQ7::data2timing, &DsoQ7::data2timing_Click},
    {&DsoQ7::data2timingbyauto, &DsoQ7::data2timingbyauto_Click},
    {&DsoQ7::timingline, &DsoQ7::timingline_Click},
    {&DsoQ7::timingdot, &DsoQ7::timingdot_Click},
    {&DsoQ7::timinglinedot, &DsoQ7::timinglinedot_Click},
    {&DsoQ7::interpolatefilter, &DsoQ7::interpolatefilter_Click},
    {&DsoQ7::timingpersistence, &DsoQ7::timingpersistence_Click},
    {&DsoQ7::refreshscreen, &DsoQ7::refreshscreen_Click},
    {&DsoQ7::Hardwaredebug, &DsoQ7::Hardwaredebug_Click},
    {&DsoQ7::windowCascade, &DsoQ7::windowCascade_Click},
    {&DsoQ7::windowTileHorizontal, &DsoQ7::windowTileHorizontal_Click},
    {&DsoQ7::windowTileVertical, &DsoQ7::windowTileVertical_Click},
    {&DsoQ7::windowArrangeIcons, &DsoQ7::windowArrangeIcons_Click},
    {&DsoQ7::Help_Topics, &DsoQ7::Help_Topics_Click},
    {&DsoQ7::About_dso, &DsoQ7::About_dso_Click},
    {&DsoQ7::Quorinwebsite, &DsoQ7::Quorinwebsite_Click},
};

// These handlers take the array index, which Wire passes on, so one entry serves a whole control
// array.
constexpr std::pair<tk::ControlArray<tk::MenuItem> DsoQ7::*, void (DsoQ7::*)(int)> kOwnArrays[] = {
    {&DsoQ7::Parameter_window, &DsoQ7::Parameter_window_Click},
    {&DsoQ7::mnuInternal, &DsoQ7::mnuInternal_Click},
    {&DsoQ7::mnurising, &DsoQ7::mnurising_Click},
    {&DsoQ7::munTiming, &DsoQ7::munTiming_Click},
    {&DsoQ7::thickness, &DsoQ7::thickness_Click},
};

} // namespace

DsoQ7::DsoQ7() {
    SetCaption("dsoQ7xx");
    WireMenus();
    mnuFileOpen.SetShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // The check marks and states the window is designed with.
    mnuLoaddata.ForEach([](int, tk::MenuItem& item) { item.SetChecked(true); });
    runprogram.SetEnabled(false);
    viewtoolbar.SetChecked(true);
    mnuGrid.SetChecked(true);
    displaytime.SetChecked(true);
    // In the arrays marked below, index 0 is the internal clock, the first timing view and the
    // normal line thickness.
    mnuInternal[0].SetChecked(true);
    munTiming[0].SetChecked(true);
    timingline.SetChecked(true);
    thickness[0].SetChecked(true);
    BuildStrip();
    sbStatusBar.AddPanel(kStatusPanel);
    // The bar follows its menu mark from the start, so the two agree.
    sbStatusBar.SetVisible(mnuViewStatusBar.Checked());
    Timer1.SetInterval(kTimer1Interval);
    // Stays stopped until other code enables it; the interval is already set by then.
    Timer1.SetEnabled(false);
    WireCommands();
}

void DsoQ7::WireMenus() {
    // The capture `handler = handler` copies the member pointer into the lambda, since C++17 does
    // not let a lambda capture a structured binding by name.
    for (const auto& [item, handler] : kOwnItems) {
        (this->*item).Click = [this, handler = handler] { (this->*handler)(); };
    }
    for (const auto& [items, handler] : kOwnArrays) {
        (this->*items).Wire(&tk::MenuItem::Click, [this, handler = handler](int i) {
            (this->*handler)(i);
        });
    }
}

} // namespace mainwindow
