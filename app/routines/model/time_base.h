#pragma once
// Applying the chosen sample rate, and the rate list of the Parameters window and the strip.

namespace model {

// Takes item Rate (Rate1ch in one-channel mode) of the model's rate list into the time base,
// then runs ApplyBufDepth.
void ApplySampleRate();

// Refills Form2.Combo1(0) and the range of DsoQ7.VScroll8 for the model and mode, lowers the
// stored item to the list's end and selects it. Leaves BusyFlag raised for its caller to lower.
void FillRateList();

} // namespace model
