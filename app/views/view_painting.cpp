/*
 * Fills two entries of the views' hook table and one of the model's; until it has run, calls
 * through those entries do not reach these functions.
 */
#include "app/views/view_painting.h"

#include "app/model/services.h"
#include "app/views/channel_rows.h"
#include "app/views/cursor_readouts.h"
#include "app/views/view_overlays.h"
#include "app/views/view_services.h"

namespace views {

void InstallViewPainting() {
    ViewServices& h = ViewHooks();
    h.RefreshTimingWindow = RefreshTimingWindow;
    h.LayoutChannelRows = LayoutChannelRows;
    model::Hooks().RefreshCursorReadouts = RefreshCursorReadouts;
}

} // namespace views
