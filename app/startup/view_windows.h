#pragma once
// The timing-view windows of start-up: at least four, children of the main window (one
// monitor) or free windows (several monitors), and the first view's tips and caption.

#include "app/model/state/program_state.h"

namespace startup {

// The number of view windows start-up creates: the larger of 4 and WinLast + 1.
int ViewWindowCount(std::int32_t winLast);

// Creates Wins(0..ViewWindowCount - 1) in the monitor mode of OneMonitor; in the several-monitor
// mode the main window becomes a strip at the top of the screen.
void CreateViewWindows(state::ProgramState& p);

// The first view's tool tips by its track table, its trigger-delay bar hidden with its cursor at
// 8000, its caption, tag and data slot.
void DressFirstView(state::ProgramState& p);

} // namespace startup
