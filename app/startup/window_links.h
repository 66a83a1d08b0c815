#pragma once
// Links between routines that exist in one part of the program and the hooks through which
// another part calls them, where no part's own installer sets them: the views' layout, colours
// and placement for the main window, the Parameters window and the settings file; the Parameters
// window's pair routines for the main window's strip; the menu's check marks for the views.

namespace startup {

void InstallWindowLinks();

} // namespace startup
