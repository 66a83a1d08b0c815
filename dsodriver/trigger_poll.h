// Polling a running capture, and the equivalent-time merge the poll runs when a pass completes.
#pragma once

#include <cstdint>

#include "dsodriver/capture_args.h"
#include "dsodriver/dso_context.h"
#include "dsodriver/module_state.h"

namespace dsow3 {

// Status results of the poll.
inline constexpr uint8_t kStatusPreTrigger = 0;
inline constexpr uint8_t kStatusTriggered = 2;
inline constexpr uint8_t kStatusWaitingForTrigger = 3;
inline constexpr uint8_t kStatusDone = 6;
inline constexpr uint8_t kStatusPassMerged = 8;

// `args.rows` are the caller's rows; `lvBits` the per-level trigger bits.
uint8_t PollCapture(DsoContext& ctx, const CaptureArgs& args, const char* lvBits,
                    DsoModule& module);

} // namespace dsow3
