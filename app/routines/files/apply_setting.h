#pragma once
// Pushing the stored settings into the visible controls.

#include <string>

namespace files {

// The auto-save mark, each open view's cursors, bars, zoom and object lists, the Parameters
// window's lists for the shown channel pair, the main window's volts/div bars, then the readout,
// colour and caption routines.
void ApplySetting();

// Lane 0 of the trigger word of the current sequencer level; empty when the level has no word.
std::string CurrentLevelLane0();

// When the trigger is on an analog channel (TrigCh 3 or less): on two-channel models channels 2
// and 3 fall back to 0; the trigger-source list and Trigsource follow TrigCh.
void ApplyAnalogTriggerSource();

} // namespace files
