#pragma once
// The colour table a first run starts with: the colours the timing view's controls are
// designed with (background, cursor and bar labels, the 38 row-name boxes, the eight analog
// name boxes). The colour window's own colours come from mainwindow::SetDesignColors.

#include "app/model/state/ui_records.h"

namespace startup {

void SetPresetViewColors(state::ColorTable& table);

} // namespace startup
