// Setting up and arming one capture: gain, a calibration when due, level DAC, time base,
// offsets, trigger words, trigger delay, arm, completion tick.
#pragma once

#include <cstdint>
#include <vector>

#include "dsodriver/calibration.h"
#include "dsodriver/capture_args.h"
#include "dsodriver/dso_context.h"

namespace dsow3 {

// Threshold DAC code of a logic threshold: 166 gives 0, 0 gives 4096.
int32_t ThresholdCode(int32_t v_tshd);

// Completion delay in ms after arming, from the clock and the trigger-position correction.
int32_t CompletionDelayMs(int clockSrc, int rateIdx, int64_t correction);

// Sets up and arms; result the tick count stored as the completion time.
int32_t CaptureSetup(DsoContext& ctx, const CaptureArgs& args, CalibrationBuffers& buffers);

} // namespace dsow3
