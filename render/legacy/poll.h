// The trigger poll: status of the armed capture, and at equivalent-time indexes the merge of one
// pass after another into the record until it is complete.
#pragma once

#include <cstdint>

#include "render/legacy/capture_args.h"

namespace outr5::legacy {

inline constexpr uint8_t kPollNotDue = 0;
inline constexpr uint8_t kPollFilling = 2;
inline constexpr uint8_t kPollWaiting = 3;
inline constexpr uint8_t kPollComplete = 6;
inline constexpr uint8_t kPollPassMerged = 8;

uint8_t PollCapture(Context& ctx, const CaptureArgs& args);

// Fills every run of empty (0) samples of the reference row that ends at a non-zero sample, in
// each of `rows`, over [first, end): sample j of a run of k becomes A + ((B - A) / (k + 1)) x j.
void FillGaps(Row reference, const Row* rows, int rowCount, std::size_t first, std::size_t end);

} // namespace outr5::legacy
