// The per-byte correction of the read-back: the raw bytes of a channel's two half-blocks, each
// looked up through its own table and interleaved. Kept apart so that each instruction-set form
// can be checked against the portable one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dsow3 {

// out[2 j] := tableA[a[j]] and out[2 j + 1] := tableB[b[j]] for the first n output bytes (an
// odd n ends with a byte of `a`). Each table holds 256 entries.
void InterleaveLookup(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                      const uint8_t* b, const uint8_t* tableB);

// The forms InterleaveLookup chooses between, the widest usable first: the byte-permute form for
// processors with AVX-512 VBMI (usable when LookupVbmiUsable() says so), the byte-shuffle form
// for AVX2 (LookupAvx2Usable()) and the portable loop.
void InterleaveLookupPortable(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                              const uint8_t* b, const uint8_t* tableB);
bool LookupVbmiUsable();
void InterleaveLookupVbmi(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                          const uint8_t* b, const uint8_t* tableB);
bool LookupAvx2Usable();
void InterleaveLookupAvx2(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                          const uint8_t* b, const uint8_t* tableB);

// The composed bytes c (c[2 j] = tableA[a[j]], c[2 j + 1] = tableB[b[j]], c[-1] = `before`)
// smoothed by the final pass on their way out: out[k] from c[k - 1], c[k], c[k + 1] and c[k + 2]
// for k < n, with the pass's fast variant when `fast`. Reads c up to c[n + 1]: a up to
// a[(n + 1) / 2], b up to b[n / 2]. Returns c[n - 1] (`before` when n is 0), the byte the next
// stretch starts from. The byte-permute and byte-shuffle forms stream whole 64-byte lines of
// `out` past the caches when `out` starts on one: the caller fences before the row is read
// elsewhere.
using LookupSmoothForm = uint8_t (*)(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                                     const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB,
                                     bool fast);
uint8_t LookupSmooth(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                     const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB, bool fast);
uint8_t LookupSmoothPortable(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                             const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB,
                             bool fast);
uint8_t LookupSmoothVbmi(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                         const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB, bool fast);
uint8_t LookupSmoothAvx2(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                         const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB, bool fast);

// The same smoothing over c[2 j] = a[j], c[2 j + 1] = b[j] as they are, for c[k] with k < n;
// c[n] and c[n + 1] are `after`. Reads a up to a[(n - 1) / 2] and b up to b[n / 2 - 1].
using InterleaveSmoothForm = uint8_t (*)(uint8_t* out, std::size_t n, uint8_t before,
                                         const uint8_t* a, const uint8_t* b,
                                         std::array<uint8_t, 2> after, bool fast);
uint8_t InterleaveSmooth(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                         const uint8_t* b, std::array<uint8_t, 2> after, bool fast);
uint8_t InterleaveSmoothPortable(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                                 const uint8_t* b, std::array<uint8_t, 2> after, bool fast);
uint8_t InterleaveSmoothVbmi(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                             const uint8_t* b, std::array<uint8_t, 2> after, bool fast);
uint8_t InterleaveSmoothAvx2(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                             const uint8_t* b, std::array<uint8_t, 2> after, bool fast);

} // namespace dsow3
