// The pattern-generator download: for every present board in pattern mode a 5-byte header with
// the first pattern sample, then the remaining samples, one byte per bank of the board, taken from
// the capture buffer's rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ladriver/row_table.h"

namespace laj818 {

// Pattern samples per board: 8192 for short records, else one bank of the memory code.
std::size_t PatternSampleCount(uint8_t deep, uint8_t memoryCode);

// The rows a pattern sample of slot s takes its bytes from, Q[5s] .. Q[5s + 4], by channel mode.
// Entries the mode does not define stay empty.
RowTable PatternRows(const RowTable& rows, uint8_t channelMode);

// Pattern sample u of `slot`: bytes of Q[5s + 4], Q[5s + 3], .. Q[5s]; a byte whose row is empty
// or shorter than u is 0.
void GatherPatternSample(const RowTable& q, int slot, std::size_t u, uint8_t* out);

int DownloadPattern(const uint8_t* present, const uint8_t* podMode, uint8_t deep, int16_t* settings,
                 uint8_t* status, const RowTable& rows);

} // namespace laj818
