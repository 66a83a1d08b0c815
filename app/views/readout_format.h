#pragma once
// Readout texts of the timing views that other windows share: a voltage in millivolts with its
// unit. Out-of-range values give the empty text.

#include <string>

namespace views {

// Within +-999.999 "mV", within +-999999.999 " V" (value / 1000), within +-999999999.999 "KV"
// (value / 1e6); the number by the picture "###.###", so 5 gives "5.mV" and 0.5 ".5mV".
std::string CalStr(double millivolts);

} // namespace views
