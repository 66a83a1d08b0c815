/*
 * Turns the logic samples of a slot into bus labels. SlotRows gathers one sample's bytes from the
 * separate channel rows into two 32-bit words, and GroupValue picks a group's scattered channels
 * out of them into one number. LabelText prints that number in the chosen base, going through
 * FindUserEntry for the user bases. The same top bit, from GroupTopBit, has to be passed to each
 * later step, since it sets how many bits are read, compared and printed.
 */
#include "render/group_value.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace outr5 {

namespace {

constexpr int kLabelCharWidth = 7;
constexpr int kUserLabelLength = 56;
constexpr int kChannelMode2 = 2;
constexpr char kHexDigits[] = "0123456789ABCDEF";

} // namespace

bool LayoutHasRow(const WordRows& layout, int r) {
    for (int i = 0; i < layout.count; ++i) {
        if (layout.low[i] == r || layout.high[i] == r) {
            return true;
        }
    }
    return false;
}

SlotRows::SlotRows(const uint8_t* row0, int32_t rowLen, const uint8_t* laStatus)
    : rows_{SampleRow(nullptr, 0), SampleRow(nullptr, 0), SampleRow(nullptr, 0),
            SampleRow(nullptr, 0), SampleRow(nullptr, 0), SampleRow(nullptr, 0),
            SampleRow(nullptr, 0), SampleRow(nullptr, 0)},
      layout_(nullptr) {
    if (row0 == nullptr || rowLen <= 0) {
        return;
    }
    for (int r = 0; r < kWordRowSpan; ++r) {
        rows_[r] = SampleRow(row0 + static_cast<std::ptrdiff_t>(r) * rowLen, rowLen);
    }
    // Without a status record the mode becomes -1, so layout_ stays null and Word yields zeros.
    const int mode = laStatus == nullptr ? -1 : laStatus[kLaChannelMode];
    if (mode >= 0 && mode <= kChannelMode2) {
        layout_ = &kLogicWordRows[mode];
    }
}

std::array<uint32_t, 2> SlotRows::Word(int64_t sample) const {
    std::array<uint32_t, 2> word{0, 0};
    if (layout_ == nullptr) {
        return word;
    }
    for (int i = 0; i < layout_->count; ++i) {
        // Row order gives the byte position: in mode 1, channel 12 is bit 4 of row 1 and lands on
        // bit 12 of word[0], while bits 16 to 31 stay 0.
        word[0] |= uint32_t{rows_[layout_->low[i]].At(sample)} << (8 * i);
        word[1] |= uint32_t{rows_[layout_->high[i]].At(sample)} << (8 * i);
    }
    return word;
}

int GroupTopBit(const GroupWidthTable& widths, int g) {
    return std::min(widths[g], kGroupBits - 1);
}

uint32_t GroupValue(const std::array<uint32_t, 2>& word, const GroupBitTable& bits, int g,
                    int topBit) {
    uint32_t v = 0;
    // Going from the top bit down leaves table entry b at bit b of the result. Channel 37, for
    // example, is read from bit 5 of word[1]. A negative topBit skips the loop and gives 0.
    for (int b = topBit; b >= 0; --b) {
        const int32_t c = bits[g * kGroupBits + b];
        const uint32_t bit = (c >= 0 && c < 2 * kGroupBits) ? (word[c / 32] >> (c % 32)) & 1u : 0u;
        v = (v << 1) | bit;
    }
    return v;
}

int FindUserEntry(const UserBitsTable& userBits, int type, uint32_t v, int topBit) {
    const int compared = std::min(topBit + 1, kUserPatternBytes);
    for (int e = 0; e < kUserEntries; ++e) {
        const uint8_t* pattern = &userBits[(type * kUserEntries + e) * kUserPatternBytes];
        bool mismatch = false;
        bool allAny = true;
        for (int j = 0; j < compared && !mismatch; ++j) {
            if (pattern[j] != 0) {
                allAny = false;
                mismatch = pattern[j] != (((v >> j) & 1u) != 0 ? '1' : '0');
            }
        }
        // With topBit 7 all 8 bits are compared, so an all-any entry counts as blank and is passed
        // over. With topBit 31 only 24 are compared, 24 differs from 32, and such an entry
        // matches.
        if (!mismatch && !(allAny && std::max(compared, 0) == topBit + 1)) {
            return e;
        }
    }
    return -1;
}

int MinimumLabelLength(int32_t base, int topBit) {
    switch (base) {
    case kBaseHex:
        // One character per started nibble: topBit 7 gives 2 digits, 14 pixels.
        return (topBit / 4 + 1) * kLabelCharWidth;
    case kBaseDec:
        return (topBit / 4 + 2) * kLabelCharWidth;
    case kBaseAsc:
        return (topBit / 8 + 1) * kLabelCharWidth;
    case kBaseBin:
        return (topBit + 1) * kLabelCharWidth;
    default:
        return base >= kBaseUser0 && base < kBaseUser0 + kUserTypes ? kUserLabelLength : -1;
    }
}

Label LabelText(int32_t base, int topBit, uint32_t v, const UserBitsTable& userBits,
                const UserMnemonicTable& mnemonics) {
    Label label;
    if (base == kBaseHex) {
        for (int d = topBit / 4; d >= 0; --d) {
            label.Append(kHexDigits[(v >> (4 * d)) & 0xFu]);
        }
    } else if (base == kBaseDec) {
        // The longest value, -2147483648, takes 11 characters. Only a value with bit 31 set prints
        // as negative, so 0xFF in an 8-bit group reads 255.
        std::array<char, 12> digits;
        const auto end =
            std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<int32_t>(v))
                .ptr;
        for (const char* c = digits.data(); c != end; ++c) {
            label.Append(*c);
        }
    } else if (base == kBaseAsc) {
        for (int byte = topBit / 8; byte >= 0; --byte) {
            label.Append(static_cast<char>((v >> (8 * byte)) & 0xFFu));
        }
    } else if (base == kBaseBin) {
        // Append checks no bound, so topBit must stay at most 31 to fit the label's 32 characters.
        for (int b = topBit; b >= 0; --b) {
            label.Append(((v >> b) & 1u) != 0 ? '1' : '0');
        }
    } else if (base >= kBaseUser0 && base < kBaseUser0 + kUserTypes) {
        const int type = base - kBaseUser0;
        const int entry = FindUserEntry(userBits, type, v, topBit);
        if (entry >= 0) {
            const uint8_t* text = &mnemonics[(type * kUserEntries + entry) * kUserMnemonicBytes];
            // The mnemonic is copied at its full fixed length, zero bytes included.
            for (int i = 0; i < kUserMnemonicBytes; ++i) {
                label.Append(static_cast<char>(text[i]));
            }
        }
    }
    return label;
}

} // namespace outr5
