// Fuzz target of the logic search's typed texts: the two pattern boxes and the group values of
// the edit rows, over a group table whose widths and channels come from the input too (a
// settings file carries them). Any input gives a result without a crash or a sanitizer report;
// normalised boxes are 32 characters of "0", "1" and "x", and a bit is never both a value and a
// don't-care.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/tools/logic_search.h"
#include "fuzz/text_input.h"

namespace {

constexpr std::size_t kHeader = 8;
constexpr std::uint32_t kQuarterMask = 0xFFFF;

using fuzz::NextText;
using fuzz::Trap;

void CheckPattern(const tools::SearchPattern& p, bool expansion) {
    if (!expansion) {
        return;
    }
    for (const std::string& box : p.boxes) {
        Trap(box.size() != tools::kPatternChars);
        for (char c : box) {
            Trap(c != '0' && c != '1' && c != 'x');
        }
    }
    for (std::size_t q = 0; q < 4; ++q) {
        const auto value = static_cast<std::uint32_t>(p.words[q]);
        const auto dontCare = static_cast<std::uint32_t>(p.words[q + 4]);
        Trap((value & ~kQuarterMask) != 0 || (dontCare & ~kQuarterMask) != 0);
        Trap((value & dontCare) != 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) {
        return 0;
    }
    const bool expansion = (data[0] & 1) != 0;
    const std::uint8_t mode = data[1];
    const std::uint8_t radix = data[2];
    std::array<std::uint8_t, 4> groups{data[3], data[4], data[5], data[6]};
    const std::uint8_t tableSeed = data[7];
    std::string_view rest(reinterpret_cast<const char*>(data + kHeader), size - kHeader);

    const std::string box0 = NextText(rest);
    const std::string box1 = NextText(rest);
    CheckPattern(tools::Text2Searchdata(box0, box1, expansion, mode), expansion);

    static state::LaGroupTable table;
    for (std::size_t g = 0; g < table.GrpWidth.size(); ++g) {
        table.GrpWidth[g] = static_cast<std::int8_t>(tableSeed + g * 37);
    }
    for (std::size_t b = 0; b < table.GrpBit.size(); ++b) {
        table.GrpBit[b] = static_cast<std::int16_t>((tableSeed * 131 + b * 29) % 300 - 100);
    }
    std::array<std::string, 4> values;
    for (std::string& v : values) {
        v = NextText(rest);
    }
    std::array<std::string, 4> searchText{box0, box1, NextText(rest), NextText(rest)};
    tools::GroupToSearchText(searchText, groups, values, radix, table);
    for (std::size_t board = 0; board < 2; ++board) {
        Trap(searchText[board].size() < tools::kPatternChars &&
             searchText[board] != (board == 0 ? box0 : box1));
    }
    return 0;
}
