// The smoothing pass applied to analog rows after a read-back: a spike limiter on each sample
// parity and an 8-point step at the fast rates, and a final 4-point pass at every rate. Pure:
// it works on the bytes it is given and holds no state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dsow3 {

// Smooths `length` bytes from offset `base` of a row of `size` bytes with strength `strength`.
// Nothing outside the row is read or written: where the passes would reach past its end they
// stop short.
void SmoothSamples(uint8_t* row, std::size_t size, std::size_t base, std::size_t length,
                   int rateIdx, int strength);

} // namespace dsow3
