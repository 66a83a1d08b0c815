// Hardware detection at start-up and on "&Reset": claims this copy's slot in the instance block,
// waits while another copy uses the hardware, asks the oscilloscope and logic-analyzer libraries
// what is attached, derives the model record, prepares the start-up dialog for demo mode and
// reports the result in the "Reset Hardware" box, offering Retry and Cancel (demo mode) when
// nothing answered.
#pragma once

#include "app/acquisition/instance_block.h"

namespace acquisition {

// Sets OsPlatform from the system's platform identifier.
void CheckWindowsVersion();

void InitHardware(SharedInstanceBlock& block);
// On the program's instance block.
void InitHardware();

} // namespace acquisition
