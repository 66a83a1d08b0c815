#pragma once
// The settings file's link to the windows: gathering the window values before writing, and the
// routines of other windows that loading and applying run. Routines whose windows come later
// are hooks; their owners install them at start-up, and a hook not installed does nothing.

#include <array>
#include <functional>

#include "app/files/settings_controls.h"

namespace files {

struct SettingsHooks {
    // The main window's menu check marks and the measurement-items window's options.
    std::function<void(MenuMarks& marks, std::array<bool, kMeasureOptions>& options)> ReadMarks;
    // Puts them back; setting a mark runs no handler.
    std::function<void(const MenuMarks& marks, const std::array<bool, kMeasureOptions>& options)>
        ApplyMarks;
    std::function<void(bool checked)> SetAutoSaveMark; // "&Auto Save Setting"
    std::function<void(int layout)> Parameter_window1; // 0 tall, 1 wide
    std::function<void(int view)> ArrangeTimingViews;
    std::function<void()> LayoutChannelRows; // of the current view
    std::function<void()> ApplyColorScheme;
    std::function<void()> SetParameterCaptions;
    std::function<void()> PrepareTriggerLevels;
    std::function<void()> InitLaGroupFormats;
    std::function<void()> SetLaChannelWidth;
    std::function<void()> CloseStateWindow; // "state"
    // The channel, state, search and trigger windows.
    std::function<void()> CloseToolWindows;
};

SettingsHooks& SettingsWindowHooks();

// Runs a hook when it is installed.
template <typename F, typename... Args> void RunHook(const F& hook, Args&&... args) {
    if (hook) {
        hook(std::forward<Args>(args)...);
    }
}

// Reads the window values the settings file holds.
void GatherSettingsControls(SettingsControls& controls);

// Puts the window places back: both windows to their normal state, the main window's height
// only when the views are its children.
void ApplyWindowPlaces(const SettingsControls& controls);

// Puts a stored view's name boxes, trace boxes and math-trace boxes back (their handlers run).
// False when a box refused its value.
bool ApplyViewBoxes(int v, const SettingsControls& controls);

} // namespace files
