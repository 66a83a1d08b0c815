// A timer of a form.
//
// It runs only while it is Enabled and its Interval (milliseconds) is above 0: with interval 0
// it never fires, whatever Enabled says. Each tick runs `Tick` (the handler the program names
// `Timer1_Timer`). Disabling and enabling it again restarts the countdown, and so does setting the
// Interval while it runs (the same interval included); enabling one that already runs changes
// nothing. Ticks are delivered by the event loop, so they also arrive inside a running DoEvents.
// The countdown is read on the platform's tick counter, so tests that install a fake clock see it
// move without waiting.
#pragma once

#include <cstdint>

#include <QTimer>

#include "toolkit/event.h"

namespace tk {

class Timer {
  public:
    Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    // A negative interval counts as 0.
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True while ticks are due.
    bool Running() const { return timer_.isActive(); }
    // Milliseconds left to the next tick (0 when one is due); -1 while not running.
    int RemainingTime() const;

    Event<> Tick;

  private:
    void Restart();

    int interval_ = 0;
    uint32_t armedAt_ = 0; // tick count when the countdown last started
    bool enabled_ = true;
    QTimer timer_;
};

} // namespace tk
