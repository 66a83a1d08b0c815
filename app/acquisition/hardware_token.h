// Taking turns on the hardware: the token a capture pass holds, the wait of the keys that act on
// a running capture, and the start-up wait while another copy uses the hardware. Every wait lets
// pending window events run, so the copy's own keys stay live.
#pragma once

#include <cstdint>

#include "app/acquisition/instance_block.h"

namespace acquisition {

inline constexpr char kAnotherCopyBusy[] = "Another application is running,stop it please.";
// At start-up when the instance block cannot be used: another user created its name first, or
// it is open to other users.
inline constexpr char kBlockNotShared[] =
    "The memory block shared by copies of this program is held by another user or open to "
    "others, so this copy runs without it. Copies still take turns on the hardware.";
// At start-up when this user's lock file cannot be had: the copy runs without the hardware.
inline constexpr char kNoHardwareLock[] =
    "The lock file that keeps copies of this program from using the hardware together could "
    "not be made in this user's own folder (another user holds its name or its folder), so "
    "this copy runs in demo mode, without the hardware.";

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
