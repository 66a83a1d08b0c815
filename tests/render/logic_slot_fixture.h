// A small logic data slot (8 rows of a chosen length) with its group tables, for the logic-track
// and state-listing tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/api/drawing.h"

namespace render_test {

struct LogicSlot {
    explicit LogicSlot(int32_t length)
        : rowLength(length), bytes(static_cast<size_t>(length) * 8, 0),
          laStatus(std::make_unique<std::array<uint8_t, 1101>>()),
          base(std::make_unique<outr5::GroupBaseTable>()),
          width(std::make_unique<outr5::GroupWidthTable>()),
          bits(std::make_unique<outr5::GroupBitTable>()),
          userBits(std::make_unique<outr5::UserBitsTable>()),
          mnemonics(std::make_unique<outr5::UserMnemonicTable>()) {
        width->fill(-1);
    }

    uint8_t* Row(int r) { return bytes.data() + static_cast<size_t>(r) * rowLength; }
    void SetMode(uint8_t mode) { (*laStatus)[outr5::kLaChannelMode] = mode; }
    // Group g of `count` bits: bit b is group-word channel firstChannel + b.
    void SetGroup(int g, int32_t groupBase, int count, int firstChannel = 0) {
        (*base)[g] = groupBase;
        (*width)[g] = count - 1;
        for (int b = 0; b < outr5::kGroupBits; ++b) {
            (*bits)[g * outr5::kGroupBits + b] = firstChannel + b;
        }
    }
    // Writes the low bytes of v into rows 0..3 at samples [from, to).
    void SetWord(int from, int to, uint32_t v) {
        for (int i = from; i < to; ++i) {
            for (int r = 0; r < 4; ++r) {
                Row(r)[i] = static_cast<uint8_t>(v >> (8 * r));
            }
        }
    }
    // User table entry: pattern characters for value bits 0, 1, .. and an 8-character text.
    void SetUserEntry(int type, int entry, const std::string& pattern, const std::string& text) {
        uint8_t* p = &(*userBits)[(type * outr5::kUserEntries + entry) * outr5::kUserPatternBytes];
        for (size_t j = 0; j < pattern.size(); ++j) {
            p[j] = pattern[j] == '.' ? 0 : static_cast<uint8_t>(pattern[j]);
        }
        uint8_t* t = &(*mnemonics)[(type * outr5::kUserEntries + entry) * 8];
        for (size_t i = 0; i < 8; ++i) {
            t[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
        }
    }

    int32_t rowLength;
    std::vector<uint8_t> bytes;
    // Each table on its own allocation, so that the address sanitizer sees any read past one.
    std::unique_ptr<std::array<uint8_t, 1101>> laStatus;
    std::unique_ptr<outr5::GroupBaseTable> base;
    std::unique_ptr<outr5::GroupWidthTable> width;
    std::unique_ptr<outr5::GroupBitTable> bits;
    std::unique_ptr<outr5::UserBitsTable> userBits;
    std::unique_ptr<outr5::UserMnemonicTable> mnemonics;
};

} // namespace render_test
