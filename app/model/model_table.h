#pragma once
// Model codes: the classes that choose the rate lists, the memory list of each code, and the
// model table that the Parameters-window arrangement applies.

#include <cstdint>
#include <optional>
#include <string_view>

namespace model {

enum class ModelClass { A, B, C, D, None };

ModelClass ClassOf(std::uint8_t modelCode);

// Rate list 0..7 of a class and mode (normal, one-channel); none for a classless model.
std::optional<int> RateListOf(std::uint8_t modelCode, bool oneChannel);

// Memory list 0..9: the base list of the mode, or the model's own list.
int MemListOf(std::uint8_t modelCode, bool oneChannel);

// The codes 27, 28, 34, 38, 42: pair page forced back, no A3/A4 counter items.
bool IsSmallModel(std::uint8_t modelCode);

enum class Arrangement { TwoChannel, FourChannel, EightChannel };

struct ModelRow {
    std::uint8_t code;
    std::uint8_t analogCount;
    std::string_view channelModeText; // caption of Form2.Label4
    std::string_view caption512;      // main window caption with 512 trigger levels
    std::string_view captionOther;    // ... with any other level count
    std::string_view countRes1;       // mnuCountRes(1)
    std::string_view countRes2;       // mnuCountRes(2)
    Arrangement arrangement;
};

// Memory code handed to the drawing library: 18 for 34, 35, 39, 48, 49, 21 for 44..47 and 50,
// 17 for every other code.
std::uint8_t MemCodeOf(std::uint8_t modelCode);

// Samples of a memory code: 17 gives 262144, 18 524288, 19 1048576 and 21 (the 4 M memory of
// models 44..47 and 50) 4194304; none for any other code, which leaves MemLen as it was.
std::optional<std::int32_t> MemLenOf(std::uint8_t memCode);

// The model table row of a code; none for a code outside the table.
const ModelRow* FindModelRow(std::uint8_t modelCode);

// The main window caption of a row for a trigger-level count.
std::string_view ModelCaption(const ModelRow& row, std::int32_t triggerLevels);

} // namespace model
