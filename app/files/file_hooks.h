#pragma once
// Connects the settings commands, the data file pair, the text export, the spreadsheet transfer
// and printing to the main window's "&File" menu. Start-up installs them once.

namespace files {

void InstallFileHooks();

} // namespace files
