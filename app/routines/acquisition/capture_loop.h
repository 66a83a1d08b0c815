// The key "go": the capture loop. Each pass takes the hardware token, publishes or receives the
// channel settings, arms the logic analyzer and the oscilloscope, polls for the trigger, reads
// the samples back into the capture slot, runs the post-capture steps and redraws the views; the
// capture mode decides whether another pass follows.
//
// The loop runs on the window thread and lets pending events run between its polls, so "stop",
// the other keys, parameter changes and the timers run nested inside it; it re-reads the stop
// request and the settings-changed flag at every step that can wait. A wait that lasts polls at
// the pace of its rate's poll interval and sleeps in the event loop in between rather than
// spinning a core.
#pragma once

namespace acquisition {

// Runs the key "go" to its end. Pressed again while a run is active it does nothing.
void RunCapture();

// True while a run of "go" (or its software-paced capture) is active. The window's close and
// "&Reset" set the stop request and defer their work until it is false again.
bool CaptureLoopRunning();

// Marks a run of "go" as active for its lifetime; the loop holds one for the whole run.
class CaptureLoopScope {
  public:
    CaptureLoopScope();
    ~CaptureLoopScope();
    CaptureLoopScope(const CaptureLoopScope&) = delete;
    CaptureLoopScope& operator=(const CaptureLoopScope&) = delete;
};

// Stamps the captions of the open views with the time stamps of their data slots.
void StampViewCaptions();

} // namespace acquisition
