// The equivalent-time merge: segments of each pass, aligned on their trigger crossings, are
// interleaved into one record of N phases per sample; when enough are merged the record is
// gap-filled, copied into the caller's rows and smoothed. Pure: it works on the buffers and
// tables it is given.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsodriver/capture_args.h"
#include "dsodriver/models.h"

namespace dsow3 {

// The slot of a crossing phase: N - w for the first window w x s +- s/2 that holds it, else 0.
int SlotOfPhase(int phase, int phases, int step, int phaseRange);

// The first crossing at least `limit` samples after the requested position, or `count`.
std::size_t FirstSegment(const int32_t* crossings, std::size_t count, int32_t t, int32_t limit);

// Fills runs of zero bytes between two samples by a straight line (modulo 256), from `from`
// to `to` of `row`; a run at the end stays 0.
void FillGaps(uint8_t* row, std::size_t size, std::size_t from, std::size_t to);

// Three-point averaging in place, `times` times, over `length` bytes.
void AverageThreePoints(uint8_t* row, std::size_t length, int times);

} // namespace dsow3
