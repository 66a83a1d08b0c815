#pragma once
// What the timing views' routines call of parts built elsewhere: the painter of one view and
// the channel-row layout (the views' painting), the XY plot window, the analysis tools that
// refresh themselves from a painted capture, and the check marks of the Timing menu's two
// routing items and of the display-unit menu, and the timer of the V1/V2 bars (the main
// window). Their owners install them at start-up; a hook not installed does nothing, and an
// unanswered item reads as unchecked, except "Display &Time", which is checked at start.

#include <functional>

namespace views {

struct ViewServices {
    std::function<void()> RefreshTimingWindow; // repaints the current view WinIdx
    std::function<void()> LayoutChannelRows;   // names, colours and places every view's rows
    std::function<void()> XYplot;              // redraws the XY plot window
    std::function<bool()> PointRouting;        // "Data1-10 to timing by &point" is checked
    std::function<bool()> AutoRouting;         // "Data1-10 to timing by &auto" is checked
    std::function<void()> Jittertest;       // recomputes the jitter traces before the grid is drawn
    std::function<void()> FftRefresh;       // the FFT window's refresh from the painted view
    std::function<void()> ChFrequency;      // the frequency counter's update, last of the painting
    std::function<bool()> DisplayTime;      // "Display &Time" is checked
    std::function<bool()> DisplaySamples;   // "Display &Samples" is checked
    std::function<bool()> DisplayFrequency; // "Display &Frequency" is checked
    // Restarts the main window's timer that hides the V1/V2 bars 10 s after their last move.
    std::function<void()> RestartVbarTimer;
};

ViewServices& ViewHooks();

// The answer of a check-mark hook; false when it is not installed.
inline bool Ask(const std::function<bool()>& hook) {
    return hook ? hook() : false;
}

// The answer of a check-mark hook, `unanswered` when it is not installed.
inline bool AskOr(const std::function<bool()>& hook, bool unanswered) {
    return hook ? hook() : unanswered;
}

} // namespace views
