// The sub-sample phase of a trigger crossing, found by interpolating between two samples.
#pragma once

#include <cstdint>

namespace scopecore {

// The phase of a crossing between y0 (the last sample on the near side) and y1 (the first
// beyond the level): the last step i of the leading run of the P + 1 interpolated values
// y0 + i x (y1 - y0) / P that lie at or below the level (rising) or above it (falling); 0 when
// there is none.
uint8_t CrossingPhase(int y0, int y1, int level, bool rising, int phaseRange);

} // namespace scopecore
