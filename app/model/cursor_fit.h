#pragma once
// The cursor and screen positions of a view against the record length.

#include <array>
#include <cstdint>

namespace model {

// The cursor and screen bars end this many samples before the record's end.
inline constexpr std::int32_t kBarTail = 33;

// Positions beyond the record go back to their start places (A 30, B 90, T 60, screen 0); a
// position between the bars' end and the record's end is held at the bars' end, so that bar
// and position keep the same value.
void FitCursors(std::array<std::int32_t, 9>& cursor, std::int32_t recLen);

} // namespace model
