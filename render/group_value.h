// Logic group values shared by the bus tracks and the state listing: the 64-channel group word
// built from a slot's logic rows, the group value picked from it through GrpBit, the user
// mnemonic search and the bus labels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "render/api/drawing.h"
#include "render/sample_scan.h"

namespace outr5 {

// Which rows of the slot (counted from row 0, one row length apart) make up the two 32-bit
// words of the group word, least significant byte first, for one channel mode.
struct WordRows {
    int count; // rows per word
    std::array<int, 4> low;
    std::array<int, 4> high;
};

// The logic-row layout of the capture buffer: channel c of a slot is bit c mod 8 of row c \ 8,
// in every channel mode; a mode captures only some of those rows, and channels of the other rows
// read as 0. By channel mode 0, 1, 2: 32 channels rows 0..3 and 4..7, 16 channels rows 0, 1 and
// 4, 5, 8 channels rows 0 and 4. The bus tracks, the cursor readouts and the state listing all
// read through it, and the logic-analyzer library writes by it.
inline constexpr std::array<WordRows, 3> kLogicWordRows = {
    {{4, {0, 1, 2, 3}, {4, 5, 6, 7}}, {2, {0, 1}, {4, 5}}, {1, {0}, {4}}}};
// Whether the channel mode's layout holds row r.
bool LayoutHasRow(const WordRows& layout, int r);
// The rows a slot's group word can reach.
inline constexpr int kWordRowSpan = 8;

// The logic rows of one data slot.
class SlotRows {
  public:
    SlotRows(const uint8_t* row0, int32_t rowLen, const uint8_t* laStatus);

    bool Has(int64_t sample) const { return rows_[0].Has(sample); }
    const SampleRow& Row(int r) const { return rows_[r]; }
    // The channel mode's word layout, or nullptr for a mode outside 0..2.
    const WordRows* layout() const { return layout_; }
    // The group word at `sample` (which Has); both words 0 for an unknown channel mode.
    std::array<uint32_t, 2> Word(int64_t sample) const;

  private:
    std::array<SampleRow, kWordRowSpan> rows_;
    const WordRows* layout_;
};

// The highest value bit of group g: GrpWidth, at most 31 because a value, GrpBit's entries of
// one group and the bit characters of the state tables all hold 32 bits. Negative for a group
// without bits.
int GroupTopBit(const GroupWidthTable& widths, int g);

// The value of group g from a group word: bit b is the word's channel GrpBit(g, b), for
// b = 0..topBit; a channel outside 0..63 reads as 0.
uint32_t GroupValue(const std::array<uint32_t, 2>& word, const GroupBitTable& bits, int g,
                    int topBit);

// The first entry 0..255 of user table `type` that matches value v of a group whose top bit is
// topBit, or -1. Bits 0 .. min(topBit + 1, 24) - 1 are compared with the entry's pattern bytes
// ("1", "0", or 0 for any); an entry whose compared bytes are all 0 is skipped when their number
// is topBit + 1.
int FindUserEntry(const UserBitsTable& userBits, int type, uint32_t v, int topBit);

// A bus label: up to 32 characters.
class Label {
  public:
    std::string_view text() const { return {chars_.data(), length_}; }
    void Append(char c) { chars_[length_++] = c; }

  private:
    std::array<char, kGroupBits> chars_{};
    size_t length_ = 0;
};

// The minimum segment length, in pixels, above which a bus segment gets its label; -1 for a
// base without labels.
int MinimumLabelLength(int32_t base, int topBit);
// The label of value v in `base` (7 pixels a character): HEX, signed DEC, ASC bytes, BIN digits,
// or a user mnemonic (empty when none matches).
Label LabelText(int32_t base, int topBit, uint32_t v, const UserBitsTable& userBits,
                const UserMnemonicTable& mnemonics);

} // namespace outr5
