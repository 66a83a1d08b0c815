// The analog input stages: coupling relays, attenuator and amplifier gain per channel pair, the
// offset DACs and the threshold and reference DAC.
#pragma once

#include <cstdint>

#include "dsodriver/dso_context.h"

namespace dsow3 {

// The caller's per-channel settings, by caller channel index 0..7.
struct ChannelSettings {
    const uint8_t* S_val;   // volts/div code 0..21
    const uint8_t* P_attn;  // probe index 0..3
    const uint8_t* Cp_val;  // 0 AC, 1 DC, 2 GND
};

// Builds the relay and gain bytes of all pairs and the reference codes of all positions, shifts
// the changed pairs in, waits 2 ms and remembers the loaded bytes.
void SetChannelGain(DsoContext& ctx, const ChannelSettings& settings);
// Shifts the front-end word of every pair that changed (every pair while a calibration is
// pending). No flush.
void LoadFrontEnd(DsoContext& ctx);
// Stores the offset DAC code of one position (codes 0..7; 8..15 use the second calibration set;
// above 15 nothing), then flushes.
void SetChannelOffset(DsoContext& ctx, int32_t position, int32_t code);
// Shifts the offset and gain-trim words into the first bank's DAC chains (and the second bank's
// on eight-channel boards), then flushes.
void LoadOffsetDacs(DsoContext& ctx);

// Gain constant of a volts/div step; it doubles as the calibration reference code.
struct RangeStep {
    int16_t gainConstant;
    uint8_t gainSelect;
    bool attenuated;
};
// The step of (probe, volts/div code), or -1 when the pair is in no step.
int FindRangeStep(int probe, int code);
const RangeStep& RangeStepAt(int step);

// DsoState elements of board position p = 2 x pair + member.
constexpr std::size_t OffsetDacElement(int p) {
    return state::kOffsetDacCode + static_cast<std::size_t>((p >> 1 & 3) + 4 * (p & 1));
}
constexpr std::size_t GainTrimElement(int p) {
    return state::kGainTrim + static_cast<std::size_t>((p >> 1 & 3) + 8 * (p & 1));
}

inline constexpr int32_t kOffsetCodeCentre = 21356; // code of DAC input o = 0
inline constexpr int32_t kOffsetCodeScale = 23111;  // code step per 512 half rows
inline constexpr int32_t kOffsetCodeMax = 65535;
inline constexpr int32_t kNoCorrection = 1000; // gain corrections in thousandths

} // namespace dsow3
