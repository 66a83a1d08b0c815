#include "dsodriver/crossing_search.h"

#include <algorithm>

namespace dsow3 {

namespace {
inline constexpr std::size_t kCrossingGap = 30; // samples skipped after each crossing
inline constexpr uint8_t kLowBits = 0x03;
} // namespace

std::vector<Crossing> FindCrossings(const uint8_t* row, std::size_t size, std::size_t base,
                                    const CrossingSearch& search) {
    std::vector<Crossing> found;
    if (row == nullptr)
        return found;
    const std::size_t end = std::min(search.end, size);
    const int level = search.level;
    auto value = [&](std::size_t t) { return search.maskLowBits ? (row[t] & ~kLowBits) : row[t]; };
    std::size_t t = search.start;
    while (found.size() < search.wanted && t < end) {
        if (search.rising) {
            while (t < end && value(t) > level)
                ++t;
            while (t < end && value(t) <= level)
                ++t;
        } else {
            while (t < end && value(t) <= level)
                ++t;
            while (t < end && value(t) >= level)
                ++t;
        }
        if (t < end && t >= 1 && t >= base + 1) {
            // The crossing lies between the last sample on the near side and the first beyond.
            const uint8_t phase =
                CrossingPhase(row[t - 1], row[t], level, search.rising, search.phaseRange);
            found.push_back({static_cast<int32_t>(t - base - 1), phase});
            t += kCrossingGap;
        }
        ++t;
    }
    return found;
}

} // namespace dsow3
