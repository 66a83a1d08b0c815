// Read-back of the sample banks: distributing one bank into the capture rows by channel mode,
// the expansion stretch, and locating the trigger pattern near the trigger position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ladriver/row_table.h"
#include "ladriver/trigger_program.h"

namespace laj818 {

// Bank bytes per board: 8192 for records up to 69000 samples, else one bank of the memory code.
std::size_t ReadBackCount(int32_t recordLength, uint8_t memoryCode);

// The rows of one board slot, row(x) = entry 5s + x of the pointer table.
struct SlotRows {
    Row bank[kBankCount];
};
SlotRows RowsOfSlot(const RowTable& rows, int slot);

// Stores sample k (k = 0..count-1) of each bank by channel mode, so that channel c is always bit
// c mod 8 of row c \ 8 (the capture buffer's logic-row layout):
//   32 channels: bank b into row(b);
//   16 channels: banks 0 and 2 into every second sample of row 0 (D0-7), banks 1 and 3 of row 1
//     (D8-15), the phase by clock codes 0 and 1; bank 4 twice into row(4);
//   8 channels: banks 0..3 into every fourth sample of row 0, the phase by clock code 0; bank 4
//     four times into row(4).
// No two banks share a sample, so the whole set is stored in one pass, row by row. Nothing is
// stored past a row's end; other channel modes store nothing.
using BankSet = std::array<const uint8_t*, kBankCount>;
void DistributeBankSet(const SlotRows& rows, uint8_t channelMode, uint8_t clockCode,
                       const BankSet& banks, std::size_t count);

// The obvious per-sample form for one bank, kept to check the fast one against.
void DistributeBankReference(const SlotRows& rows, int bank, uint8_t channelMode, uint8_t clockCode,
                             const uint8_t* src, std::size_t count);

// Expansion mode, 32 channels: stretches the first half of the row to twice its length in place;
// samples m and m - 1 := sample m / 2 for m = n, n - 2, .. > 0, cut at the row's end.
void StretchRow(const Row& row, int32_t n);

// The comparison rows of a slot: q(s, 0..3) by channel mode (in expansion mode slot 0's rows for
// every slot).
struct CompareRows {
    Row lane[4];
};
CompareRows CompareRowsOf(const RowTable& rows, int slot, uint8_t channelMode, bool expansion);

// The trigger search over positions trigPos + 9 .. trigPos + 159. Slots compared: in expansion
// mode all (they share slot 0's rows), else those with a board, and only where the table holds
// their rows; a sample outside its row never matches. Returns the position found, or -1.
struct SearchInput {
    const RowTable* rows;
    const uint8_t* present;
    uint8_t channelMode;
    bool expansion;
    int32_t trigPos;
    uint8_t edgeFlag;
    MatchRow match;
};
int FindTriggerOffset(const SearchInput& input);
bool PositionMatches(const SearchInput& input, int i);

// The offsets used when the trigger text has no defined bit or the search finds nothing.
int DefaultTimeAdj(uint8_t channelMode);

} // namespace laj818
