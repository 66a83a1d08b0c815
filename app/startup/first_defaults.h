#pragma once
// The first stretch of start-up: the shared records put into a known state before anything
// touches the hardware, the rate and memory lists filled, and the start directory taken.
// Every value but the start directory is a constant; nothing here can fail.

#include "app/model/state/program_state.h"

namespace startup {

void SetFirstDefaults(state::ProgramState& p);

// The process's current directory as the settings file's directory ("/" separated); "." when it
// cannot be read, so that the file written at exit never lands at the filesystem's root.
std::string CurrentDirectory();

} // namespace startup
