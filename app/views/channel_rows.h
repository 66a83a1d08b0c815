#pragma once
// The channel-name rows beside each open view's trace area: one name box with its three value
// labels per shown track, at the height of the painted track, in the track's colour.

namespace views {

// Lays out the rows of every open view (none on eight-channel models).
void LayoutChannelRows();

} // namespace views
