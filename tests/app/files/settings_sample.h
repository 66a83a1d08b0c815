#pragma once
// A settings state in which every stored field differs from its zero default, so that a value
// read into the wrong field or lost on the way shows.

#include <filesystem>
#include <string>
#include <vector>

#include "app/files/settings_controls.h"
#include "app/model/state/program_state.h"

namespace files::testing {

// Fills the records with values inside every field's checked range; texts include a comma,
// a leading blank, a double quote and characters of the code page beyond ASCII.
void FillSample(state::ProgramState& p, SettingsControls& c);

// The file split into lines at CR LF (the last, empty piece after the final CR LF dropped).
std::vector<std::string> Lines(const std::string& bytes);

// The bytes of a file; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);

} // namespace files::testing
