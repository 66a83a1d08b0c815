// The smoothing of the analog rows after a read-back, row by row as SmoothSamples does it. At
// the rates whose step toward the mean runs (a serial recurrence along each row), rows that
// share no byte with one another are smoothed on several threads at once (the library's helper
// threads, shared_work.h); the call returns only when every row is done.
#pragma once

#include <cstddef>
#include <span>

#include "dsodriver/capture_args.h"

namespace dsow3 {

// Shorter records are smoothed on the calling thread alone: on a busy machine, starting and
// joining the threads cost more than they save up to about a quarter of this (measured beside
// the rows smoothed in turn).
inline constexpr std::size_t kSpreadRowsMinLength = 1024 * 1024;

// Smooths `length` samples from `base` of each row in turn (a row listed twice is smoothed
// twice), with the driver's stages at `rateIdx`.
void SmoothRows(std::span<const RowSpan> rows, std::size_t base, std::size_t length, int rateIdx,
                int strength);

// Whether no two of the rows share a byte (empty rows share none).
bool RowsApart(std::span<const RowSpan> rows);

} // namespace dsow3
