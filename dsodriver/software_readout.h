// Software-paced read-out of slow captures, forcing the trigger, ending a capture at once and
// switching the analog section off.
#pragma once

#include <array>
#include <cstdint>

#include "dsodriver/dso_context.h"

namespace dsow3 {

struct SoftwareRows {
    std::array<uint8_t*, 4> analog{}; // channels 0..3
    uint8_t* logic = nullptr;
};

struct Pacing {
    uint8_t rateIdx;
    uint32_t periodMs;
    int32_t pointsPerCall;
};
// The pacing of a sample-clock index 32..41, or nullptr.
const Pacing* PacingFor(int rateIdx);

// Reads the next points; result the table's points per call (0 for an index outside it).
// Points beyond the record length are not read. `pacingCount` is the library's count.
int32_t SoftwareGet(DsoContext& ctx, int32_t index, const SoftwareRows& rows, int rateIdx,
                    int32_t recLen, int32_t channelCount, uint32_t& pacingCount);

void ForceTrigger(DsoContext& ctx);
int32_t ForceComplete(DsoContext& ctx);
void PowerOff(DsoContext& ctx);

} // namespace dsow3
