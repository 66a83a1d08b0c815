#pragma once
// The Parameters window's pair page dressed in the names and colours that the current view
// gives the pair's two analog channels.

namespace views {

void ShowPairColors();

} // namespace views
