// The older board's time base and trigger: the sample period, the 15-bit trigger-delay counter,
// the 17-bit trigger word of each board and the trigger source set-up.
#pragma once

#include <array>
#include <cstdint>

#include "render/legacy/context.h"

namespace outr5::legacy {

// Sample period in nanoseconds; 0 for clock sources 2 and above.
double SamplePeriodNs(int32_t clockSrc, int32_t rateIdx);

// Loads the trigger-delay counter for `count` samples at depth code 6..9.
void LoadTriggerDelay(Context& ctx, int32_t model, int32_t rateIdx, int32_t count, int32_t depth);
// Shifts the 17-bit word `value` into board b (0..3).
void LoadBoardWord(Context& ctx, int b, uint32_t value);

inline constexpr int32_t kLogicSourceFirst = 36;
inline constexpr int32_t kLogicSourceSecond = 37;
// Trigger set-up for source 0..7, 36 or 37; the trigger bytes t0..t7 are levels (analog) or
// pattern and mask pairs (logic). Any other source only clears the board-0 word.
void SetupTrigger(Context& ctx, int32_t source, const std::array<uint8_t, 8>& t, uint8_t slope,
                  int32_t rateIdx);

// Indexes at which samples and the trigger level lose their bit 0: 0, 1 and 3..11.
inline bool MasksBitZero(int32_t rateIdx) {
    return rateIdx == 0 || rateIdx == 1 || (rateIdx >= 3 && rateIdx <= 11);
}

} // namespace outr5::legacy
