#pragma once
// The logic-analyzer set-up windows, each created and loaded the first time it is touched, and
// their end.

namespace logic {

class state;
class channel;
class mode;
class pattern;

state& GroupWindow();
state* GroupWindowIfLoaded();
channel& TrackWindow();
channel* TrackWindowIfLoaded();
mode& PodWindow();
mode* PodWindowIfLoaded();
pattern& PatternWindow();
pattern* PatternWindowIfLoaded();

// Ends the windows. They also end when the event loop quits; a program that never runs the
// loop (a test) calls this before the application object ends.
void DestroyLogicWindows();

} // namespace logic
