#pragma once
// Loading a settings file: reading it whole, then putting its values back section by section,
// re-running the routines that follow each section, and applying the result to the windows.

#include <string>

#include "app/files/settings_reader.h"

namespace files {

enum class LoadResult : std::uint8_t {
    Missing,    // no file at the path: nothing changed
    Refused,    // not a readable settings file: nothing changed, a message was shown
    WrongModel, // another model's file: nothing changed, "Model or Version not match!!"
    FlagsOnly,  // the start-up file with auto-save off: only the two flags were taken
    Stopped,    // a value failed its check: the sections before it were applied
    Complete,
};

struct LoadOutcome {
    LoadResult result = LoadResult::Missing;
    int line = 0;
    std::string message;
};

// The name start-up passes: the default settings file in the current directory.
std::string DefaultSettingsName();

// Reads the settings file at `path` and applies it. Failures are told in a message naming the
// file and the line; a missing start-up file is silent (a first run has none).
LoadOutcome LoadSettingFile(const std::string& path);

// Applies an already parsed file as LoadSettingFile does after reading it.
LoadOutcome ApplyParsedSettings(const std::string& path, ParsedSettings& parsed);

} // namespace files
