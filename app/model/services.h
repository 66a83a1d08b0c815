#pragma once
// Routines of later subsystems that the model's routines call: the timing views' redraw and
// cursor readouts, and the trigger set-up's level, colour, slope and bit-table routines. Their
// owning subsystems install them at start-up; a hook not installed does nothing. The redraw of
// all views is in place from the start.

#include <functional>

#include "app/views/central_redraw.h"

namespace model {

struct Services {
    std::function<void()> RefreshAllViews = views::RefreshAllViews; // every open timing view
    std::function<void()> RefreshCursorReadouts; // cursor-difference captions of every view
    std::function<void()> CalcTrigLevel;         // level readout and WordLevel of the level
    std::function<void()> ApplyTrigSourceColor;  // source colour and level range
    std::function<void()> SetTrigSlope;
    std::function<void()> BuildTriggerBitTable;

    // Logic-analyzer set-up, for the main window's "&View" menu items "Group edit",
    // "Channel/State/Timing setup" and "State of logic analyzer".
    std::function<void()> munsTATE_Click;
    std::function<void()> munsTATETIMING_Click;
    std::function<void()> munsTATEview_Click;
    std::function<void()> ApplyTimingZoom; // the current view scrolled to its kept object
};

Services& Hooks();

// Runs a hook when it is installed.
inline void Run(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

} // namespace model
