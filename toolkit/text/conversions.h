// Number-to-text and text-to-number conversions with the toolkit's own rules, which captions,
// settings and typed values rely on. None of them depends on the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// The number as the toolkit's Str writes it: a leading blank in place of the sign of a number
// that is not negative ("-" for a negative one), up to 15 significant digits with trailing
// zeros dropped, no zero before the point of a number below 1 (" .5"), and the exponent form
// (" 1E+15", " 1.5E-05") from 1e15 on and below 1e-4 (0.0001 is still " .0001").
std::string Str(double value);

// The number at the start of `text`, 0 when the text starts with none. Blanks, tabs and line
// ends are skipped wherever they stand, as the toolkit's Val does ("1 2" reads 12). A number is
// an optional sign, digits with an optional point, and an optional exponent ("E" or "D", sign,
// digits). "&H" followed by hexadecimal digits reads them as a whole number: up to four digits
// as a signed 16-bit value ("&HFFFF" is -1), up to eight as a signed 32-bit value, longer runs
// by their last eight digits.
double Val(std::string_view text);

// Upper-case hexadecimal digits of a whole number without leading zeros; a negative number
// is written in 32-bit two's complement ("FFFFFFFF" for -1).
std::string Hex(int32_t value);

// A real number rounded to the nearest whole number, halves to even (2.5 gives 2, -2.5 gives
// -2, 3.5 gives 4).
double RoundHalfEven(double value);

// Real to whole number conversions: rounded halves to even, then held at the type's range;
// NaN gives 0.
int16_t CInt(double value);
int32_t CLng(double value);

} // namespace tk
