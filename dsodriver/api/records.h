// The two records every call of the oscilloscope library receives by reference: DsoState
// (32-bit elements) and DsoShadow (bytes). The GUI program owns both for its whole run; the
// library keeps its register shadows, detection results, calibration data and capture
// bookkeeping in them between calls. Every element either side uses has a name here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dsow3 {

inline constexpr std::size_t kDsoStateSize = 2049;
inline constexpr std::size_t kDsoShadowSize = 6096;

using DsoState = int32_t[kDsoStateSize];
using DsoShadow = uint8_t[kDsoShadowSize];

// Element indexes of DsoState.
namespace state {
// Register numbers of the status reads (0x3BC..0x3C3 once a device answered).
inline constexpr std::size_t kStatusRegisters = 28;
inline constexpr std::size_t kStatusRegisterCount = 8;
inline constexpr std::size_t kStatusRegisterRead = 28; // ReadStatus
inline constexpr std::size_t kStatusRegisterPoll = 29; // the trigger poll
inline constexpr std::size_t kCompletionTick = 36;
inline constexpr std::size_t kLastCalCheckTick = 37;
// Offset calibration in half rows: element 92 + pair + 8 x member.
inline constexpr std::size_t kOffsetCal = 92;
inline constexpr std::size_t kCalTimeoutTick = 108;
// Offsets inside the library's internal sample buffers.
inline constexpr std::size_t kRawPassOffset = 109;
inline constexpr std::size_t kMergedOffset = 110;
inline constexpr std::size_t kRecordLength = 111;
// Offset DAC codes: element 112 + pair + 4 x member.
inline constexpr std::size_t kOffsetDacCode = 112;
// Threshold DAC codes of the four logic inputs (only the first is loaded).
inline constexpr std::size_t kThresholdCode = 120;
inline constexpr std::size_t kThresholdCodeCount = 4;
// Calibration reference code per position: element 124 + position.
inline constexpr std::size_t kReferenceCode = 124;
// Gain-trim DAC words: element 132 + pair + 8 x member.
inline constexpr std::size_t kGainTrim = 132;
// Gain corrections in thousandths (1000 = none): element + pair + 4 x member.
inline constexpr std::size_t kLowGainCorrection = 150;
inline constexpr std::size_t kHighGainCorrection = 158;
// Level sums of board channel k: 166 + 3k (half 0), 167 + 3k (half 1), 168 + 3k (average).
inline constexpr std::size_t kLevelSums = 166;
inline constexpr std::size_t kLevelSumStride = 3;
inline constexpr std::size_t kLevelSumAverage = 2;
inline constexpr std::size_t kLevelSumsLast = 189;
inline constexpr std::size_t kLevelSumKeptAtDetection = 185;
// Zero-level stream sums (190 + 3k, 191 + 3k) and means (216 + 3k) of position k.
inline constexpr std::size_t kZeroSums = 190;
inline constexpr std::size_t kZeroMeans = 216;
inline constexpr std::size_t kZeroStride = 3;
inline constexpr std::size_t kDriverKind = 248;
// Trigger crossings of the last read-back, in samples from the start of the pass.
inline constexpr std::size_t kCrossings = 249;
inline constexpr std::size_t kCrossingCapacity = 255;
inline constexpr std::size_t kPacingStartTick = 1013;
inline constexpr std::size_t kTriggerLevelCount = 1018;
inline constexpr std::size_t kHardwareVersion = 1020;
} // namespace state

