#pragma once
// Readouts written into the windows: channel positions, logic thresholds and the V-bars.

namespace tk {
class Label;
}

namespace model {

// The voltage (at the last computed UvPerPixel) or time of a screen row into a label; the label
// keeps its caption when the value is beyond the unit ladder.
void SetPosVoltCaption(int pos, tk::Label& label);
void SetPosTimeCaption(int pos, tk::Label& label);

// PosText of every analog channel and the Parameters window's two position readouts, then the
// trigger level.
void ShowPairPositions();
void RefreshPosAndTrigReadouts();
void RefreshForm2Readouts();

// Threshold readout Form2.Label1(i) and LevelText; i 0 is the first threshold, any other the
// second.
void ShowThresholdVolts(int& i);

// V1, V2 and V1 - V2 readouts of every open view.
void ShowVbarReadouts();

} // namespace model
