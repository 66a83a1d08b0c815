// Number pictures: the one formatter behind every readout, caption and export number.
//
// A picture is made of digit places and at most one point: "#" shows a digit only where the
// number has one, "0" always shows a digit (a zero where the number has none), "." is the
// decimal point and "," in the integer part groups the integer digits by three. Examples:
// "###.##", "#####.##", "###.###", "######.###", "########", "00000#", "###,###,###".
//
// - The value is first written with 15 significant digits, then rounded on that decimal text
//   to as many decimals as the picture has places after the point, halves away from zero; so
//   196.785 with "###.##" gives "196.79" although the binary double lies just below the tie.
// - The integer part has no leading zeros beyond the picture's "0" places and is empty for 0
//   under "#" places; integer digits beyond the picture's places are all shown, never cut.
// - The point is written whenever the picture has one, also with nothing after it; trailing
//   decimal zeros are dropped unless a "0" place keeps them. So 5 gives "5.", 0 gives ".".
// - A negative number is preceded by "-"; a number that rounds to zero has no sign.
// - The point is "." whatever the locale; grouping uses `groupSeparator`.
// - A value that is not finite gives an empty text.
#pragma once

#include <string>
#include <string_view>

namespace tk {

std::string FormatNumber(double value, std::string_view picture,
                         std::string_view groupSeparator = ",");

} // namespace tk
