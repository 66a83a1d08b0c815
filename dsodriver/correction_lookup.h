// The per-byte correction of the read-back: the raw bytes of a channel's two half-blocks, each
// looked up through its own table and interleaved. Kept apart so that each instruction-set form
// can be checked against the portable one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dsow3 {

// out[2 j] := tableA[a[j]] and out[2 j + 1] := tableB[b[j]] for the first n output bytes (an
// odd n ends with a byte of `a`). Each table holds 256 entries.
void InterleaveLookup(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                      const uint8_t* b, const uint8_t* tableB);

// The forms InterleaveLookup chooses between: the portable loop, and the byte-permute form for
// processors with AVX-512 VBMI (usable when LookupVbmiUsable() says so).
void InterleaveLookupPortable(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                              const uint8_t* b, const uint8_t* tableB);
bool LookupVbmiUsable();
void InterleaveLookupVbmi(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                          const uint8_t* b, const uint8_t* tableB);

} // namespace dsow3
