// The 8-point step toward the local mean of the fast rates' smoothing, in place: each sample
// from base + 4 up to three before `end` moves one toward the rounded mean of the eight around
// it, the four before as this pass left them. Each output depends on the one before, so the
// fast form runs sixteen stretches of the row side by side, each started a little early from a
// guess, and redoes a stretch one sample at a time (from its true start, until it meets what the
// guess gave) where the guess was wrong. Both forms give the same bytes for every input.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scopecore {

void StepTowardMean(uint8_t* row, std::size_t end, std::size_t base);
// One sample after another: the plain form.
void StepTowardMeanSerial(uint8_t* row, std::size_t end, std::size_t base);

} // namespace scopecore
