#pragma once
// Routines of later subsystems that the model's routines call: the timing views' redraw and
// cursor readouts, and the trigger set-up's level, colour, slope and bit-table routines. Their
// owning subsystems install them at start-up; a hook not installed does nothing.

#include <functional>

namespace model {

struct Services {
    std::function<void()> RefreshAllViews;       // redraws every open timing view
    std::function<void()> RefreshCursorReadouts; // cursor-difference captions of every view
    std::function<void()> CalcTrigLevel;         // level readout and WordLevel of the level
    std::function<void()> ApplyTrigSourceColor;  // source colour and level range
    std::function<void()> SetTrigSlope;
    std::function<void()> BuildTriggerBitTable;
    std::function<void()> ApplyTimingZoom; // the current view scrolled to its kept object
    std::function<void()> OpenGroupSetup;  // the logic-analyzer group set-up window
};

Services& Hooks();

// Runs a hook when it is installed.
inline void Run(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

} // namespace model
