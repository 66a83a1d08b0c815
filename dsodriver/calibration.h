// Self-calibration: offsets to the screen centre, gain trims against the reference DAC, gain
// corrections per side and the correction tables of the sixteen sample streams.
#pragma once

#include <cstdint>

#include "dsodriver/capture_args.h"
#include "dsodriver/dso_context.h"
#include "dsodriver/readback.h"

namespace dsow3 {

// Decides whether a calibration is due (DsoShadow 65) and keeps its bookkeeping.
void NeedsRecalibration(DsoContext& ctx, const CaptureArgs& args);

// What a calibration measurement reads into: the library's own row and scratch.
struct CalibrationBuffers {
    RowSpan row;
    Scratch& scratch;
};

// Runs the calibration; DsoShadow 65 is 0 afterwards.
void SelfCalibrate(DsoContext& ctx, const CaptureArgs& args, CalibrationBuffers& buffers);

// One measurement: arm, force, wait for the data (at most 4 s) and read the level sums.
void CalibrationCapture(DsoContext& ctx, const CaptureArgs& args, CalibrationBuffers& buffers);

// The gain-trim word for a trace that moved (Z - M) / 432 rows for the reference step.
int32_t GainTrimFor(uint32_t zeroMinusMean);
// The gain correction in thousandths for a side step of `shift` sums (both signs).
int32_t GainCorrectionFor(uint32_t moved, uint32_t movedBack);
// Builds one stream's correction table from its mismatches in rows.
void BuildCorrectionTable(uint8_t* table, int32_t mCentre, int32_t mLow, int32_t mHigh);

inline constexpr uint32_t kRecalIntervalMs = 600000;
inline constexpr int32_t kNominalTrim = 18592;

} // namespace dsow3
