// The threshold DACs of a board, reached through a two-wire serial frame that the bridge plays
// out as line samples (bit 0 data, bit 1 clock).
#pragma once

#include <array>
#include <cstdint>

namespace laj818 {

inline constexpr std::size_t kDacFrameSize = 160;
inline constexpr uint8_t kDacDevice = 0x98;
using DacFrame = std::array<uint8_t, kDacFrameSize>;

// The frame carries the value's high byte twice; its low byte is never sent.
DacFrame BuildDacFrame(uint8_t device, uint8_t subAddress, uint16_t value);

// Flushes the batch, then sends command 5 and the frame as a bulk download.
void WriteThresholdDac(uint8_t device, uint8_t subAddress, uint16_t value);

} // namespace laj818
