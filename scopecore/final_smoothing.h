// The final 4-point smoothing pass in byte lanes: each output from the four bytes around it,
// computed with rounding byte averages that equal the pass's 16-bit formula for every input.
// Forms for AVX-512BW and AVX2 and a portable loop (which the compiler vectorizes in 16-bit lanes
// for the narrower instruction sets), so that each can be checked against the other.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scopecore {

// out[i] from p[i] (the byte before), x[i] (the byte replaced), n1[i] and n2[i] (the two after):
// x moved toward the local mean when it lies within the variant's band of the 4-point mean,
// else x unchanged. `fast` picks the fast-rate variant.
using FinalLanes = void (*)(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                            const uint8_t* n2, std::size_t count, bool fast);

void FinalLanesPortable(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                        const uint8_t* n2, std::size_t count, bool fast);
bool FinalLanesAvx512Usable();
void FinalLanesAvx512(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                      const uint8_t* n2, std::size_t count, bool fast);
// The same with the whole 64-byte lines of `out` stored past the caches: for rows written once
// and not read again before much else is. The caller fences the stores before another thread
// reads them.
void FinalLanesAvx512Streamed(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                              const uint8_t* n2, std::size_t count, bool fast);

bool FinalLanesAvx2Usable();
void FinalLanesAvx2(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                    const uint8_t* n2, std::size_t count, bool fast);
void FinalLanesAvx2Streamed(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                            const uint8_t* n2, std::size_t count, bool fast);

// The widest form this processor runs; `streamed` asks for stores past the caches where a form
// has them.
FinalLanes BestFinalLanes(bool streamed);

} // namespace scopecore
