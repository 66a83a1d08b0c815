// Sample periods of the sample-clock indexes 0..41 with the internal clock.
#pragma once

#include <optional>

namespace scopecore {

inline constexpr int kRateCount = 42;

// The period in nanoseconds of a listed index; nullopt for an index that is in no rate list
// (20, 22, 24, 26, 28) or outside 0..41.
std::optional<double> ListedPeriodNs(int rateIdx);

} // namespace scopecore
