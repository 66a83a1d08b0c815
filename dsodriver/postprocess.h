// After a read-back: smoothing of the analog rows, the trigger crossings of the pass and the
// time offset of the data slot.
#pragma once

#include <array>
#include <cstdint>

#include "dsodriver/capture_args.h"
#include "dsodriver/dso_context.h"
#include "dsodriver/readback.h"

namespace dsow3 {

// One phase byte per trigger crossing of the last read-back.
struct PassTable {
    std::array<uint8_t, state::kCrossingCapacity> phases{};
    uint8_t count = 0;
};

// The trigger condition the crossing search looks for.
struct TriggerCondition {
    uint8_t care = 0;  // logic trigger: the lane-0 bits that matter
    uint8_t value = 0; // logic trigger: their values
    uint8_t level = 0; // analog trigger: the level as a sample value
    bool rising = false;
};
// `words` holds 256 characters per trigger word, indexed by the levels' word numbers.
TriggerCondition FindTriggerCondition(const CaptureArgs& args, const char* words);

// Smooths (but the positions the read-back smoothed), searches the trigger and sets the time
// offsets; `words` are the trigger words the condition is read from.
void PostProcessCapture(DsoContext& ctx, const CaptureArgs& args, const ReadbackTarget& target,
                        int32_t length, const char* words, PassTable& passTable,
                        SmoothedPositions smoothed = {});

inline constexpr std::size_t kAdjaddrAnalog = 8; // elements 0..7
inline constexpr std::size_t kAdjaddrLogic = 36; // elements 36..39
void SetTimeOffsets(int32_t* adjaddr, int32_t u);

} // namespace dsow3
