#pragma once
// The memory list of the Parameters window and applying the chosen record depth.

namespace model {

// Refills Form2.Combo3(0) for the model and mode and selects item Depth - 6. Leaves BusyFlag
// raised for its caller to lower.
void FillMemoryList();

// Applies the selected memory-list step: the depth fields of AcquisitionSettings, the cursor
// bars of every open timing view, then the cursor readouts. Does nothing without a selection.
void ApplyBufDepth();

} // namespace model
