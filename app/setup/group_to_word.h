#pragma once
// The group editor's conversion: the values typed per logic-analyzer group into the lane bits of
// one trigger word.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/model/state/la_records.h"
#include "app/model/state/trigger_records.h"

namespace setup {

inline constexpr int kGroupRows = 4; // group rows 0..3 of the editor
inline constexpr std::uint8_t kGroupRadixHex = 0;
inline constexpr std::uint8_t kGroupRadixDecimal = 1;

// The value of a group text in a radix as a 32-bit pattern, or nothing when the row is skipped:
// a hexadecimal text is read by its leading hexadecimal digits (the last eight of a longer run)
// and skipped when it is no number and reads 0; a decimal text must be a number and is rounded
// halves to even, a negative one taken in two's complement and a larger one by its low 32 bits.
std::optional<std::uint32_t> GroupValue(std::string_view text, std::uint8_t radix);

// Writes the group rows of word `w` into its lanes: bit b of a row's value sets character
// 8 - (channel mod 8) of lane channel div 8 to "1" or "0", channel being GrpBit of bit b of the
// row's group, for bits 0 .. GrpWidth (bits of the value above them are not written); a skipped
// row leaves its channels as they were. Lanes are widened to eight characters with
// "X" where they are shorter, so a character is never written past a text's end.
void GroupToWord(state::TriggerProgram& t, const state::LaGroupTable& groups, int w);

} // namespace setup
