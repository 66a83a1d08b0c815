// Paces the poll rounds of a capture pass's waits. The first rounds of a wait poll back to back,
// each followed by one round of pending events, so a board that answers at once is read without
// delay; after them the wait sleeps in the event loop until the next tick of one program-wide
// timer, or until an event ends the wait ("stop", a settings change), so a copy waiting for a
// trigger leaves the processor idle and the window stays responsive.
#pragma once

#include <functional>

namespace acquisition {

class PollPacer {
  public:
    // `intervalMs`: the time between two paced polls.
    explicit PollPacer(int intervalMs) : intervalMs_(intervalMs) {}
    ~PollPacer();
    PollPacer(const PollPacer&) = delete;
    PollPacer& operator=(const PollPacer&) = delete;

    // Ends one poll round: runs the pending events, or waits for the next tick while `going`
    // holds. Events that arrive meanwhile run at once.
    void Round(const std::function<bool()>& going);

  private:
    int intervalMs_;
    int rounds_ = 0;
    bool paced_ = false;
};

} // namespace acquisition
