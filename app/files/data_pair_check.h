#pragma once
// The window-free part of loading a captured-data file: reading its rows by position into a
// data slot, only what the file holds, never past a row or the buffer. The fuzz target of the
// pair reader runs it.

#include <cstdint>
#include <span>
#include <string>

#include "app/model/state/data_buffer.h"

namespace files {

// Rows a data file holds: 17 on the models 48, 49 and 50, else 13.
int DataFileRows(std::uint8_t modelCode);

// The record-depth code a settings file's "BufLen" value loads as on a model.
std::uint8_t LoadedDepth(std::int16_t bufLen, std::uint8_t modelCode);

// What a row load did.
struct RowsLoaded {
    int asked = 0;             // rows asked for
    int loaded = 0;            // rows filled from the file
    std::int64_t fileRows = 0; // whole rows of recLen bytes the file holds
    std::int64_t fileBytes = 0;
    bool recordFits = true; // false: recLen is not a record length this buffer's rows take
};

// Reads `rows` of the data file into the same rows of `slot`, each recLen bytes: row r from byte
// r x recLen, whatever the file's size. A row the file does not hold whole, or the buffer does
// not have, is left as it was.
RowsLoaded LoadRows(state::DataBuffer& buffer, int slot, std::span<const int> rows,
                    std::int32_t recLen, const std::string& dataName);

} // namespace files