// Element indexes of DsoShadow.
namespace shadow {
inline constexpr std::size_t kRecalDue = 65;
inline constexpr std::size_t kCalReferenceStored = 66; // kCalReferenceMark once stored
inline constexpr uint8_t kCalReferenceMark = 85;
inline constexpr std::size_t kCalScaleCodes = 84; // eight mapped channels
inline constexpr std::size_t kCalRateIdx = 92;
inline constexpr std::size_t kEtSegments = 101;
inline constexpr std::size_t kEtCapture = 103;
inline constexpr std::size_t kEtComplete = 104;
// Register shadows (index i = 0..3 follows the base).
inline constexpr std::size_t kBankSelect = 105;    // register 0x1A
inline constexpr std::size_t kControl = 114;       // 0xAA
inline constexpr std::size_t kMode = 122;          // 0xA8, 0xB8, 0xC8, 0xD8
inline constexpr std::size_t kTrigControl = 126;   // 0xA9, 0xB9, 0xC9, 0xD9
inline constexpr std::size_t kPowerReadMode = 134; // 0xAB, 0xBB, 0xCB, 0xDB
inline constexpr std::size_t kClock = 138;         // 0xAC, 0xBC, 0xCC, 0xDC
inline constexpr std::size_t kDacData = 150;       // 0xAF, 0xAF, 0xCF, 0xDF
inline constexpr std::size_t kTrigWords = 154;     // 0xA5, 0xA5, 0xC5, 0xD5
// Front-end words per pair: relay (high) and gain (low) bytes, their loaded copies and the
// copies kept across a calibration.
inline constexpr std::size_t kRelay = 162;
inline constexpr std::size_t kRelayLoaded = 166;
inline constexpr std::size_t kGain = 170;
inline constexpr std::size_t kGainLoaded = 174;
inline constexpr std::size_t kRelaySaved = 178;
inline constexpr std::size_t kCalWorkA = 182;
inline constexpr std::size_t kGainSaved = 183;
inline constexpr std::size_t kCalWorkB = 187;
// Board channel k goes to RowTable entry [kChannelMap + k].
inline constexpr std::size_t kChannelMap = 188;
inline constexpr std::size_t kChannelMap2 = 196;
inline constexpr std::size_t kChannelMapSize = 8;
inline constexpr std::size_t kFamilyBit = 204;
inline constexpr std::size_t kInterleaveLast = 206;
inline constexpr std::size_t kDetectMarker = 207;
inline constexpr std::size_t kModelCode = 208;
inline constexpr std::size_t kLastStatus = 209;
inline constexpr std::size_t kOtherPlatform = 210;
inline constexpr std::size_t kSecondBank = 211;
inline constexpr std::size_t kChannelCount = 212;
inline constexpr std::size_t kGroupWidth = 213;
inline constexpr std::size_t kLogic8 = 215;
inline constexpr std::size_t kInterleave = 501; // 1 one channel, 0 normal
inline constexpr std::size_t kDetected = 1000;
inline constexpr std::size_t kGuiCell1001 = 1001; // the GUI program's alone
inline constexpr std::size_t kGuiCell1002 = 1002; // never written
inline constexpr std::size_t kStatusBit1 = 1003;
inline constexpr std::size_t kTestSampleOffset = 1004; // never written, so 0
inline constexpr std::size_t kGuiCell1005 = 1005;      // never written
inline constexpr std::size_t kTestMode = 1006;
inline constexpr std::size_t kInterfaceCode = 1007;
inline constexpr std::size_t kLinkCode = 1008;
inline constexpr std::size_t kRecalRequest = 1009;
inline constexpr std::size_t kFourChannel = 1010;
inline constexpr std::size_t kTrigPosFull = 1011; // nonzero: one-channel delay not halved
inline constexpr std::size_t kMemoryClass = 1012;
inline constexpr std::size_t kSecondBankFlag = 1014;
// Correction tables: board channel k, half h at 2000 + 512k + 256h.
inline constexpr std::size_t kCorrectionTables = 2000;
inline constexpr std::size_t kCorrectionTableSize = 256;
} // namespace shadow

// Values of the interface and link codes.
inline constexpr uint8_t kInterfaceNone = 0;
inline constexpr uint8_t kInterfaceUsb = 4;
inline constexpr uint8_t kLinkNone = 0;
inline constexpr uint8_t kLinkUsb11 = 3;
inline constexpr uint8_t kLinkUsb20 = 4;

// RowTable: entries 0..7 the analog channel rows by channel number, 36 and 37 the logic rows.
inline constexpr std::size_t kRowTableSize = 38;
inline constexpr std::size_t kRowLogic0 = 36;
inline constexpr std::size_t kRowLogic1 = 37;
using RowTable = std::array<uint8_t*, kRowTableSize>;

// Sizes of the caller's tables the exports read.
inline constexpr std::size_t kChannelTableSize = 8;    // S_val, Cp_val, P_attn, VOffDex
inline constexpr std::size_t kChanChangedSize = 38;    // per channel, 36 and 37 the logic rows
inline constexpr std::size_t kAdjaddrSize = 40;        // elements 0..7 and 36..39 written
inline constexpr std::size_t kSequencerLevels = 512;   // per sequencer column
inline constexpr std::size_t kTriggerWordLength = 256; // characters per trigger word

} // namespace dsow3
