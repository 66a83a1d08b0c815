/*
 * Looks up a period in a fixed table, turning gaps and out-of-range indexes into nullopt.
 */
#include "scopecore/sample_period.h"

#include <array>

namespace scopecore {

namespace {

// 0 marks an index in no list.
inline constexpr std::array<double, kRateCount> kPeriodsNs{
    4,  4,   4,   4,   4,    4,    4,   4,    4,   4,   4,   5,   10,  20,
    50, 100, 200, 500, 1000, 2000, 0,   5000, 0,   1e4, 0,   2e4, 0,   5e4,
    0,  1e5, 2e5, 5e5, 1e6,  2e6,  5e6, 1e7,  2e7, 5e7, 1e8, 2e8, 5e8, 1e9};

} // namespace

std::optional<double> ListedPeriodNs(int rateIdx) {
    // The bounds are tested before the table is read; index 20 holds 0 and gives nullopt, index 21
    // gives 5000.
    if (rateIdx < 0 || rateIdx >= kRateCount || kPeriodsNs[static_cast<std::size_t>(rateIdx)] == 0)
        return std::nullopt;
    return kPeriodsNs[static_cast<std::size_t>(rateIdx)];
}

} // namespace scopecore
