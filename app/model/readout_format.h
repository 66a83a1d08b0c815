#pragma once
// The timing views' readout texts, which other windows and the exports share: a voltage with
// its unit, a millivolt number, a sample count as a time and as a frequency. Numbers are
// written with the picture "###.###" (5 gives "5.", 0.5 ".5"); out-of-range values give the
// empty text. They read only the shared time base (RateIdx, SmpPeriod).

#include <string>

namespace views {

// Within +-999.999 "mV", within +-999999.999 " V" (value / 1000), within +-999999999.999 "KV"
// (value / 1e6).
std::string CalStr(double millivolts);
// The millivolt number without unit, a "0" before a leading point ("0.5", but "-.5").
std::string CalStrMV(double millivolts);
// count x SmpPeriod on the unit ladder of the sample clock's band (indexes 8..41 only).
std::string CalTime(double count);
// 1e6 / count / SmpPeriod on the frequency ladder of the band; count is never 0.
std::string CalFreq(double count);

} // namespace views
