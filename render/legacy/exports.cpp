// The older driver's exports: they unpack the callers' argument lists and run the operations.
#include "render/api/legacy.h"
#include "render/legacy/capture_args.h"
#include "render/legacy/capture_setup.h"
#include "render/legacy/context.h"
#include "render/legacy/detection.h"
#include "render/legacy/poll.h"
#include "render/legacy/readback.h"
#include "scopecore/shadow_registers.h"

namespace outr5 {

// The library's own transport (module state).
usbbridge::UsbTransport& Transport();

namespace {

using namespace legacy;

// Waited after switching off as well as after switching on.
inline constexpr uint32_t kPowerSettleMs = 50;

// `control` is a reference into the shadow, so the changed bit is remembered there as well as
// written; the other bits of the register go out as they were.
void SetPower(LegacyDsoState& st, LegacyDsoShadow& sh, bool on) {
    Context ctx(Transport(), st, sh);
    uint8_t& control = ctx.Sh(shadow::kPowerControl);
    control =
        on ? static_cast<uint8_t>(control | kPowerBit) : static_cast<uint8_t>(control & ~kPowerBit);
    ctx.WriteNumbered(state::kControlRegister, control);
    scopecore::DelayMs(kPowerSettleMs);
}

CaptureArgs Gather(OUTR5_LEGACY_CAPTURE_ARGS) {
    // A row length below 0 counts as 0: nothing is written into the caller's rows.
    const std::size_t len = rowLen > 0 ? static_cast<std::size_t>(rowLen) : 0;
    // Holds the caller's pointers, not copies of the arrays, so the result must not outlive the
    // call it was gathered for.
    CaptureArgs a{};
    uint8_t* rows[kRowCount] = {row1, row2, row3, row4, row5, row6};
    // A null row gets length 0 whatever `rowLen` says, so pointer and size agree.
    for (std::size_t k = 0; k < kRowCount; ++k)
        a.callerRows[k] = {rows[k], rows[k] ? len : 0};
    a.recLen = recLen;
    a.depth = depth;
    a.model = modelCode;
    a.channels = {voltsDiv, probes, couplings};
    a.rateIdx = rateIdx;
    a.trigSource = trigSource;
    a.slopes = slopes;
    a.t = {t0, t1, t2, t3, t4, t5, t6, t7};
    a.thresholds[0] = threshold1;
    a.thresholds[1] = threshold2;
    a.thresholds[2] = threshold3;
    a.thresholds[3] = threshold4;
    a.trigPos = trigPos;
    a.VOffDex = VOffDex;
    a.clockSrc = clockSrc;
    a.adjust = adjust;
    (void)state;
    (void)shadow;
    (void)calibrationArg; // handed to the self-calibration, which uses none of it
    return a;
}

// The order has to match the parameter list that Gather shares with the exports: two swapped
// arguments of convertible types would still compile.
#define OUTR5_LEGACY_FORWARD                                                                       \
    row1, row2, row3, row4, row5, row6, recLen, depth, modelCode, state, shadow, voltsDiv,         \
        rateIdx, trigSource, slopes, t0, t1, t2, t3, t4, t5, t6, t7, threshold1, threshold2,       \
        threshold3, threshold4, couplings, probes, trigPos, VOffDex, clockSrc, calibrationArg,     \
        adjust, rowLen

// The exports take no per-channel array as null; a caller that passes one gets nothing done.
bool Complete(const CaptureArgs& a) {
    // The six data rows are left out: a null one is accepted and carries length 0.
    return a.channels.voltsDiv && a.channels.probes && a.channels.couplings && a.slopes &&
           a.VOffDex;
}

} // namespace

void PowerOn(LegacyDsoState& state, LegacyDsoShadow& shadow) noexcept {
    SetPower(state, shadow, true);
}

void PowerOff(LegacyDsoState& state, LegacyDsoShadow& shadow) noexcept {
    SetPower(state, shadow, false);
}

// The argument is ignored and the result is always 0.
uint8_t FindPort(int32_t) noexcept {
    return 0;
}

uint8_t FindHardware(uint8_t& model, LegacyDsoState& state, LegacyDsoShadow& shadow,
                     int32_t driverKind) noexcept {
    Context ctx(Transport(), state, shadow);
    return DetectHardware(ctx, model, driverKind);
}

void ForceTrigger(LegacyDsoState& state, LegacyDsoShadow& shadow) noexcept {
    Context ctx(Transport(), state, shadow);
    ctx.ClearBits(kTrigControlFamily, 0, kTrigArmed);
}

void capture(OUTR5_LEGACY_CAPTURE_ARGS) noexcept {
    const CaptureArgs a = Gather(OUTR5_LEGACY_FORWARD);
    if (!Complete(a))
        return;
    Context ctx(Transport(), state, shadow);
    SetUpCapture(ctx, a, ChooseRows(ctx, a));
}

uint8_t GetTrigStat(OUTR5_LEGACY_CAPTURE_ARGS) noexcept {
    const CaptureArgs a = Gather(OUTR5_LEGACY_FORWARD);
    // Incomplete arguments look like a capture that is not due yet, and the board is not touched.
    if (!Complete(a))
        return kPollNotDue;
    if (Transport().DeviceGone())
        return kPollDeviceGone;
    Context ctx(Transport(), state, shadow);
    const uint8_t status = PollCapture(ctx, a);
    // Asked again because the device can go during the poll; the status just read is then dropped
    // for the device-gone code.
    return Transport().DeviceGone() ? kPollDeviceGone : status;
}

void EndCapture(OUTR5_LEGACY_CAPTURE_ARGS) noexcept {
    const CaptureArgs a = Gather(OUTR5_LEGACY_FORWARD);
    if (!Complete(a))
        return;
    Context ctx(Transport(), state, shadow);
    // FinishRecord sets the flag once it has assembled an equivalent-time record, and that record
    // needs no further read-back. PollCapture clears it at each completed capture, so a real-time
    // capture is read here.
    if (ctx.Sh(shadow::kRecordMerged) == 0)
        ReadBack(ctx, a, ChooseRows(ctx, a));
}

} // namespace outr5
