// The older oscilloscope driver kept among outR5's exports, for the earlier board generation
// (model codes 27..31, 34, 35, 38, 39, 42, 43). Nothing in the program calls it.
//
// Its caller keeps two records: LegacyDsoState (32-bit elements) and LegacyDsoShadow (bytes, and
// six internal 1 MiB sample buffers). Only the USB bridge reaches hardware: the board's
// parallel-port transport is not built, so where the driver would reach a parallel port no
// device is present and no port input or output ever happens.
//
// Rows: the capture exports take six caller rows of `rowLen` bytes each (`row1`..`row4` the
// analog positions 0..3, `row5` and `row6` the logic rows). No write goes past a row's `rowLen`
// bytes, nor past an internal buffer's end. Per-channel arrays (volts/div codes, couplings, probes,
// `VOffDex`) hold at least eight entries; the slopes, indexed by the trigger source code (0..7, 36,
// 37), and the adjustment array at least 40. A null per-channel array makes the call do nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/api/export.h"

namespace outr5 {

namespace legacy {

inline constexpr std::size_t kStateSize = 1024;
inline constexpr std::size_t kSampleBufferSize = 1048576;
inline constexpr std::size_t kSampleBufferCount = 6;
inline constexpr std::size_t kSampleBuffers = 10240; // byte offset of internal buffer 0
inline constexpr std::size_t kShadowSize = kSampleBuffers + kSampleBufferCount * kSampleBufferSize;

// Elements of LegacyDsoState.
namespace state {
inline constexpr std::size_t kCompletionTick = 1;
// Register numbers of the data, status and control registers and five further ones.
inline constexpr std::size_t kRegisterNumbers = 29;
inline constexpr std::size_t kRegisterNumberCount = 8;
inline constexpr std::size_t kDataRegister = 29;
inline constexpr std::size_t kStatusRegister = 30;
inline constexpr std::size_t kControlRegister = 31;
inline constexpr std::size_t kLastCalCheckTick = 37;
inline constexpr std::size_t kDriverKind = 91;
// Offset calibration per offset code: element 93 + pair + 8 x member.
inline constexpr std::size_t kOffsetCal = 93;
inline constexpr std::size_t kOffsetCalCount = 16;
inline constexpr std::size_t kMeasureDeadline = 109;
// Bases inside the internal buffers: the raw capture and the merged equivalent-time record.
inline constexpr std::size_t kRawBase = 110;
inline constexpr std::size_t kRecordBase = 111;
inline constexpr std::size_t kRecordLength = 112;
// Offset DAC codes: codes 0..7 at 113, 117, 114, 118, 115, 119, 116, 120.
inline constexpr std::size_t kOffsetDacCode = 113;
inline constexpr std::size_t kThresholdCode = 121;
inline constexpr std::size_t kThresholdCount = 4;
// Measurement sums: 128 + 3k + s (stream s of position k) and 130 + 3k (the position's mean).
inline constexpr std::size_t kSums = 128;
inline constexpr std::size_t kSumCount = 24;
inline constexpr std::size_t kSumStride = 3;
inline constexpr std::size_t kSumMean = 2;
inline constexpr std::size_t kSumKeptAtDetection = 147;
// Calibration copies of the sums: at position 128 and at position 234.
inline constexpr std::size_t kSumsAtCentre = 152;
inline constexpr std::size_t kSumsAtHigh = 176;
inline constexpr std::size_t kScaleFactors = 200; // two elements
inline constexpr std::size_t kScaleFactorCopies = 202;
inline constexpr std::size_t kPassTable = 210;
inline constexpr std::size_t kPassTableSize = 255;
inline constexpr std::size_t kDetectionTick = 1013;
} // namespace state

// Bytes of LegacyDsoShadow.
namespace shadow {
inline constexpr std::size_t kPowerControl = 29; // bit 2 power
inline constexpr std::size_t kPortKind = 32;
inline constexpr std::size_t kTransport = 34; // 3 USB; 0 or 1 parallel (no device)
inline constexpr std::size_t kCalDue = 65;
inline constexpr std::size_t kCalBookkept = 66; // 0x55 once initialised
inline constexpr std::size_t kCalDisabled = 82;
inline constexpr std::size_t kCalScaleCodes = 84; // eight volts/div codes
inline constexpr std::size_t kCalRateIdx = 92;
inline constexpr std::size_t kRangeCode = 93; // per position: 10, 20, 50 or 0
inline constexpr std::size_t kPassCounter = 101;
inline constexpr std::size_t kEquivalentTime = 103;
inline constexpr std::size_t kRecordMerged = 104;
inline constexpr std::size_t kSequenceRestart = 105;
inline constexpr std::size_t kEppFlag = 106;
// Register-family shadows of banks 0..3.
inline constexpr std::size_t kControl = 107;
inline constexpr std::size_t kTrigLevel = 111;
inline constexpr std::size_t kMode = 115;
inline constexpr std::size_t kTrigControl = 119;
inline constexpr std::size_t kRelay = 135;
inline constexpr std::size_t kRelayLoaded = 139;
inline constexpr std::size_t kGain = 143;
inline constexpr std::size_t kGainLoaded = 147;
inline constexpr std::size_t kRelaySaved = 151;
inline constexpr std::size_t kMeasureControlSaved = 155;
inline constexpr std::size_t kGainSaved = 156;
inline constexpr std::size_t kMeasureTrigControlSaved = 160;
inline constexpr std::size_t kChannelMap = 161; // position to channel
inline constexpr std::size_t kChannelMap2 = 169;
inline constexpr std::size_t kChannelMapSize = 8;
inline constexpr std::size_t kStatusBit1 = 177;
inline constexpr std::size_t kCalOneChannel = 178;
inline constexpr std::size_t kDetectMarker = 179;
inline constexpr std::size_t kModelCode = 180;
inline constexpr std::size_t kLastStatus = 181;
inline constexpr std::size_t kDetected = 1000; // 0: identity correction tables
inline constexpr std::size_t kOneChannel = 1001;
inline constexpr std::size_t kStatusBit1Copy = 1003;
inline constexpr std::size_t kStatusBit2 = 1005;
inline constexpr std::size_t kTestMode = 1006;
inline constexpr std::size_t kInterfaceCode = 1007; // 0 none, 4 USB
inline constexpr std::size_t kLinkCode = 1008;      // 0 none, 3 USB 1.1, 4 USB 2.0
inline constexpr std::size_t kResetRequest = 1009;
inline constexpr std::size_t kStatusBit0 = 1010;
inline constexpr std::size_t kDelayCountMode = 1011;
inline constexpr std::size_t kStatusBit3 = 1012;
// Sixteen 256-byte correction tables, stream j at 1024 + 256 x j.
inline constexpr std::size_t kCorrectionTables = 1024;
inline constexpr std::size_t kMarkPhases = 9216;
inline constexpr std::size_t kMarkCount = 9472;
} // namespace shadow

inline constexpr int32_t kInterfaceUsb = 4;
inline constexpr int32_t kLinkUsb11 = 3;
inline constexpr int32_t kLinkUsb20 = 4;
inline constexpr uint8_t kTransportUsb = 3;

} // namespace legacy

using LegacyDsoState = int32_t[legacy::kStateSize];
using LegacyDsoShadow = uint8_t[legacy::kShadowSize];

// Sets (PowerOn) or clears (PowerOff) the power bit and waits 50 ms.
OUTR5_API void PowerOn(LegacyDsoState& state, LegacyDsoShadow& shadow) noexcept;
OUTR5_API void PowerOff(LegacyDsoState& state, LegacyDsoShadow& shadow) noexcept;
// 1 when a parallel port answers at `port`; no parallel device is ever present, so 0.
OUTR5_API uint8_t FindPort(int32_t port) noexcept;
// Detects the board; `model` receives its model code with a USB device, else 0. Result the
// derived model code.
OUTR5_API uint8_t FindHardware(uint8_t& model, LegacyDsoState& state, LegacyDsoShadow& shadow,
                               int32_t driverKind) noexcept;
// Forces the trigger of the armed capture (the write goes out with the next flush).
OUTR5_API void ForceTrigger(LegacyDsoState& state, LegacyDsoShadow& shadow) noexcept;

// The three capture exports share one argument list; `rowLen` is the length of
// each caller row.
#define OUTR5_LEGACY_CAPTURE_ARGS                                                                  \
    uint8_t *row1, uint8_t *row2, uint8_t *row3, uint8_t *row4, uint8_t *row5, uint8_t *row6,      \
        int32_t recLen, int32_t depth, int32_t modelCode, LegacyDsoState &state,                   \
        LegacyDsoShadow &shadow, const uint8_t *voltsDiv, int32_t rateIdx, int32_t trigSource,     \
        const uint8_t *slopes, uint8_t t0, uint8_t t1, uint8_t t2, uint8_t t3, uint8_t t4,         \
        uint8_t t5, uint8_t t6, uint8_t t7, uint8_t threshold1, uint8_t threshold2,                \
        uint8_t threshold3, uint8_t threshold4, const uint8_t *couplings, const uint8_t *probes,   \
        int32_t trigPos, const int32_t *VOffDex, int32_t clockSrc, int32_t calibrationArg,         \
        int32_t *adjust, int32_t rowLen

// Sets up and arms a capture.
OUTR5_API void capture(OUTR5_LEGACY_CAPTURE_ARGS) noexcept;
// The poll's answer once the instrument that was found has been unplugged. With no instrument
// from the start the poll never answers it.
inline constexpr uint8_t kPollDeviceGone = 0xFF;

// Polls it: 0 not yet due, 3 waiting for the trigger, 2 filling, 6 complete, 8 one
// equivalent-time pass merged and the capture re-armed, kPollDeviceGone when the instrument has
// vanished.
OUTR5_API uint8_t GetTrigStat(OUTR5_LEGACY_CAPTURE_ARGS) noexcept;
// Reads a real-time capture back and locates the trigger.
OUTR5_API void EndCapture(OUTR5_LEGACY_CAPTURE_ARGS) noexcept;

} // namespace outr5
