// The state listing's tables: 30 samples by 30 groups of values, bit characters and mnemonic
// entries, which the timing view prints.
#include "render/api/drawing.h"
#include "render/group_value.h"

namespace outr5 {

namespace {

constexpr int kValueBytes = 4;

int Cell(int r, int g) {
    return r * kGroupCount + g;
}

} // namespace

void statedraw(const void*, int32_t start, const void*, const void*, const UserBitsTable& UserBits,
               StateGroupMapTable& StateGrpMap, const void*, const GroupBaseTable& GrpBase,
               const GroupWidthTable& GrpWidth, const GroupBitTable& GrpBit,
               StateValTable& StateVal, StateBitTextTable& StateBitText, const uint8_t* logicRow0,
               const void*, const void*, int32_t rowLen, const uint8_t* LaStatus) noexcept {
    const SlotRows rows(logicRow0, rowLen, LaStatus);
    // Listing rows whose sample lies past the capture row keep what they held.
    int listed = 0;
    for (; listed < kStateRows && rows.Has(int64_t{start} + listed); ++listed) {
        const std::array<uint32_t, 2> word = rows.Word(int64_t{start} + listed);
        for (int g = 0; g < kGroupCount; ++g) {
            const int topBit = GroupTopBit(GrpWidth, g);
            const uint32_t v = GroupValue(word, GrpBit, g, topBit);
            uint8_t* text = &StateBitText[Cell(listed, g) * kGroupBits];
            for (int b = topBit; b >= 0; --b) {
                text[b] = ((v >> b) & 1u) != 0 ? '1' : '0';
            }
            for (int i = 0; i < kValueBytes; ++i) {
                StateVal[Cell(listed, g) * kValueBytes + i] = static_cast<uint8_t>(v >> (8 * i));
            }
            const int type = GrpBase[g] - kBaseUser0;
            if (type >= 0 && type < kUserTypes) {
                const int entry = FindUserEntry(UserBits, type, v, topBit);
                StateGrpMap[Cell(listed, g)] = entry < 0 ? kNoMnemonic : entry;
            }
        }
    }
}

} // namespace outr5
