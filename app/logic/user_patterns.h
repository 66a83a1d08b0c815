#pragma once
// The USER mnemonic tables: a pattern typed as three lanes of eight "0", "1" or "x" characters
// (bit 23 first) and the mnemonic printed for values that match it.

#include <optional>
#include <string>
#include <string_view>

#include "app/model/state/la_records.h"

namespace logic {

inline constexpr int kLanes = 3;
inline constexpr int kLaneChars = 8;

// Keeps "0", "1", "x" and "X" and turns every other character into "X"; the text keeps its
// length in characters.
std::string NormalizeLaneText(std::string_view lane);

// Lane k (0 = bits 7..0, 2 = bits 23..16) of a stored pattern: characters 17..24, 9..16 or 1..8,
// as many as the pattern holds.
std::string LaneOf(const std::string& pattern, int lane);

// Stores the joined lanes as entry (t, m)'s pattern and rebuilds its 24 bit codes from the
// character positions of the joined text: character p (1..24) gives bit 24 - p; a missing
// character is don't care.
void StoreUserPattern(::state::LaGroupTable& groups, int t, int m, const std::string& pattern);

// Stores `text` (UTF-8) as entry (t, m)'s mnemonic and its first 8 characters as Windows-1252
// codes, blank-padded. False, and nothing stored, when a character has no code there.
bool StoreUserMnemonic(::state::LaGroupTable& groups, int t, int m, const std::string& text);

} // namespace logic
