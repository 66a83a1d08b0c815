// Locating trigger crossings in a captured row: the positions where the trace passes the
// trigger level in the trigger's direction, each with its sub-sample phase. Pure: it works on
// the bytes it is given and holds no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scopecore/crossing_phase.h"

namespace dsow3 {

struct CrossingSearch {
    uint8_t level;
    bool rising;
    bool maskLowBits;   // compare samples with their low two bits cleared
    int phaseRange;     // P: the interpolation steps between two samples
    std::size_t wanted; // stop after this many crossings
    std::size_t start;  // first index examined
    std::size_t end;    // the search stops here
};

struct Crossing {
    int32_t position; // index of the sample before the crossing, from `start` of the pass
    uint8_t phase;
};

// Crossings of `row` (of `size` bytes; nothing beyond it is read). Positions count from `base`.
std::vector<Crossing> FindCrossings(const uint8_t* row, std::size_t size, std::size_t base,
                                    const CrossingSearch& search);

using scopecore::CrossingPhase;

} // namespace dsow3
