#pragma once
// The measurements box's twelve items: which TestAd result each shows and how.

#include <array>
#include <string>

namespace tools {

inline constexpr int kMeasItemCount = 12;

// The row labels of the item window, in item order.
inline constexpr std::array<const char*, kMeasItemCount> kMeasItemLabels{
    "Vmax.",     "Vmin.",     "Average",        "Peak-Peak",     "DcRMS",  "AcRMS",
    "Rise Time", "Fall Time", "Positive Width", "Negtive Width", "Period", "Frequency"};

// The value text of item i of a channel from the results (item 0..2 results are shifted to the
// channel's zero line in place first; item 11 reads the period copied into element 11).
// `uvPerPixel` is the channel's scale.
std::string MeasItemText(int item, std::array<double, 56>& results, int zeroRow, double uvPerPixel);

// Height in twips of the rows that show n filled label pairs: one 240-twip row per two pairs.
// The box is this high inside its frame, whatever frame the desktop gives it, so the pairs not
// filled stay below its visible area.
double MeasRowsHeight(int pairs);

} // namespace tools
