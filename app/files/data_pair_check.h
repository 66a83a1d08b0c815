#pragma once
// The window-free part of loading a captured-data file pair: the record length a parsed
// companion settings file sets, whether a data file matches it, and reading its rows into a
// data slot. The fuzz target of the pair reader runs these.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/files/settings_reader.h"
#include "app/model/state/data_buffer.h"

namespace files {

// Rows a data file holds: 17 on the models 48, 49 and 50, else 13.
int DataFileRows(std::uint8_t modelCode);

// The record-depth code a settings file's "BufLen" value loads as on a model.
std::uint8_t LoadedDepth(std::int16_t bufLen, std::uint8_t modelCode);

// The record length a parsed settings file leaves once applied on a model: the loaded depth's
// step of the memory list, or `current` when the depth selects no step.
std::int32_t RecLenAfterApplying(const ParsedSettings& parsed, std::uint8_t modelCode,
                                 std::int32_t current);

// Why the data file cannot be loaded with `recLen` samples per row on a model, as a message
// naming it; nullopt when it holds exactly DataFileRows rows of recLen bytes.
std::optional<std::string> DataFileFault(const std::string& dataName, std::int32_t recLen,
                                         std::uint8_t modelCode);

// Reads `rows` of the data file into the same rows of `slot`, each recLen bytes. A row the
// buffer does not have is skipped. False when a row could not be read whole (the rows before it
// were filled) or recLen does not fit a row.
bool LoadRows(state::DataBuffer& buffer, int slot, std::span<const int> rows, std::int32_t recLen,
              const std::string& dataName);

} // namespace files
