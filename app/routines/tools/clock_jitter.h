#pragma once
// Clock-jitter analysis: the four items of the "Clock  Jitter" menu, the run over the current
// view's record into its math rows, and the statistics printed on the view.

#include <array>
#include <string>
#include <vector>

namespace tools {

inline constexpr int kJitterItems = 4;

// After the menu toggled item i's check mark: its partner (0-1, 2-3) is switched off when i is
// now on, JitterOn follows the marks, the reference prompt runs for the time-interval items,
// the view's math traces are shown or hidden, and the views are redrawn. `checked` holds the
// four menu check marks and is updated for the partner.
void ApplyJitterItem(int i, std::array<bool, kJitterItems>& checked);

// Runs every item that is on over the current view and prints the last one's statistics.
void jittertest();

// One printed line of the statistics: its row in the trace picture and its text.
struct JitterLine {
    int y;
    std::string text;
};
// The statistics of JitterBuf for a mode at a sample period in picoseconds.
std::vector<JitterLine> JitterLines(const std::array<double, 51>& buf, double mode,
                                    double periodPs);
// Prints JitterLines on the current view's trace picture in the colour of its name box `mode`.
void PrintJitter(double& mode);

} // namespace tools
