// Taking turns on the hardware: the token a capture pass holds, the wait of the keys that act on
// a running capture, and the start-up wait while another copy uses the hardware. Every wait lets
// pending window events run, so the copy's own keys stay live.
#pragma once

#include <cstdint>

#include "app/acquisition/instance_block.h"

namespace acquisition {

inline constexpr char kAnotherCopyBusy[] = "Another application is running,stop it please.";
// At start-up when the instance block cannot be used: another user created its name first, or
// it is open to other users. The second text when no lock file could be had either.
inline constexpr char kBlockNotShared[] =
    "The memory block shared by copies of this program is held by another user or open to "
    "others, so this copy runs without it. Copies still take turns on the hardware.";
inline constexpr char kBlockNotSharedUnguarded[] =
    "The memory block shared by copies of this program is held by another user or open to "
    "others, and no private lock file could be made: copies of this program cannot be kept "
    "from using the hardware together. Run one copy only.";

// Waits until this copy holds the token; false when `stopCapture` became non-zero first.
bool AcquireHardwareToken(SharedInstanceBlock& block, const std::uint8_t& stopCapture);
// Gives the token back and writes "NOO": after each pass and whatever ended it.
void ReleaseHardwareToken(SharedInstanceBlock& block);
// For the keys that act on the hardware outside a pass of their own: takes the token, waiting
// while another copy holds it; with a stop request pending it tries once and does not wait.
// True when the token is held; the caller gives it back when its action is done.
bool WaitHardwareFree(SharedInstanceBlock& block, const std::uint8_t& stopCapture);
// The start-up wait: takes the token for detection, telling the user each time another copy
// holds the hardware, until it is free.
void WaitStartupTurn(SharedInstanceBlock& block);

// The same on the program's block and its stop request.
bool AcquireHardwareToken();
void ReleaseHardwareToken();
bool WaitHardwareFree();

} // namespace acquisition
