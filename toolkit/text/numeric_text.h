// Tests and readings of typed number texts that the editors of trigger words and serial fields
// share: whether a whole text is a number, the value of its leading hexadecimal digits, and a
// typed whole number as the bit pattern the editors write.
#pragma once

#include <cstdint>
#include <string_view>

namespace tk {

// True when the whole text is one number as Val reads it: blanks around it, an optional sign,
// digits with an optional point (at least one digit), an optional exponent ("E" or "D", sign,
// digits); or "&H" with one to eight hexadecimal digits. Blanks inside the number, an empty text
// and any other character make it false.
bool IsNumeric(std::string_view text);

// The value of the hexadecimal digits at the start of the text, 0 when it starts with none. A
// run longer than eight digits gives the value of its last eight, the low 32 bits.
std::uint32_t LeadingHexValue(std::string_view text);

// A whole number as a 32-bit pattern: a negative number in two's complement, a larger one by
// its low 32 bits.
std::uint32_t Pattern32(double whole);

} // namespace tk
