// Serial devices behind the registers, bit-banged most significant bit first with one register
// write per edge: the front-end shift registers, the offset and gain-trim DAC chains, the dual
// threshold and reference DAC, and the trigger-delay counter.
#pragma once

#include <array>
#include <cstdint>

#include "dsodriver/dso_context.h"

namespace dsow3 {

// Shifts one pair's 16-bit front-end word (relay byte high, gain byte low). Pairs 1 and 3 clock
// on bit 7 of the DAC-data register, pairs 0 and 2 on bit 4 of the mode register.
void ShiftFrontEndWord(DsoContext& ctx, int pair, uint16_t word);

// Shifts two 16-bit words into each of the four DAC chains on bits 0, 1, 3 and 2 of the
// DAC-data register: w[0], w[2], w[4], w[6] first, then w[1], w[3], w[5], w[7]. The DACs take
// the low 15 bits inverted.
void ShiftDacWords(DsoContext& ctx, const std::array<uint16_t, 8>& w);

// Loads output A from a and output B from b of the 12-bit threshold and reference DAC behind
// the DAC-data register of `index`, then flushes.
void LoadLevelDac(DsoContext& ctx, int index, int32_t a, int32_t b);

// Shifts the low 20 bits of `word` into the trigger-delay counter: data on bit 0 of the control
// register, clocked by bit 0 of the trigger-control register.
void ShiftTriggerDelay(DsoContext& ctx, uint32_t word);

inline constexpr int kFrontEndWordBits = 16;
inline constexpr int kDacWordBits = 16;
inline constexpr int kTriggerDelayBits = 20;
inline constexpr uint16_t kDacInvertMask = 0x7FFF;
inline constexpr uint16_t kLevelDacCommandA = 0x5000;
inline constexpr uint16_t kLevelDacCommandB = 0x1000;
inline constexpr uint16_t kLevelDacData = 0x0FFF;

} // namespace dsow3
