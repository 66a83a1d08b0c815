// The exports of the oscilloscope library dsoW3dll, with the argument lists its callers use.
// Records travel by reference (DsoState, DsoShadow), rows and per-channel tables by address,
// settings by value. The library writes into a caller's row only below the record length it is
// handed; rows must be at least that long.
#pragma once

#include <cstdint>

#include "dsodriver/api/export.h"
#include "dsodriver/api/records.h"

namespace dsow3 {

// ---- Detection -------------------------------------------------------------------------------

// Finds the instrument; FoundModel[0] receives its model code (0 when none answered). platform:
// 1 Windows 95/98/ME, 2 NT family, 0 any other. Result always 0.
DSOW3_API uint8_t FindHardware1(uint8_t* FoundModel, DsoState& dsoState, DsoShadow& dsoShadow,
                                int32_t platform) noexcept;
// The full-argument worker of FindHardware1.
DSOW3_API uint8_t FindHardware(uint8_t& modelCode, uint8_t& found, uint8_t& interfaceFlag,
                               uint8_t& zero1, DsoState& dsoState, DsoShadow& dsoShadow,
                               uint8_t& ownModel, uint8_t& zero2, uint8_t& one1,
                               int16_t& channelCount, uint8_t& groupWidth, int16_t& one2,
                               int16_t& one3) noexcept;
// Switches the eight-channel logic mode; result the flush's result.
DSOW3_API int32_t changeto8la(DsoState& dsoState, DsoShadow& dsoShadow, int32_t on) noexcept;
DSOW3_API void addr_init(...) noexcept;
DSOW3_API void port_init(...) noexcept;

// ---- Capture set-up and arm ------------------------------------------------------------------

// Sets up and arms one capture; result the tick count at which the completion time was stored.
DSOW3_API int32_t capture1(uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3,
                           uint8_t* row4, uint8_t* row5, uint8_t* row6, uint8_t* row7,
                           uint8_t* logicRow0, uint8_t* logicRow1, int32_t RecLen, int32_t Depth,
                           int32_t modelCode, DsoState& dsoState, DsoShadow& dsoShadow,
                           const uint8_t* S_val, int32_t RateIdx, int32_t TrigLogic,
                           int32_t v_tshd0, int32_t v_tshd1, int32_t v_tshd2, int32_t v_tshd3,
                           const uint8_t* Cp_val, const uint8_t* P_attn, int32_t TrigPosAdj,
                           const int32_t* VOffDex, int32_t ClockSrc, const uint8_t* ChanChanged,
                           int32_t* Adjaddr, const char* TrigBits, const int32_t* trigseq,
                           const int32_t* LvMode, const int32_t* LvCount, const int32_t* LvUnit,
                           const int32_t* LvElse, const int32_t* LvEdgeEff, const int32_t* WordSrc,
                           const int32_t* LvVolt, int32_t bnc, int32_t trigboardsource) noexcept;

// The older full-argument form; the unnamed arguments are not used.
DSOW3_API void capture(uint8_t** rowTable, int32_t RecLen, int32_t Depth, int32_t,
                       int32_t modelCode, int32_t, DsoState& dsoState, DsoShadow& dsoShadow,
                       const uint8_t* S_val, int32_t, int32_t, uint8_t* changeStat, int32_t RateIdx,
                       int32_t, int32_t, int32_t, int32_t TrigLogic, int32_t, int32_t, int32_t,
                       int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                       int32_t, int32_t, int32_t v_tshd0, int32_t v_tshd1, int32_t v_tshd2,
                       int32_t v_tshd3, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                       int32_t, const uint8_t* Cp_val, const uint8_t* P_attn, int32_t, int32_t,
                       int32_t, int32_t, int32_t TrigPosAdj, const int32_t* VOffDex, int32_t,
                       int32_t, int32_t, int32_t ClockSrc, int32_t, int32_t, int32_t, int32_t,
                       const uint8_t* ChanChanged, int32_t, int32_t, int32_t, int32_t,
                       const char* TrigBits, const int32_t* trigseq, const int32_t* LvMode,
                       const int32_t* LvCount, const int32_t* LvUnit, const int32_t* LvElse,
                       const int32_t* LvEdgeEff, const int32_t* WordSrc, const int32_t* LvVolt,
                       int32_t bnc, int32_t trigboardsource) noexcept;

// Fills `count` bytes of `buffer` with `value`; nothing for a count of 0 or less.
DSOW3_API void SetAllchange_stat(uint8_t* buffer, uint8_t value, int16_t count) noexcept;

// ---- Trigger poll ----------------------------------------------------------------------------

// The poll's answer once the instrument that was found has been unplugged: the capture cannot
// finish. With no instrument from the start (demo mode) the poll never answers it.
inline constexpr uint8_t kPollDeviceGone = 0xFF;

// Polls a running capture: 0 before the completion time, 3 waiting for the trigger, 2 triggered
// and filling, 6 complete, 8 one equivalent-time pass merged and more needed, kPollDeviceGone
// when the instrument has vanished.
DSOW3_API uint8_t GetTrigStat1_W3(
    uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3, uint8_t* row4, uint8_t* row5,
    uint8_t* row6, uint8_t* row7, uint8_t* logicRow0, uint8_t* logicRow1, int32_t RecLen,
    int32_t Depth, int32_t modelCode, DsoState& dsoState, DsoShadow& dsoShadow,
    const uint8_t* S_val, int32_t RateIdx, int32_t TrigLogic, const uint8_t* TrigSlop,
    uint8_t word0, uint8_t word1, uint8_t word2, uint8_t word3, uint8_t word4, uint8_t word5,
    uint8_t word6, uint8_t word7, int32_t v_tshd0, int32_t v_tshd1, int32_t v_tshd2,
    int32_t v_tshd3, const uint8_t* Cp_val, const uint8_t* P_attn, int32_t TrigPosAdj,
    const int32_t* VOffDex, int32_t ClockSrc, const uint8_t* ChanChanged, int32_t* Adjaddr,
    const char* LvBits, const int32_t* trigseq, const int32_t* LvMode, const int32_t* LvCount,
    const int32_t* LvUnit, const int32_t* LvElse, const int32_t* LvEdgeEff, const int32_t* WordSrc,
    const int32_t* LvVolt, int32_t bnc, int32_t trigboardsource) noexcept;

// The worker of GetTrigStat1_W3; the arguments passed as 1 and the scratch addresses play no
// part.
DSOW3_API uint8_t GetTrigStat(
    int32_t Depth, uint8_t* scratch1, int32_t, int32_t, const uint8_t* ChanChanged, int32_t,
    int32_t, int32_t, int32_t TrigLogic, int32_t TrigPosAdj, int32_t, int32_t* Adjaddr, int32_t,
    int32_t ClockSrc, int32_t RateIdx, uint8_t** rowTable, int32_t modelCode, int32_t RecLen,
    DsoState& dsoState, DsoShadow& dsoShadow, int32_t, int32_t, uint8_t* scratch2, uint8_t word0,
    uint8_t word1, uint8_t word2, uint8_t word3, uint8_t word4, uint8_t word5, uint8_t word6,
    uint8_t word7, const uint8_t* TrigSlop, const int32_t* VOffDex, int32_t, int32_t,
    const uint8_t* Cp_val, int32_t v_tshd0, int32_t v_tshd1, int32_t v_tshd2, int32_t v_tshd3,
    const uint8_t* P_attn, const uint8_t* S_val, uint8_t* scratch3, const char* LvBits,
    const int32_t* trigseq, const int32_t* LvMode, const int32_t* LvCount, const int32_t* LvUnit,
    const int32_t* LvElse, const int32_t* LvEdgeEff, const int32_t* WordSrc, const int32_t* LvVolt,
    int32_t bnc, int32_t trigboardsource) noexcept;

// ---- Read-back -------------------------------------------------------------------------------

// Reads the samples of a completed capture into the caller's rows; result the flush's result, 0
// when a read failed (the rows it would have filled keep their bytes) or the instrument vanished.
DSOW3_API int16_t EndCapture11(
    uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3, uint8_t* row4, uint8_t* row5,
    uint8_t* row6, uint8_t* row7, uint8_t* logicRow0, uint8_t* logicRow1, int32_t RecLen,
    int32_t Depth, int32_t modelCode, DsoState& dsoState, DsoShadow& dsoShadow,
    const uint8_t* S_val, int32_t RateIdx, int32_t TrigLogic, int32_t v_tshd0, int32_t v_tshd1,
    int32_t v_tshd2, int32_t v_tshd3, const uint8_t* Cp_val, const uint8_t* P_attn,
    int32_t TrigPosAdj, const int32_t* VOffDex, int32_t ClockSrc, const uint8_t* ChanChanged,
    int32_t* Adjaddr, const char* TrigBits, const int32_t* trigseq, const int32_t* LvMode,
    const int32_t* LvCount, const int32_t* LvUnit, const int32_t* LvElse, const int32_t* LvEdgeEff,
    const int32_t* WordSrc, const int32_t* LvVolt, int32_t trigboardsource) noexcept;

// ---- Software-paced read-out, force, complete, power ----------------------------------------

// Reads the next points of a slow capture (RateIdx 32..41); result the number of points read.
DSOW3_API int32_t softwareget(int32_t index, uint8_t* row0, uint8_t* row1, uint8_t* row2,
                              uint8_t* row3, uint8_t* logicRow0, uint8_t* logicRow1,
                              DsoState& dsoState, DsoShadow& dsoShadow, int32_t RateIdx,
                              int32_t RecLen, int32_t channelCount) noexcept;
DSOW3_API void ForceTrigger1(DsoState& dsoState, DsoShadow& dsoShadow) noexcept;
DSOW3_API void ForceTrigger(DsoState& dsoState, DsoShadow& dsoShadow) noexcept;
// The first 22 arguments are ignored.
DSOW3_API void SetForceTrigger(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               int32_t, DsoState& dsoState, DsoShadow& dsoShadow) noexcept;
// Ends a capture at once; result the tick count stored as its completion time.
DSOW3_API int32_t forcecomplete1(DsoState& dsoState, DsoShadow& dsoShadow) noexcept;
DSOW3_API void PowerOff1(DsoState& dsoState, DsoShadow& dsoShadow) noexcept;
DSOW3_API void PowerOff(DsoState& dsoState, DsoShadow& dsoShadow) noexcept;

// ---- Entries of the older interface ----------------------------------------------------------

// ORs `value` into the first `count` bytes; nothing for a count of 0 or less.
DSOW3_API void SetAllchange_statOR(uint8_t* buffer, uint8_t value, int16_t count) noexcept;
// 1 when any of the first `count` bytes is nonzero, else 0.
DSOW3_API uint8_t HardwareNeedsConfiguring(const uint8_t* buffer, int16_t count) noexcept;
DSOW3_API uint8_t DsoDetect(int16_t value, int32_t* values, uint8_t* bytes) noexcept;
// Result 1. Its 62 arguments are not used.
DSOW3_API uint8_t EndCaptureRepetive(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) noexcept;
// No effect. Its 35 arguments are not used.
DSOW3_API void SelectDso(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t, int32_t) noexcept;

// Entries with a fixed result or none; they ignore whatever arguments a caller passes.
DSOW3_API uint8_t PrtDetect(...) noexcept;    // 0
DSOW3_API uint8_t offset_cal4(...) noexcept;  // 1
DSOW3_API uint8_t chip_stat(...) noexcept;    // 1
DSOW3_API uint8_t cal_dac(...) noexcept;      // 0
DSOW3_API int16_t calc_timer_2(...) noexcept; // 1000
DSOW3_API int16_t cal_time(...) noexcept;     // 1000
DSOW3_API uint8_t AdcABTest(...) noexcept;    // 0
DSOW3_API uint8_t AdcCDTest(...) noexcept;    // 0
DSOW3_API uint8_t TrigMemTest(...) noexcept;  // 0
DSOW3_API uint8_t TrigMemTest2(...) noexcept; // 0
DSOW3_API uint8_t MemTest(...) noexcept;      // 0
DSOW3_API uint8_t TrigCntTest(...) noexcept;  // 0
DSOW3_API uint8_t TimerTest(...) noexcept;    // 0
DSOW3_API void set_relay(...) noexcept;
DSOW3_API void set_off_v(...) noexcept;
DSOW3_API void set_p2_out(...) noexcept;
DSOW3_API void get_time_count2(...) noexcept;
DSOW3_API void StopDso(...) noexcept;
DSOW3_API void SetDSOMuxMode(...) noexcept;
DSOW3_API void CheckTriggerMode(...) noexcept;

} // namespace dsow3
