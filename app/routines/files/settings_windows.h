#pragma once
// The settings file's link to the windows: gathering the window values before writing, putting
// them back, and closing the windows a load leaves out of date.

#include <array>

#include "app/files/settings_controls.h"

namespace files {

// The menu check marks the settings file keeps, and the measurement-items window's options.
void ReadMarks(MenuMarks& marks, std::array<bool, kMeasureOptions>& options);
// Puts them back; setting a mark runs no handler.
void ApplyMarks(const MenuMarks& marks, const std::array<bool, kMeasureOptions>& options);

// Closes the state window ("Group edit"), when it is open.
void CloseStateWindow();
// Closes the channel, state, search and trigger windows that are open.
void CloseToolWindows();

// Reads the window values the settings file holds.
void GatherSettingsControls(SettingsControls& controls);

// Puts the window places back: both windows to their normal state, the main window's height
// only when the views are its children.
void ApplyWindowPlaces(const SettingsControls& controls);

// Puts a stored view's name boxes, trace boxes and math-trace boxes back (their handlers run).
// False when a box refused its value.
bool ApplyViewBoxes(int v, const SettingsControls& controls);

} // namespace files
