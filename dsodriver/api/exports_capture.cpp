// Exports of the capture set-up and the read-back.
#include "dsodriver/api/dsow3.h"
#include "dsodriver/capture_setup.h"
#include "dsodriver/models.h"
#include "dsodriver/module_state.h"
#include "dsodriver/postprocess.h"
#include "dsodriver/readback.h"

namespace dsow3 {

namespace {

// Equivalent-time captures land in the library's own buffers instead of the caller's rows.
void SubstituteOwnBuffers(DsoContext& ctx, CaptureArgs& args) {
    // The test looks at the model, the single-channel state and the rate index, so capture1 and
    // EndCapture11 choose the same rows only when these agree between the two calls. Only
    // args.rows changes; the record length and the other settings stay as the caller gave them.
    if (FindEquivalentTime(args.modelCode, ctx.OneChannel(), args.rateIdx))
        args.rows = Module().InternalRows();
}

// Common last step of capture1 and capture. The calibration row and the scratch area belong to the
// module rather than to the call, and EndCapture11 hands the same scratch to ReadAllChannels, so
// its contents should not be counted on from one export to the next.
int32_t RunCaptureSetup(DsoContext& ctx, const CaptureArgs& args) {
    CalibrationBuffers buffers{Module().CalibrationRow(), Module().scratch};
    return CaptureSetup(ctx, args, buffers);
}

} // namespace

// Gathers the loose arguments into one CaptureArgs, stores the threshold codes in the state
// record, redirects the rows for equivalent-time rates and then runs the set-up, whose result is
// passed back unchanged.
int32_t capture1(uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3, uint8_t* row4,
                 uint8_t* row5, uint8_t* row6, uint8_t* row7, uint8_t* logicRow0,
                 uint8_t* logicRow1, int32_t RecLen, int32_t Depth, int32_t modelCode,
                 DsoState& dsoState, DsoShadow& dsoShadow, const uint8_t* S_val, int32_t RateIdx,
                 int32_t TrigLogic, int32_t v_tshd0, int32_t v_tshd1, int32_t v_tshd2,
                 int32_t v_tshd3, const uint8_t* Cp_val, const uint8_t* P_attn, int32_t TrigPosAdj,
                 const int32_t* VOffDex, int32_t ClockSrc, const uint8_t* ChanChanged,
                 int32_t* Adjaddr, const char* TrigBits, const int32_t* trigseq,
                 const int32_t* LvMode, const int32_t* LvCount, const int32_t* LvUnit,
                 const int32_t* LvElse, const int32_t* LvEdgeEff, const int32_t* WordSrc,
                 const int32_t* LvVolt, int32_t bnc, int32_t trigboardsource) noexcept {
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    uint8_t* const analog[8] = {row0, row1, row2, row3, row4, row5, row6, row7};
    // The set-up does not use the time-offset record.
    (void)Adjaddr;
    // The null stands in the place where EndCapture11 passes Adjaddr, so the set-up sees no
    // time-offset record even when the caller supplies one.
    CaptureArgs args = GatherCaptureArgs(
        CallerRows(analog, logicRow0, logicRow1, RecLen), RecLen, Depth, modelCode, S_val, RateIdx,
        TrigLogic, {v_tshd0, v_tshd1, v_tshd2, v_tshd3}, Cp_val, P_attn, TrigPosAdj, VOffDex,
        ClockSrc, ChanChanged, nullptr, TrigBits,
        {trigseq, LvMode, LvCount, LvUnit, LvElse, LvEdgeEff, WordSrc, LvVolt}, bnc,
        trigboardsource);
    // The codes are computed from the gathered thresholds, not from the raw parameters, so the
    // state record and the args given to the set-up describe the same values. Entry k goes to
    // kThresholdCode + k.
    for (std::size_t k = 0; k < state::kThresholdCodeCount; ++k)
        dsoState[state::kThresholdCode + k] = ThresholdCode(args.v_tshd[k]);
    // Has to follow the gathering, which fills args.rows with the caller's rows, and precede the
    // set-up, which receives the final choice.
    SubstituteOwnBuffers(ctx, args);
    return RunCaptureSetup(ctx, args);
}

// Differs from capture1 in three ways: the rows come from a table and are not exchanged for the
// module's own buffers, no threshold codes are stored here, and the caller's change flags are
// cleared at the end.
void capture(uint8_t** rowTable, int32_t RecLen, int32_t Depth, int32_t, int32_t modelCode, int32_t,
             DsoState& dsoState, DsoShadow& dsoShadow, const uint8_t* S_val, int32_t, int32_t,
             uint8_t* changeStat, int32_t RateIdx, int32_t, int32_t, int32_t, int32_t TrigLogic,
             int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
             int32_t, int32_t, int32_t, int32_t, int32_t v_tshd0, int32_t v_tshd1, int32_t v_tshd2,
             int32_t v_tshd3, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
             const uint8_t* Cp_val, const uint8_t* P_attn, int32_t, int32_t, int32_t, int32_t,
             int32_t TrigPosAdj, const int32_t* VOffDex, int32_t, int32_t, int32_t,
             int32_t ClockSrc, int32_t, int32_t, int32_t, int32_t, const uint8_t* ChanChanged,
             int32_t, int32_t, int32_t, int32_t, const char* TrigBits, const int32_t* trigseq,
             const int32_t* LvMode, const int32_t* LvCount, const int32_t* LvUnit,
             const int32_t* LvElse, const int32_t* LvEdgeEff, const int32_t* WordSrc,
             const int32_t* LvVolt, int32_t bnc, int32_t trigboardsource) noexcept {
    // A non-null changeStat must therefore point to at least 36 writable bytes.
    constexpr int16_t kChangeFlagsCleared = 36;
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    const CaptureArgs args =
        GatherCaptureArgs(CallerRows(rowTable, RecLen), RecLen, Depth, modelCode, S_val, RateIdx,
                          TrigLogic, {v_tshd0, v_tshd1, v_tshd2, v_tshd3}, Cp_val, P_attn,
                          TrigPosAdj, VOffDex, ClockSrc, ChanChanged, nullptr, TrigBits,
                          {trigseq, LvMode, LvCount, LvUnit, LvElse, LvEdgeEff, WordSrc, LvVolt},
                          bnc, trigboardsource);
    // The set-up's result is dropped because this form returns nothing; a caller that needs the
    // tick count has to use capture1.
    RunCaptureSetup(ctx, args);
    // Clearing waits until the set-up has returned and does not depend on its result. A null
    // pointer skips it.
    if (changeStat != nullptr)
        SetAllchange_stat(changeStat, 0, kChangeFlagsCleared);
}

// Reads all channels into the chosen rows, post-processes them if the read succeeded, then clears
// the status-select bits and flushes. The flush result is returned unless an open device failed to
// deliver.
int16_t EndCapture11(uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3, uint8_t* row4,
                     uint8_t* row5, uint8_t* row6, uint8_t* row7, uint8_t* logicRow0,
                     uint8_t* logicRow1, int32_t RecLen, int32_t Depth, int32_t modelCode,
                     DsoState& dsoState, DsoShadow& dsoShadow, const uint8_t* S_val,
                     int32_t RateIdx, int32_t TrigLogic, int32_t v_tshd0, int32_t v_tshd1,
                     int32_t v_tshd2, int32_t v_tshd3, const uint8_t* Cp_val, const uint8_t* P_attn,
                     int32_t TrigPosAdj, const int32_t* VOffDex, int32_t ClockSrc,
                     const uint8_t* ChanChanged, int32_t* Adjaddr, const char* TrigBits,
                     const int32_t* trigseq, const int32_t* LvMode, const int32_t* LvCount,
                     const int32_t* LvUnit, const int32_t* LvElse, const int32_t* LvEdgeEff,
                     const int32_t* WordSrc, const int32_t* LvVolt,
                     int32_t trigboardsource) noexcept {
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    uint8_t* const analog[8] = {row0, row1, row2, row3, row4, row5, row6, row7};
    // This export has no bnc parameter, so 0 is passed in its place. Adjaddr is handed on here,
    // unlike in capture1.
    CaptureArgs args = GatherCaptureArgs(
        CallerRows(analog, logicRow0, logicRow1, RecLen), RecLen, Depth, modelCode, S_val, RateIdx,
        TrigLogic, {v_tshd0, v_tshd1, v_tshd2, v_tshd3}, Cp_val, P_attn, TrigPosAdj, VOffDex,
        ClockSrc, ChanChanged, Adjaddr, TrigBits,
        {trigseq, LvMode, LvCount, LvUnit, LvElse, LvEdgeEff, WordSrc, LvVolt}, 0, trigboardsource);
    // Must come before the target is built, since the target takes its rows from args; in the
    // other order an equivalent-time read would go to the caller's rows.
    SubstituteOwnBuffers(ctx, args);
    const ReadbackTarget target{args.rows, ReadbackBase(ctx, kInternalBufferSize)};
    SmoothedPositions smoothed;
    // The read also fills the smoothed positions, which the post-processing takes as input, so the
    // two steps cannot be swapped.
    const bool read = ReadAllChannels(ctx, args, target, RecLen, Module().scratch, &smoothed);
    // Skipped after a failed read, so incomplete samples are not processed and this call does not
    // pass the module's pass table on.
    if (read)
        PostProcessCapture(ctx, args, target, RecLen, TrigBits, Module().passTable, smoothed);
    // Done after a failed read as well as a good one, so that the status-select bits are not left
    // set when the call ends.
    ctx.ClearBits(Reg::Control, 0, kControlStatusSelect);
    const int flushed = ctx.Flush();
    // Without a device from the start (demo mode) the reads fail by design: the flush answers.
    const bool failed = ctx.Usb().IsOpen() && (!read || ctx.Usb().DeviceGone());
    // With an open device, a failed read and a flush result of 1 give 0. With no device open, the
    // same failed read gives 1, because IsOpen is false and the other two tests no longer count.
    return static_cast<int16_t>(failed ? 0 : flushed);
}

} // namespace dsow3
