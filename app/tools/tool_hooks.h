#pragma once
// Connects the analysis tools to the main window's menu items and to the painting of the
// timing views. Start-up installs them once.

namespace tools {

void InstallToolHooks();

} // namespace tools
