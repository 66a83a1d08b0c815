// Read-back of a capture: the sample memory of each channel pair into the rows, the smoothing
// pass, the trigger-mark search and the trigger adjustment.
#pragma once

#include <cstdint>

#include "render/legacy/capture_args.h"

namespace outr5::legacy {

// The older driver's smoothing stages: the spike limiter at 0, 1 and 3..12, the 8-point step and
// the fast final variant at 0, 1 and 3..10.
void SmoothRow(Row row, std::size_t base, std::size_t length, int32_t rateIdx, int strength);

// Reads the capture back into `rows`, smooths it, records the trigger marks and writes the
// adjustment.
void ReadBack(Context& ctx, const CaptureArgs& args, const std::array<Row, kRowCount>& rows);

// Index of the first mark lying at least 15 (30 in one-channel mode) samples beyond the trigger
// position / f, else of the last mark; the distance is compared unsigned, as the board's
// positions are. -1 when there is no mark.
int FirstUsableMark(Context& ctx, int32_t trigPosOverF);

} // namespace outr5::legacy
