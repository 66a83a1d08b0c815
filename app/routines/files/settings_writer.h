#pragma once
// Writing the settings file.

#include <string>

#include "app/files/settings_schema.h"

namespace files {

// The whole file as bytes (Windows-1252 texts, CR LF line ends) from the records and the window
// values in `image`.
std::string SettingsFileText(SettingsImage image);

// Writes `bytes` to `path` through a temporary file beside it that is renamed over the target,
// so that a failed write never leaves a cut file. False when anything failed; the target is
// then unchanged.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// "\" in a stored path becomes "/".
std::string PortablePath(std::string path);

// Writes the settings file of the program's records and windows to `path`. False when it could
// not be written; the file at `path` is then as it was.
bool SaveSettingFile(const std::string& path);

} // namespace files
