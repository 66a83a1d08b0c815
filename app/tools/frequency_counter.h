#pragma once
// The electronic counter: the frequency of A1..A4 over the current view's record, averaged over
// 1, 2 or 10 runs, ppm-corrected and printed at the top left of the view's trace picture.

#include <array>
#include <cstdint>

namespace tools {

// The check marks of the counter's menu items that the counter reads.
struct CounterMenu {
    std::array<bool, 4> channels{}; // "A1".."A4"
    bool anyResolution = false;     // either resolution item checked
};

// Refreshes the thresholds, runs one counting pass over the current view and prints the lines.
void ChFrequency(const CounterMenu& menu);
// The counter line of channel ch on the current view.
void PrintFreq(std::int16_t& ch);
// The "stop" key restarts the runs of every channel's average (the running sums stay).
void RestartCounterRuns();

} // namespace tools
