// Capture set-up and arm, and where the equivalent-time record lies in the internal buffers.
#pragma once

#include <cstdint>

#include "render/legacy/capture_args.h"

namespace outr5::legacy {

// Per-phase hit counts of the merge, in the row of position 0. Phases run 0..f (f at most 200),
// so the table has room for every phase.
inline constexpr std::size_t kHitCounts = 0xC0A03;
inline constexpr std::size_t kHitCountSize = 256;
// The record is cleared and gap-filled from 80 samples before its base; the merge reaches up to
// two interleave factors (2 x 200) before it.
inline constexpr std::size_t kRecordLead = 80;
inline constexpr std::size_t kMergeReach = 400;

// The merged record in an internal buffer: base e (element 111) up to `end`, which stops short
// of the hit counts. Raw passes are read below `rawLimit`, so they never overwrite the record.
struct RecordRegion {
    bool valid;
    std::size_t base;
    std::size_t end;
    std::size_t rawLimit;
};
RecordRegion RecordOf(Context& ctx, int32_t length);

// The capture's block length with the equivalent-time addition.
int32_t CaptureLength(Context& ctx, const CaptureArgs& args);

void SetUpCapture(Context& ctx, const CaptureArgs& args, const std::array<Row, kRowCount>& rows);

} // namespace outr5::legacy
