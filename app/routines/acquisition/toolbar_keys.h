// The toolbar's keys and the capture menus: "go" runs the capture loop, "stop" asks every wait
// and poll to end, "complete" ends a running capture at once, "Autoset" runs the auto set-up and
// "Forcetrig" forces the trigger; the repeat save's three items and the software-capture item.
#pragma once

#include <string_view>

namespace mainwindow {
class DsoQ7;
}

namespace acquisition {

// The status box after "complete", "Forcetrig" or "Autoset" pressed with a stop pending while
// another copy holds the hardware: the key's name follows.
inline constexpr char kKeyLeftOut[] = "Hardware in use by another copy, not done: ";

// Dispatches a button by its key; a button with another key does nothing.
void Toolbar1_ButtonClick(std::string_view key);

void StopKey();
void CompleteKey();
void AutosetKey();
void ForcetrigKey();

// "Save Data after capture": item 0, 1 or 2 (10, 100 or 1000 files).
void menutime_Click(int index);
// "Software capture,rate<=100hz".
void instantshow_Click();

// Puts the keys on the main window's toolbar and wires them and the marker timer; the main
// window does it as it is built. "go" pressed on the toolbar starts its loop from the main event
// loop, not nested inside the button's own press handling.
void WireToolbar(mainwindow::DsoQ7& main);

} // namespace acquisition
