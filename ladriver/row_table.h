// The logic-analyzer pointer table: 40 rows of the caller's capture buffer, index slot x 5 +
// bank, each with the number of bytes the library may touch. Every read and write of sample rows
// goes through it, so none crosses a row's end or touches a row the caller did not hand over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ladriver/api/la_records.h"

namespace laj818 {

struct Row {
    uint8_t* data = nullptr;
    std::size_t length = 0;
    bool Exists() const { return data != nullptr && length != 0; }
};

using RowTable = std::array<Row, kPointerCount>;

// Samples per bank by the memory-size code: 4 256K, 2 512K, 3 1M, anything else 128K.
std::size_t BankSamplesForCode(uint8_t code);

// The row stride the pointer table assumes for a memory-size code: one bank (two in expansion
// mode, where samples are stretched to twice their number) and one spare block.
std::size_t RowStrideForCode(uint8_t code, bool expansion);

// The table of the entry points that receive rows 0..3 of one data slot: the caller's row length
// is the distance between those rows, and only the slot's five logic rows 0..4 are entries (0..4);
// the banks of slots 1..7 would land on the slot's analog rows or past the buffer, so their
// entries stay empty. Rows that are not evenly spaced give an empty table.
RowTable RowsFromSlot(uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3);

// The table of the worker entry points, which receive the 40 addresses themselves: each non-null
// address is taken as a row of the stride for `code`.
RowTable RowsFromPointers(uint8_t* const* pointers, uint8_t code, bool expansion);

} // namespace laj818
