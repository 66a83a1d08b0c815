// The sample clock: code to frequency, the clock and edge letters of a clock source, and the
// register-1 value with its divider and channel-mode bits.
#pragma once

#include <cstdint>

namespace laj818 {

struct ClockParams {
    float frequency;
    char clock; // 'I' internal, 'E' external, 'B' both edges, 'P' pattern clock
    char edge;  // 'R' rising, 'F' falling, 'B', 'P'
};
ClockParams SelectClockParams(uint8_t clockCode, uint8_t clockSource, uint8_t option);

// What the clock set-up writes: register 1, and whether registers 2 and 3 lose their clock bits.
struct ClockSetting {
    uint8_t reg1;
    int result; // 0 no table match, 1 match, 5 external rising, 6 external falling/both/pattern
    bool external;
    bool clearReg2;
    bool clearReg3;
};
ClockSetting ComputeClock(float frequency, uint8_t reg1Shadow, char clock, char edge,
                          uint8_t channelMode);

// Programs the divider and latches it on every board (external clock: on `extSlot`).
int SetSampleClock(uint16_t port, float frequency, uint8_t extSlot, char clock, char edge,
                   const int16_t* settings);

} // namespace laj818
