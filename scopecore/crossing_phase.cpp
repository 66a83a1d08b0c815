#include "scopecore/crossing_phase.h"

#include <algorithm>

namespace scopecore {

uint8_t CrossingPhase(int y0, int y1, int level, bool rising, int phaseRange) {
    if (phaseRange <= 0)
        return 0;
    int phase = -1;
    for (int i = 0; i <= phaseRange; ++i) {
        // Multiplied before dividing so that small steps still spread over the phases.
        const int v = y0 + i * (y1 - y0) / phaseRange;
        const bool inRun = rising ? v <= level : v > level;
        if (!inRun)
            break;
        phase = i;
    }
    return static_cast<uint8_t>(std::clamp(phase, 0, 255));
}

} // namespace scopecore
