// Pictures of the toolbar's keys, drawn here so that they look the same on every desktop: "go"
// a play triangle, "stop" a square, "complete" a triangle against an end bar, "Autoset" a wave
// being fitted to the screen, "Forcetrig" a lightning bolt over a rising edge.
#pragma once

#include <string_view>

#include <QIcon>

namespace acquisition {

// The picture of toolbar key `key`; a null icon for a key without one.
QIcon ToolbarIcon(std::string_view key);

} // namespace acquisition
