// The older board's input stages: relays, attenuator and gain select per channel pair, shifted
// in on the mode registers, and the offset and threshold DACs behind the same registers.
#pragma once

#include <cstdint>

#include "render/legacy/context.h"

namespace outr5::legacy {

// The caller's per-channel settings, by channel 0..7.
struct ChannelSettings {
    const uint8_t* voltsDiv;  // codes 0..16 of the older ladder
    const uint8_t* probes;    // probe index 0..3
    const uint8_t* couplings; // 0 AC, 1 DC, 2 GND
};

// One step of the older ladder.
struct LadderStep {
    uint8_t gainSelect;
    bool attenuated;
    uint8_t rangeCode;  // stored per position: 10, 20, 50 or 0
    int32_t multiplier; // the offset is scaled by multiplier / divisor
    int32_t divisor;
    int32_t base;
};
// The step of (probe, code), or nullptr when the pair is in no step.
const LadderStep* FindLadderStep(int probe, int code);

// Builds the relay and gain bytes of all pairs, loads the front end and remembers what was
// loaded.
void SetChannelGain(Context& ctx, const ChannelSettings& settings);
// Shifts the word of every pair that differs from its loaded copy; flushes with USB and waits
// 50 ms when any pair was shifted.
void LoadFrontEnd(Context& ctx);
// Offset DAC code of offset code 0..15 for a vertical position; a probe and volts/div code in no
// step leave the code as it was.
void SetChannelOffset(Context& ctx, const ChannelSettings& settings, int32_t position,
                      int32_t code);
// Threshold codes from the four threshold bytes, then the 12-bit words of each board.
void LoadOffsetDacs(Context& ctx, int32_t model, const uint8_t (&thresholds)[4]);

// Element of the offset DAC code of offset code c (0..7; 8..15 share them).
std::size_t OffsetDacElement(int code);
// Element of the offset calibration of offset code c (0..15).
inline std::size_t OffsetCalElement(int code) {
    return state::kOffsetCal + static_cast<std::size_t>((code & 15) / 2 + 8 * (code & 1));
}

} // namespace outr5::legacy
