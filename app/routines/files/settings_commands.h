#pragma once
// The main window's four settings commands of the File menu, and the start-up and shutdown use
// of the default settings file.

namespace files {

void mnuLoadSetting_Click();        // "Load &Setting"
void mnuLoaddefaultSetting_Click(); // "Load  &Default Setting"
void mnuSaveSetting_Click();        // "Save Set&ting As..."
// "&Auto Save Setting": toggles the mark and AutoSavesetting. `checked` is the item's mark
// before the click; returns the new mark for the menu to show.
bool mnuAutoSaveSetting_Click(bool checked);

// Start-up: the default settings file by its bare name in the current directory.
void LoadDefaultSettingsAtStart();

// Shutdown: the default settings file in the start directory, whatever auto-save holds.
void SaveDefaultSettingsAtExit();

} // namespace files
