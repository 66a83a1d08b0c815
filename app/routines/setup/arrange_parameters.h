#pragma once
// Laying out the Parameters window and fitting the windows to the instrument.

namespace model {

// Refills the rate list, places the Parameters window's controls in its tall or wide form,
// applies the model table, chooses the trigger-source lists and sizes the timing views.
// Afterwards WinIdx is 0 and BusyFlag 0.
void ArrangeParameterWindow();

} // namespace model
