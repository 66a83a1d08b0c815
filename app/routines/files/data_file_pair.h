#pragma once
// The captured-data file pair: a headerless data file of sample rows (written and read by the
// drawing library's block file) and its companion settings file of the same name ending in
// "cfg". Saving writes the companion first; loading applies the companion when there is one,
// then fills the current view's data slot with the rows the data file holds, by position.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/files/data_pair_check.h"
#include "app/model/state/program_state.h"

namespace files {

inline constexpr int kLoadItems = 16; // "Load data &option" items mnuLoaddata(0..15)

// The data name less its last three characters, followed by "cfg" (the whole name goes when it
// is shorter than three characters).
std::string CompanionName(const std::string& dataName);

// The row that load item `item` fills for a model with `analogCount` analog channels, or
// nullopt when the item loads nothing there.
std::optional<int> LoadItemRow(int item, int analogCount);

// The rows a load fills, in the order it fills them, for the checked items.
std::vector<int> RowsToLoad(int analogCount, const std::array<bool, kLoadItems>& checked);

// Writes the data file `name` from the rows of `slot` (data slot 0 for the menu command), each
// RecLen bytes. False when the record does not fit a row or the file could not be written;
// an existing file is then as it was.
bool SaveDataFile(const std::string& name, int slot = 0);

// The repeat save after a capture: DataFileName := `dataName`, CfgFileName := its companion,
// then the companion settings file and the data file of `slot`. False when either failed; no
// message is shown (the capture loop goes on).
bool SaveDataPair(const std::string& dataName, int slot);

// Restores the checked rows of the data file `name` into the data slot of the current view, each
// RecLen bytes from its place in the file, then redraws all views. A row the file does not hold
// whole is left as it was.
RowsLoaded LoadDataFile(const std::string& name);

// Loads the pair of the data file `dataName`: the companion settings file when it exists (its
// faults are told by the settings reader), then the rows. A data file that cannot be opened
// changes nothing; one that holds fewer rows than asked for loads those it holds. Both are told
// in a message. True when every row asked for was loaded.
bool LoadDataPair(const std::string& dataName);

// Main-window handlers: "Save Data &As...", "&Load Data..." and the "Load data &option" items.
void mnuFileSaveAs_Click();
void mnuFileOpen_Click();
void mnuLoaddata_Click(int item);

} // namespace files
