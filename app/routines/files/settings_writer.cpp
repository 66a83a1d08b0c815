/*
 * Saves the settings in one pass: SaveSettingFile gathers the window values into a local
 * SettingsControls, turns them and the program state into the file's bytes, and hands those to
 * AtomicFile, whose Commit result decides success.
 */
#include "app/routines/files/settings_writer.h"

#include <algorithm>

#include "app/files/atomic_file.h"
#include "app/model/state/program_state.h"
#include "app/routines/files/settings_windows.h"

namespace files {

std::string PortablePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    AtomicFile file(path);
    file.Write(bytes);
    return file.Commit();
}

bool SaveSettingFile(const std::string& path) {
    SettingsControls controls;
    GatherSettingsControls(controls);
    return WriteFileAtomically(PortablePath(path),
                               SettingsFileText({&state::Program(), &controls}));
}

} // namespace files
