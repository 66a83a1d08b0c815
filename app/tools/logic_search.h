#pragma once
// What the logic search computes from its texts: the normalised pattern boxes and the value and
// don't-care words handed to the library's search, and the group values written as patterns.

#include <array>
#include <cstdint>
#include <string>

#include "app/model/state/la_records.h"

namespace tools {

inline constexpr int kPatternChars = 32;

struct SearchPattern {
    std::array<std::string, 2> boxes; // the rewritten boxes (0 board 1, 1 board 2)
    std::array<std::int32_t, 8> words{};
};

// From the two pattern boxes as typed. With the expansion the boxes are normalised (every
// character but "1" and "0" becomes "x", short texts are padded) and, in the 8-channel logic
// mode, their upper 16 channels become "x"; without it only box 0's first eight characters
// count and the boxes stay as typed.
SearchPattern Text2Searchdata(const std::string& box0, const std::string& box1, bool expansion,
                              std::uint8_t laChannelMode);

// Writes the edit rows' group values into the two pattern texts (32 characters each); rows
// whose value is not a number are skipped, a radix other than 0 and 1 writes nothing.
void GroupToSearchText(std::array<std::string, 4>& searchText,
                       const std::array<std::uint8_t, 4>& groups,
                       const std::array<std::string, 4>& values, std::uint8_t radix,
                       const state::LaGroupTable& table);

} // namespace tools
