// The main window's three timers and their tick handlers: Timer1 hides the trigger-level
// marker, Timer2 the V1/V2 bars, Timer3 marks the end of each trigger-wait interval of the
// capture loop. Timer1 is the main window's own; Timer2 and Timer3 live here.
#pragma once

#include "toolkit/timer.h"

namespace acquisition {

// Timer2 (armed by the views' V1/V2 bar handlers with 10000 ms) and Timer3, disabled and with
// interval 0 until code arms them.
tk::Timer& Timer2();
tk::Timer& Timer3();

// Timer2 counting its 10 s afresh: the V1/V2 bars stay shown that long after the last change.
void RestartVbarTimer();
// The end of start-up: Timer2 and Timer3 may run from now on.
void EnableCaptureTimers();

void Timer1_Timer();
void Timer2_Timer();
void Timer3_Timer();

} // namespace acquisition
