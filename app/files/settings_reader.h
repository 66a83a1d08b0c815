#pragma once
// Reading the settings file into a fresh set of records, without touching the program's records
// or any window: the parsing step of loading, also run by the fuzz target.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/files/settings_schema.h"

namespace files {

// Files above this size are refused; a written file is about one megabyte.
inline constexpr std::size_t kMaxSettingsFileBytes = 16 * 1024 * 1024;

enum class ParseStatus : std::uint8_t {
    Complete,   // every row up to the spare pairs was read
    Stopped,    // a value failed its check; rows before it were read
    WrongModel, // the header names another model
    Refused,    // empty, binary, oversized, or ending before the settings are complete
};

struct ParsedSettings {
    ParseStatus status = ParseStatus::Refused;
    std::string message; // why the reading stopped or was refused
    int line = 0;        // the file line of the failure, from 1; 0 for the whole file
    bool headerRead = false;
    std::uint8_t AutoSavesetting = 0;
    std::uint8_t AutoLoadsetting = 0;
    std::size_t rowsRead = 0; // schema rows read before the failure
    std::unique_ptr<state::ProgramState> records;
    SettingsControls controls;

    SettingsImage Image() { return {records.get(), &controls}; }
};

// Reads a whole settings file given as bytes.
ParsedSettings ParseSettings(std::string_view bytes);

} // namespace files
