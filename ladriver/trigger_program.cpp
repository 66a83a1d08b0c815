/*
 * Packs trigger characters and level settings into bytes. TriggerRow picks a level's characters;
 * CareRow, ValueRow and MakeMatchRow run them through PackRow with different tests and treat
 * unused lanes differently. MakeStep and NextStepByte together supply a step's four bytes. Nothing
 * is kept between calls, so the caller must hand each running byte back in for the next sent
 * level.
 */
#include "ladriver/trigger_program.h"

#include <algorithm>

namespace laj818 {
namespace {

constexpr std::array<uint8_t, kLaneCount> MakeAllX() {
    std::array<uint8_t, kLaneCount> row{};
    for (auto& c : row)
        c = 'X';
    return row;
}
// Static storage, because TriggerRow hands out a pointer into this row.
constexpr std::array<uint8_t, kLaneCount> kAllX = MakeAllX();

// Bytes of each slot's four that carry no lanes in a channel mode.
constexpr int FirstUnusedByte(uint8_t channelMode) {
    return channelMode == kMode16Channels ? 2 : channelMode == kMode8Channels ? 1 : 4;
}

constexpr uint8_t kStepUnitBias = 4;
constexpr uint8_t kStepUnitMask = 0x1F;
constexpr uint8_t kStepTimed = 0x80;
constexpr uint8_t kStepElse = 0x40;
constexpr uint8_t kStepEdge = 0x20;
// The running step byte: the count's bits 16..19 in the low nibble, a bit that toggles per sent
// row and a bit that marks row 0.
constexpr uint8_t kStepCountHigh = 0x0F;
constexpr uint8_t kStepRowToggle = 0x20;
constexpr uint8_t kStepFirstRow = 0x40;

template <typename Bit> MemoryRow PackRow(const uint8_t* row, Bit bit) {
    MemoryRow packed{};
    for (int i = 0; i < kLaneCount; ++i)
        if (bit(row[i]))
            packed[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    return packed;
}

} // namespace

const uint8_t* TriggerRow(const int32_t* levelWord, const uint8_t* levelBits, int n) {
    const int32_t word = levelWord[n];
    if (word < 1 || word > kWordCount)
        return kAllX.data();
    return levelBits + static_cast<std::size_t>(word - 1) * kLaneCount;
}

bool RowHasDefinedBits(const uint8_t* row) {
    return std::any_of(row, row + kLaneCount, IsDefined);
}

bool TextHasDefinedBits(const int32_t* levelWord, const uint8_t* levelBits) {
    for (int n = 0; n < kLevelCount; ++n)
        if (RowHasDefinedBits(TriggerRow(levelWord, levelBits, n)))
            return true;
    return false;
}

MemoryRow CareRow(const uint8_t* row, uint8_t channelMode) {
    MemoryRow care = PackRow(row, IsDefined);
    for (int slot = 0; slot < kSlotCount; ++slot)
        for (int b = FirstUnusedByte(channelMode); b < 4; ++b)
            care[4 * slot + b] = 0;
    return care;
}

// Unused lanes are not cleared here, so a value bit can be set where the care bit is 0.
MemoryRow ValueRow(const uint8_t* row) {
    return PackRow(row, [](uint8_t c) { return c == '1'; });
}

StepRecord MakeStep(const TriggerLevels& levels, int n) {
    // Five bits remain, leaving bits 5 to 7 for the flags: unit 3 gives 7, unit 28 wraps to 0.
    uint8_t a = static_cast<uint8_t>((levels.unit[n] + kStepUnitBias) & kStepUnitMask);
    if (levels.mode[n] != kModeEvent) {
        a |= kStepTimed;
    } else {
        if (levels.elseFlag[n] == 1)
            a |= kStepElse;
        if (levels.edge[n] == 1)
            a |= kStepEdge;
    }
    // Unsigned subtraction keeps the negation defined for every count. Only the low 20 bits are
    // kept: count 1000 gives 0xFFFFFC18, so nibble 0x0F, c 0xFC and d 0x18.
    const uint32_t c = 0u - static_cast<uint32_t>(levels.count[n]);
    return {a, static_cast<uint8_t>((c >> 16) & kStepCountHigh), static_cast<uint8_t>(c >> 8),
            static_cast<uint8_t>(c)};
}

uint8_t NextStepByte(uint8_t running, uint8_t nibble, int n) {
    uint8_t r = static_cast<uint8_t>((((running & ~kStepCountHigh) | nibble) ^ kStepRowToggle) &
                                     ~kStepFirstRow);
    // Row 0 sets the toggle bit whatever the running byte held.
    if (n == 0)
        r |= kStepRowToggle | kStepFirstRow;
    return r;
}

MatchRow MakeMatchRow(const uint8_t* row, uint8_t channelMode) {
    // A "1" sets only the value bit and an X sets both; "0" and any other character leave both
    // clear.
    MatchRow match{PackRow(row, [](uint8_t c) { return c == '1' || c == 'X' || c == 'x'; }),
                   PackRow(row, [](uint8_t c) { return c == 'X' || c == 'x'; })};
    for (int slot = 0; slot < kSlotCount; ++slot)
        for (int b = FirstUnusedByte(channelMode); b < 4; ++b) {
            // Unused lanes get the same pair of bits as an X.
            match.value[4 * slot + b] = 0xFF;
            match.dontCare[4 * slot + b] = 0xFF;
        }
    return match;
}

} // namespace laj818
