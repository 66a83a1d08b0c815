// Edge scanning with hysteresis, shared by the frequency counter and the jitter measurement.
#pragma once

#include <cstdint>

namespace outr5 {

// Scans p[0] .. p[n-1] for alternating crossings of the band level - 2 .. level + 2. When p[0]
// is at most the level rising edges are recorded, else falling ones. An edge is reported at its
// read count (index + 1) and only while that is below n; onEdge(k) is called for each.
template <typename OnEdge>
void ScanEdges(const std::uint8_t* p, std::int32_t n, std::uint8_t level, OnEdge&& onEdge) {
    if (n <= 0) {
        return;
    }
    const int low = int{level} - 2;
    const int high = int{level} + 2;
    const bool rising = p[0] <= level;
    bool waitingForEdge = true;
    for (std::int32_t i = 0; i < n; ++i) {
        const int b = p[i];
        const bool edgeSide = rising ? b >= high : b <= low;
        const bool otherSide = rising ? b <= low : b >= high;
        if (waitingForEdge && edgeSide) {
            waitingForEdge = false;
            if (i + 1 < n) {
                onEdge(i + 1);
            }
        } else if (!waitingForEdge && otherSide) {
            waitingForEdge = true;
        }
    }
}

} // namespace outr5
