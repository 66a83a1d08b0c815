// The seams of a 256-entry correction table: the entries next to both ends and around the
// centre are averaged from their neighbours once the table is built.
#pragma once

#include <cstdint>

namespace scopecore {

inline constexpr int kCorrectionTableEntries = 256;

// Entries 1, 254, 127 and 129 become the truncated mean of the two entries beside each.
void SmoothTableSeams(uint8_t* table);

} // namespace scopecore
