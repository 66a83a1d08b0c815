// The main window's controls the capture keys read and write: the toolbar's keys with their
// tool tips, its "Status" and "Count" boxes, and the check marks of the capture and Timing menus.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace mainwindow {
class DsoQ7;
}

namespace acquisition {

inline constexpr std::string_view kKeyGo = "go";
inline constexpr std::string_view kKeyStop = "stop";
inline constexpr std::string_view kKeyComplete = "complete";
inline constexpr std::string_view kKeyAutoset = "Autoset";
inline constexpr std::string_view kKeyForcetrig = "Forcetrig";

struct ToolbarKey {
    std::string_view key; // empty: the keyless fifth button, a gap that does nothing
    std::string_view toolTip;
};
// The buttons in their stored order, positions 1..6.
inline constexpr std::array<ToolbarKey, 6> kToolbarKeys{{
    {kKeyGo, "Press to start capture data."},
    {kKeyStop, "Press to stop capture data."},
    {kKeyComplete, "complete capture,pls set trigger position to 0"},
    {kKeyAutoset, "Auto. set Parameters to capture data .  depend on Trigger Ch."},
    {"", ""},
    {kKeyForcetrig, "Force trigger"},
}};
inline constexpr int kStopButton = 2;

// Adds the buttons to the main window's toolbar when it has none yet.
void AddToolbarButtons(mainwindow::DsoQ7& main);

void ShowStatus(std::string_view text);
void ShowCount(std::int32_t count);
void ShowCountText(std::string_view text);
// The look of "go": pressed while a pass runs, released when the run ends (the button repaints
// itself; hiding and showing it again would only lay the toolbar out anew).
void SetGoPressed(bool pressed);
void SetStopPressed(bool pressed);

bool AutoRoutingChecked();  // "Data1-10 to timing by &auto"
bool PointRoutingChecked(); // "Data1-10 to timing by &point"
bool FilterChecked();       // "&Filter"
bool SoftwareCaptureChecked();
bool TimingItemChecked(int view);
bool AnyRepeatSaveChecked();
void UncheckRepeatSave();

} // namespace acquisition
