// The logic row's spread in 64-byte vectors: each place takes the sample it repeats, the
// vectors running down the row so that every sample is read before its place is written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dsow3 {

// Whether SpreadLanesVbmi runs on this processor (AVX-512 VBMI).
bool SpreadLanesUsable();

// row[j] := row[(j + shift) / factor] for the places j in [lo, hi), from the top down, for a
// factor of 2 or 4. row + lo and row + hi lie on 64-byte lines and shift <= lo: every vector's
// samples then lie below the places written before it. The stores bypass the caches: the
// caller fences before the row is read elsewhere.
void SpreadLanesVbmi(uint8_t* row, std::size_t lo, std::size_t hi, std::size_t factor,
                     std::size_t shift);

} // namespace dsow3
