#pragma once
// Installs every part's hooks once, before start-up runs: each part of the program that calls
// into another through a hook gets its entries here, one line per part's installer.

namespace startup {

void InstallProgramHooks();

} // namespace startup
