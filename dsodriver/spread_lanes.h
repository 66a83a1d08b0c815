// The logic row's spread in vectors: each place takes the sample it repeats, the vectors running
// down the row so that every sample is read before its place is written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dsow3 {

// row[j] := row[(j + shift) / factor] for the places j in [lo, hi), from the top down, for a
// factor of 2 or 4. row + lo and row + hi lie on 64-byte lines and shift <= lo: every vector's
// samples then lie below the places written before it. The stores bypass the caches: the
// caller fences before the row is read elsewhere.
using SpreadLanesForm = void (*)(uint8_t* row, std::size_t lo, std::size_t hi, std::size_t factor,
                                 std::size_t shift);

// The widest form this processor runs (64-byte vectors with AVX-512 VBMI, 32-byte ones with
// AVX2), or none.
SpreadLanesForm WidestSpreadLanes();

void SpreadLanesVbmi(uint8_t* row, std::size_t lo, std::size_t hi, std::size_t factor,
                     std::size_t shift);
void SpreadLanesAvx2(uint8_t* row, std::size_t lo, std::size_t hi, std::size_t factor,
                     std::size_t shift);

} // namespace dsow3
