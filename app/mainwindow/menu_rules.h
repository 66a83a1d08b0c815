#pragma once
// What the main window's handlers compute without a window: the display-unit checks, the
// clock-source codes, the Timing items' routing captions and data slots, and the About box's
// model caption.

#include <array>
#include <cstdint>
#include <string>

namespace mainwindow {

// "Display &Time", "Display &Samples", "Display &Frequency": the clicked item toggles and the
// other two take the opposite of its new state.
using DisplayUnitChecks = std::array<bool, 3>;
DisplayUnitChecks ToggleDisplayUnit(const DisplayUnitChecks& checks, int clicked);

// ClockSrc of the three external edges "&Rising", "&Falling", "Rising and Falling".
inline constexpr std::uint8_t kClockInternal = 0;
inline constexpr std::array<std::uint8_t, 3> kEdgeClockSrc{1, 2, 6};

// How data slots go to the views: each its own slot (by point), in rotation (auto), or all
// slot 0.
enum class Routing { None, Point, Auto };

// The Timing item caption of view `view` (0..9) with `winLast` the highest view in use.
std::string TimingItemCaption(int view, Routing routing, int winLast);
// The data slot a view shows right after the routing was chosen.
int RoutedSlot(int view, Routing routing);

// The About box's caption for a model code.
std::string AboutCaption(int modelCode);

} // namespace mainwindow
