// Shows channel settings adopted from another copy in the Parameters window and the main window.
#pragma once

namespace acquisition {

// The one-channel choice, and for the channel pair shown: the volts/div lists of the two
// channels' probes made visible, the probe, volts/div and coupling lists and the main window's
// volts/div bars set to the channels' values.
void ShowReceivedSettings();

} // namespace acquisition
