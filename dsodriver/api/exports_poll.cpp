// Exports of the trigger poll, the software-paced read-out, force trigger, force complete and
// power.
#include "dsodriver/api/dsow3.h"
#include "dsodriver/module_state.h"
#include "dsodriver/software_readout.h"
#include "dsodriver/trigger_poll.h"

namespace dsow3 {

// Packs the separate row pointers into one table and hands over to GetTrigStat, whose result it
// returns unchanged. GetTrigStat leaves the parameters for word0 to word7 and TrigSlop unnamed, so
// their values have no effect on the poll; the constants 1 and nullptr fill further parameters it
// ignores.
uint8_t GetTrigStat1_W3(uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3, uint8_t* row4,
                        uint8_t* row5, uint8_t* row6, uint8_t* row7, uint8_t* logicRow0,
                        uint8_t* logicRow1, int32_t RecLen, int32_t Depth, int32_t modelCode,
                        DsoState& dsoState, DsoShadow& dsoShadow, const uint8_t* S_val,
                        int32_t RateIdx, int32_t TrigLogic, const uint8_t* TrigSlop, uint8_t word0,
                        uint8_t word1, uint8_t word2, uint8_t word3, uint8_t word4, uint8_t word5,
                        uint8_t word6, uint8_t word7, int32_t v_tshd0, int32_t v_tshd1,
                        int32_t v_tshd2, int32_t v_tshd3, const uint8_t* Cp_val,
                        const uint8_t* P_attn, int32_t TrigPosAdj, const int32_t* VOffDex,
                        int32_t ClockSrc, const uint8_t* ChanChanged, int32_t* Adjaddr,
                        const char* LvBits, const int32_t* trigseq, const int32_t* LvMode,
                        const int32_t* LvCount, const int32_t* LvUnit, const int32_t* LvElse,
                        const int32_t* LvEdgeEff, const int32_t* WordSrc, const int32_t* LvVolt,
                        int32_t bnc, int32_t trigboardsource) noexcept {
    // The initialiser sets the eight analog rows and zeroes the other 30 entries, so entries 8 to
    // 35 stay null once 36 and 37 are filled in.
    uint8_t* rowTable[kRowTableSize] = {row0, row1, row2, row3, row4, row5, row6, row7};
    rowTable[kRowLogic0] = logicRow0;
    rowTable[kRowLogic1] = logicRow1;
    // The worker's own scratch arguments play no part.
    return GetTrigStat(Depth, nullptr, 1, 1, ChanChanged, 1, 1, 1, TrigLogic, TrigPosAdj, 1,
                       Adjaddr, 1, ClockSrc, RateIdx, rowTable, modelCode, RecLen, dsoState,
                       dsoShadow, 1, 1, nullptr, word0, word1, word2, word3, word4, word5, word6,
                       word7, TrigSlop, VOffDex, 1, 1, Cp_val, v_tshd0, v_tshd1, v_tshd2, v_tshd3,
                       P_attn, S_val, nullptr, LvBits, trigseq, LvMode, LvCount, LvUnit, LvElse,
                       LvEdgeEff, WordSrc, LvVolt, bnc, trigboardsource);
}

// Bundles the loose arguments and runs one poll between two checks for a lost device. rowTable may
// be null, which yields empty rows; otherwise it must reach entry 37, since CallerRows reads
// entries 0 to 7, 36 and 37.
uint8_t GetTrigStat(int32_t Depth, uint8_t*, int32_t, int32_t, const uint8_t* ChanChanged, int32_t,
                    int32_t, int32_t, int32_t TrigLogic, int32_t TrigPosAdj, int32_t,
                    int32_t* Adjaddr, int32_t, int32_t ClockSrc, int32_t RateIdx,
                    uint8_t** rowTable, int32_t modelCode, int32_t RecLen, DsoState& dsoState,
                    DsoShadow& dsoShadow, int32_t, int32_t, uint8_t*, uint8_t, uint8_t, uint8_t,
                    uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, const uint8_t*,
                    const int32_t* VOffDex, int32_t, int32_t, const uint8_t* Cp_val,
                    int32_t v_tshd0, int32_t v_tshd1, int32_t v_tshd2, int32_t v_tshd3,
                    const uint8_t* P_attn, const uint8_t* S_val, uint8_t*, const char* LvBits,
                    const int32_t* trigseq, const int32_t* LvMode, const int32_t* LvCount,
                    const int32_t* LvUnit, const int32_t* LvElse, const int32_t* LvEdgeEff,
                    const int32_t* WordSrc, const int32_t* LvVolt, int32_t bnc,
                    int32_t trigboardsource) noexcept {
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    // Model code and rate index are cut to their low byte on the way in. The caller's tables are
    // handed on by pointer and must stay valid until the poll returns.
    const CaptureArgs args =
        GatherCaptureArgs(CallerRows(rowTable, RecLen), RecLen, Depth, modelCode, S_val, RateIdx,
                          TrigLogic, {v_tshd0, v_tshd1, v_tshd2, v_tshd3}, Cp_val, P_attn,
                          TrigPosAdj, VOffDex, ClockSrc, ChanChanged, Adjaddr, LvBits,
                          {trigseq, LvMode, LvCount, LvUnit, LvElse, LvEdgeEff, WordSrc, LvVolt},
                          bnc, trigboardsource);
    // Leaves before PollCapture, so no capture work is started on a device already known to be
    // gone.
    if (ctx.Usb().DeviceGone())
        return kPollDeviceGone;
    const uint8_t status = PollCapture(ctx, args, LvBits, Module());
    // The device can also vanish during the poll. Its status is then replaced, as it would
    // otherwise look like an ordinary answer.
    return ctx.Usb().DeviceGone() ? kPollDeviceGone : status;
}

// Runs the software-paced read-out for four analog rows and one logic row; the unnamed pointer
// after logicRow0 is ignored. The result is SoftwareGet's count, or 0 once the device is gone.
int32_t softwareget(int32_t index, uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3,
                    uint8_t* logicRow0, uint8_t*, DsoState& dsoState, DsoShadow& dsoShadow,
                    int32_t RateIdx, int32_t RecLen, int32_t channelCount) noexcept {
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    const SoftwareRows rows{{row0, row1, row2, row3}, logicRow0};
    // Just the low byte of RateIdx counts, so 0x105 is taken as 5. pacingCount lives in the
    // module, not in this call.
    const int32_t points =
        SoftwareGet(ctx, index, rows, RateIdx & 0xFF, RecLen, channelCount, Module().pacingCount);
    return ctx.Usb().DeviceGone() ? 0 : points;
}

// The single DsoContext argument selects the worker overload; the export of the same name below
// takes two records and cannot match, so there is no recursion.
void ForceTrigger1(DsoState& dsoState, DsoShadow& dsoShadow) noexcept {
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    ForceTrigger(ctx);
}

void ForceTrigger(DsoState& dsoState, DsoShadow& dsoShadow) noexcept {
    ForceTrigger1(dsoState, dsoShadow);
}

// The 22 leading integers are unnamed and have no effect; the call does the same as ForceTrigger1.
void SetForceTrigger(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, DsoState& dsoState,
                     DsoShadow& dsoShadow) noexcept {
    ForceTrigger1(dsoState, dsoShadow);
}

// Passes on ForceComplete's value as it is; unlike softwareget, it does not replace it when the
// device is gone.
int32_t forcecomplete1(DsoState& dsoState, DsoShadow& dsoShadow) noexcept {
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    return ForceComplete(ctx);
}

// The context is built anew from the two records, which hold what must last between calls.
// PowerOff(ctx) reaches the worker overload, not the export below.
void PowerOff1(DsoState& dsoState, DsoShadow& dsoShadow) noexcept {
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    PowerOff(ctx);
}

void PowerOff(DsoState& dsoState, DsoShadow& dsoShadow) noexcept {
    PowerOff1(dsoState, dsoShadow);
}

} // namespace dsow3
