#pragma once
// The picture the views show before the first capture: the first block of the analog rows of
// data slot 0 at mid-scale, and a counting staircase in its logic rows.

#include <cstdint>

#include "app/model/state/data_buffer.h"

namespace startup {

// Samples 0..1023 of rows 5..8 of slot 0 (and 9..12 with more than four analog channels) := 128.
void FillAnalogMidScale(state::DataBuffer& data, int analogCount);

// Rows 0..4 of slot 0: the byte 40 for one period, 41 for the next, ..., rows 1..4 the same
// shifted by 50, 100, 150 and 200 samples. The period is 64 samples on the two-channel models,
// 128 on the others. Positions past a row's end are not written.
void FillLogicStaircase(state::DataBuffer& data, std::uint8_t modelCode);

// The staircase period of a model.
int StaircasePeriod(std::uint8_t modelCode);

} // namespace startup
