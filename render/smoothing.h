// The [1 2 1] / 4 smoothing pass over one sample row. Pure: no library state, so that another
// library may compile it in as well.
#pragma once

#include <cstdint>

namespace outr5 {

// Smooths bytes 1 .. n of row in place, reading byte n + 1; byte i is already smoothed when byte
// i + 1 is computed. The caller keeps n + 1 inside the row. Nothing happens when n is below 1.
void SmoothRow(std::uint8_t* row, std::int32_t n);

} // namespace outr5
