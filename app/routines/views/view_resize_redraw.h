#pragma once
// A timing view whose picture changed width (an arrangement of the Window menu, the user
// dragging its edge) shows columns the last redraw never painted, or a grid and readouts laid
// out for its old width: the views are redrawn once control is back in the event loop, once
// however many views changed in that turn, and not at all when a redraw ran after the last of
// them changed.

namespace views {

class form1;

void RedrawResizedView(form1& view);

} // namespace views
