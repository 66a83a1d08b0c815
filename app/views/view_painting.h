#pragma once
// Puts the views' painting, channel-row layout and cursor readouts into the hooks through which
// the central redraw and the model's routines reach them.

namespace views {

void InstallViewPainting();

} // namespace views
