// The sample clock: clock-select code and clock-path bits per rate index, model and interleave
// mode, and the sample period the capture set-up predicts its completion time from.
#pragma once

#include <cstdint>

#include "dsodriver/dso_context.h"

namespace dsow3 {

// Clock sources: 0 internal; external rising, falling or both edges.
inline constexpr int kClockInternal = 0;
bool IsExternalClock(int clockSrc);

// The clock byte (bits 7..1 of the clock register) and the trigger-control clock-path bits.
struct ClockSetting {
    uint8_t clockByte;
    bool setsPath; // false: bits 5 and 6 of the trigger control are left alone
    bool bit6;
    bool bit5;
};
ClockSetting ClockSettingFor(int modelCode, bool oneChannel, int clockSrc, int rateIdx);

void SetTimebase(DsoContext& ctx, int modelCode, int clockSrc, int rateIdx);
// Sample period in nanoseconds; 2,000,000 for an external clock.
double TimebaseRate(int clockSrc, int rateIdx);

} // namespace dsow3
