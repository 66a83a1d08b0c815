#pragma once
// Connects the settings commands, the spreadsheet transfer and printing to the main window's
// "&File" menu. Start-up installs them once.

namespace files {

void InstallFileHooks();

} // namespace files
