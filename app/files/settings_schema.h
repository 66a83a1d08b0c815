#pragma once
// The settings file's order: one row per line pair (a key line and its value line), per key line
// without a value, per value line without a key, and per blank separator line. The writer and
// the reader both walk this one table, so their orders cannot drift apart.

#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "app/files/settings_controls.h"
#include "app/model/state/program_state.h"

namespace files {

enum class Kind : std::uint8_t {
    None,  // a key line without a value line
    Blank, // a blank separator line
    Empty, // a value line that is always empty
    Byte,  // whole numbers
    Int16,
    Int32,
    Single, // fractional numbers
    Double,
    Flag, // "True" / "False"
    Text,
};

enum class Section : std::uint8_t {
    Places,
    Channels,
    TriggerSetup,
    Acquisition,
    Views,
    Colors,
    Menus,
    LaTables,
    TriggerProgram,
    Spare,
};
inline constexpr int kSectionCount = 10;

// What a row's value is stored in: the records, or the window values gathered for the file.
struct SettingsImage {
    state::ProgramState* records = nullptr;
    SettingsControls* controls = nullptr;
};

enum class Direction : std::uint8_t { Write, Read };

using Cell = std::variant<std::monostate, std::uint8_t*, std::int16_t*, std::int32_t*,
                          std::uint32_t*, float*, double*, bool*, std::string*>;
using CellOf = Cell (*)(SettingsImage& image, int a, int b, Direction dir);

struct SchemaRow {
    std::string key; // empty: no key line
    Kind kind = Kind::None;
    Section section = Section::Places;
    bool stored = true; // false: read and dropped
    // Accepted range of a number: the values the field means, its type's range where every
    // value of the type means something (trigger-word bytes, character and bit codes). A value
    // outside it stops the reading, as a value a list or a scroll bar refuses does.
    std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // A colour row also takes a system colour (the palette holds the button face).
    bool systemColors = false;
    CellOf cell = nullptr;
    int a = 0, b = 0; // indexes handed to `cell`
};

// The whole file after its three header lines, built once.
const std::vector<SchemaRow>& SettingsSchema();

// Whether the whole number `whole` is a value of `row`: inside its range, or on a colour row a
// system colour (the flag bit 0x80000000 and an element number up to 0xFF).
bool RowAccepts(const SchemaRow& row, double whole);

// Lines of the file: the three header lines and every row's lines.
int SchemaLineCount();

inline constexpr const char* kModelKey = "Model=";
inline constexpr const char* kModelName = "DsoW3xx00";
inline constexpr const char* kModelNameShort = "DsoW3xx";
inline constexpr const char* kAutoSaveKey = "AutoSavesetting=";
inline constexpr const char* kAutoLoadKey = "AutoLoadsetting=";

} // namespace files
