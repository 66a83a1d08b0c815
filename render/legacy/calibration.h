// The older driver's calibration: the check that decides before each capture whether one is
// due, the measurement, the offset steps and the self-calibration with its correction tables.
#pragma once

#include <array>
#include <cstdint>

#include "render/legacy/context.h"
#include "render/legacy/front_end.h"

namespace outr5::legacy {

// Sets shadow byte 65 when a calibration is due for these settings.
void CheckCalibration(Context& ctx, int32_t rateIdx, const ChannelSettings& settings);

// Arms a short capture and waits (at most 500 ms) for it to complete; the sums it evaluates are
// those the caller's record holds.
void MeasureCalibration(Context& ctx, int32_t model, int32_t rateIdx);

// One offset step: measure, adjust the offset calibrations; 0 once the means are centred.
int OffsetStep(Context& ctx, int32_t model, int32_t rateIdx, const ChannelSettings& settings,
               const uint8_t (&thresholds)[4]);

void SelfCalibrate(Context& ctx, int32_t model, int32_t rateIdx, const ChannelSettings& settings,
                   const uint8_t (&thresholds)[4]);

// The correction table of stream j (0..15) from its sums; nothing when the swing is 0.
void BuildStreamTable(Context& ctx, int j);

} // namespace outr5::legacy
