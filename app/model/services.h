#pragma once
// Routines of later subsystems that the model's routines call: the timing views' redraw and
// cursor readouts, and the trigger set-up's level, colour, slope and bit-table routines. Their
// owning subsystems install them at start-up; a hook not installed does nothing.

#include <functional>

namespace tk {
class Form;
}

namespace model {

struct Services {
    std::function<void()> RefreshAllViews;       // redraws every open timing view
    std::function<void()> RefreshCursorReadouts; // cursor-difference captions of every view
    std::function<void()> CalcTrigLevel;         // level readout and WordLevel of the level
    std::function<void()> ApplyTrigSourceColor;  // source colour and level range
    std::function<void()> SetTrigSlope;
    std::function<void()> BuildTriggerBitTable;

    // Timing views.
    std::function<void()> LayoutChannelRows; // name rows of every open view from the tracks
    // Places `form` at (x, y) screen pixels, topmost or not, after setting the Parameters
    // window to its normal state.
    std::function<void(tk::Form& form, int x, int y, bool topmost)> ShowOnTop;
    // Shows or hides view `view`'s state-listing controls: ScrollBar1, VScroll4 and the
    // buttons "T", "B", "A".
    std::function<void(int view, bool visible)> ShowStateListControls;
    // Sets view `view`'s rows-shown bar VScroll4, whose handler lays out that many channel
    // rows and records the number.
    std::function<void(int view, int rows)> SetRowsShown;

    // Logic-analyzer set-up, for the main window's "&View" menu items "Group edit",
    // "Channel/State/Timing setup" and "State of logic analyzer".
    std::function<void()> munsTATE_Click;
    std::function<void()> munsTATETIMING_Click;
    std::function<void()> munsTATEview_Click;
};

Services& Hooks();

// Runs a hook when it is installed.
inline void Run(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

} // namespace model
