/*
 * Turns the block's non-blocking TryTakeToken into waits that keep window events running between
 * tries. Handlers run inside these loops, so they can raise the stop request or take the token
 * themselves while a wait is in progress. Takes nest, so a wait that ends with the token held
 * needs exactly one matching release.
 */
#include "app/acquisition/hardware_token.h"

#include "app/acquisition/instance_block_layout.h"
#include "app/model/state/program_state.h"
#include "toolkit/services.h"

namespace acquisition {

namespace {

constexpr int kIdleWaitMs = 1;       // wait for the next event while the hardware is busy
constexpr int kStartupPauseMs = 200; // pause after the start-up wait's message

} // namespace

bool AcquireHardwareToken(SharedInstanceBlock& block, const std::uint8_t& stopCapture) {
    while (stopCapture == 0) {
        tk::DoEvents();
        // The events just handled may have raised the stop request, so it is read again before
        // taking the token.
        if (stopCapture != 0)
            break;
        if (block.TryTakeToken())
            return true;
        tk::WaitEvents(kIdleWaitMs);
    }
    return false;
}

void ReleaseHardwareToken(SharedInstanceBlock& block) {
    block.GiveBackToken();
}

bool WaitHardwareFree(SharedInstanceBlock& block, const std::uint8_t& stopCapture) {
    for (;;) {
        // Trying before the stop check lets a free token be taken even with a stop pending.
        if (block.TryTakeToken())
            return true;
        if (stopCapture != 0)
            return false;
        tk::DoEvents();
        tk::WaitEvents(kIdleWaitMs);
    }
}

void WaitStartupTurn(SharedInstanceBlock& block) {
    while (!block.TryTakeToken()) {
        block.WriteStatus(block::kStatusIdle);
        tk::MsgBox(kAnotherCopyBusy, tk::MsgBoxStyle::OkOnly, "");
        tk::WaitEvents(kStartupPauseMs);
        tk::DoEvents();
    }
}

bool AcquireHardwareToken() {
    return AcquireHardwareToken(InstanceBlock(), state::Program().acquisition.StopCapture);
}

void ReleaseHardwareToken() {
    ReleaseHardwareToken(InstanceBlock());
}

bool WaitHardwareFree() {
    return WaitHardwareFree(InstanceBlock(), state::Program().acquisition.StopCapture);
}

} // namespace acquisition
