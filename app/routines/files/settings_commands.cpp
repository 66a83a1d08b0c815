/*
 * Runs the settings commands of the File menu, plus the default file's load at start and save at
 * exit. The load commands pass the dialog's answer to LoadChosen, which stores the path in the
 * program's `DataFileName` and hands it to the loader. Saving asks before overwriting, calls the
 * writer and tells a failure in a message. The start and exit functions use no dialog and build
 * the default name themselves.
 */
#include "app/routines/files/settings_commands.h"

#include <optional>
#include <string>

#include "app/files/atomic_file.h"
#include "app/files/file_dialogs.h"
#include "app/model/state/program_state.h"
#include "app/routines/files/settings_loader.h"
#include "app/routines/files/settings_writer.h"
#include "app/setup/form2.h"
#include "toolkit/services.h"

namespace files {

namespace {

constexpr const char* kLoadTitle = "Load Setting";
constexpr const char* kSaveTitle = "Save Setting As";
constexpr const char* kIniFilter = "Cfg File (*.ini)|*.ini";
constexpr const char* kIniFilterUpper = "Cfg File (*.INI)|*.INI";
constexpr const char* kDefaultProposal = "Default";

// Loads the chosen file; cancel and an empty name change nothing.
void LoadChosen(const std::optional<std::string>& chosen) {
    if (!chosen || chosen->empty()) {
        return;
    }
    // SaveDataPair keeps the captured data file's name in this same field, so choosing a settings
    // file replaces that name.
    state::Program().files.DataFileName = PortablePath(*chosen);
    LoadSettingFile(state::Program().files.DataFileName);
}

} // namespace

void mnuLoadSetting_Click() {
    LoadChosen(tk::ShowOpen(FileRequest(kLoadTitle, kIniFilter)));
}

void mnuLoaddefaultSetting_Click() {
    tk::FileDialogRequest r = FileRequest(kLoadTitle, kIniFilterUpper);
    r.fileName = kDefaultProposal;
    LoadChosen(tk::ShowOpen(r));
}

void mnuSaveSetting_Click() {
    const std::optional<std::string> chosen = tk::ShowSave(FileRequest(kSaveTitle, kIniFilter));
    if (!chosen || chosen->empty()) {
        return;
    }
    state::FileNames& names = state::Program().files;
    names.DataFileName = PortablePath(*chosen);
    if (!MayOverwrite(names.DataFileName)) {
        return;
    }
    if (!SaveSettingFile(names.DataFileName)) {
        tk::MsgBox(SaveFailureText("The settings file", names.DataFileName),
                   tk::MsgBoxStyle::OkOnly);
    }
}

bool mnuAutoSaveSetting_Click(bool checked) {
    // A click on a checked item gives `now` false and AutoSavesetting 0. With that 0 in the
    // default file, the next start takes only the two flags from it.
    const bool now = !checked;
    state::Program().files.AutoSavesetting = now ? 1 : 0;
    return now;
}

void LoadDefaultSettingsAtStart() {
    state::FileNames& names = state::Program().files;
    names.DataFileName = DefaultSettingsName();
    // Temporaries of saves that were killed are removed from the start folder.
    platform::RemoveSaveLeftovers(names.StartDir);
    // The loader knows the start-up file by this bare name. With a folder in front, a missing file
    // would bring up a message on a first run.
    LoadSettingFile(names.DataFileName);
}

void SaveDefaultSettingsAtExit() {
    state::FileNames& names = state::Program().files;
    names.DataFileName = names.StartDir + "/" + DefaultSettingsName();
    // The Parameters window's place is stored as it stands in its normal state.
    setup::Form2Window().SetWindowState(tk::WindowState::Normal);
    SaveSettingFile(names.DataFileName);
}

} // namespace files
