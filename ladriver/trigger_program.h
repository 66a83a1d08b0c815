// The trigger program as the library receives it: per sequencer level a trigger word number
// (`trigseq`, word plus 1, 0 none) into the trigger character table `LvBits`, and the level's
// mode, count, time unit, else-go-to-0 and edge flags. From it come the trigger text, the
// trigger-memory images and the sequencer step records.
#pragma once

#include <array>
#include <cstdint>

#include "ladriver/api/la_records.h"

namespace laj818 {

inline constexpr int kRowBytes = kLaneCount / 8; // 32: 4 bytes a board slot
inline constexpr int kModeEvent = 0;
inline constexpr int kModeDelay = 1;

struct TriggerLevels {
    const int32_t* mode;
    const int32_t* count;
    const int32_t* unit;
    const int32_t* elseFlag;
    const int32_t* edge;
};

// Row n of the trigger text: row levelWord[n] - 1 of `levelBits`, or 256 "X" when the level has
// no word. A word number outside 1..512 (the table has no such row) counts as no word.
const uint8_t* TriggerRow(const int32_t* levelWord, const uint8_t* levelBits, int n);

inline bool IsDefined(uint8_t c) { return c == '0' || c == '1'; }
bool RowHasDefinedBits(const uint8_t* row);
bool TextHasDefinedBits(const int32_t* levelWord, const uint8_t* levelBits);

using MemoryRow = std::array<uint8_t, kRowBytes>;

// The care row (bit set for "0" or "1") and value row (bit set for "1"); character i is bit
// i mod 8 of byte i div 8. In 16- and 8-channel mode the care bits of each slot's unused lanes
// are cleared.
MemoryRow CareRow(const uint8_t* row, uint8_t channelMode);
MemoryRow ValueRow(const uint8_t* row);

// The sequencer step record without its running byte: A, bits 16..19 of c, C, D, where c is minus
// the level's count.
struct StepRecord {
    uint8_t a;
    uint8_t nibble;
    uint8_t c;
    uint8_t d;
};
StepRecord MakeStep(const TriggerLevels& levels, int n);
// The running step byte after row n: bit 5 toggles per sent row, bit 6 marks row 0.
inline constexpr uint8_t kStepRunningStart = 0x20;
uint8_t NextStepByte(uint8_t running, uint8_t nibble, int n);

// The read-back's match arrays: value A (bit set for "1", "X", "x") and don't-care D (bit set
// for "X", "x"), with the unused lanes of 16- and 8-channel mode set in both.
struct MatchRow {
    MemoryRow value;
    MemoryRow dontCare;
};
MatchRow MakeMatchRow(const uint8_t* row, uint8_t channelMode);

} // namespace laj818
