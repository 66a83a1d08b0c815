#include "dsodriver/correction_lookup.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dsow3 {

// The tables are copied aside first so that the stores cannot alias them and the loop runs on
// registers.
void InterleaveLookupPortable(uint8_t* __restrict out, std::size_t n, const uint8_t* __restrict a,
                              const uint8_t* tableA, const uint8_t* __restrict b,
                              const uint8_t* tableB) {
    uint8_t localA[256];
    uint8_t localB[256];
    std::memcpy(localA, tableA, sizeof localA);
    std::memcpy(localB, tableB, sizeof localB);
    const std::size_t pairs = n / 2;
    for (std::size_t j = 0; j < pairs; ++j) {
        out[2 * j] = localA[a[j]];
        out[2 * j + 1] = localB[b[j]];
    }
    if (n % 2 != 0)
        out[n - 1] = localA[a[pairs]];
}

#if defined(__x86_64__)

bool LookupVbmiUsable() {
    static const bool usable = __builtin_cpu_supports("avx512f") &&
                               __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vbmi");
    return usable;
}

namespace {

// The four 64-entry quarters of a table.
struct Table512 {
    __m512i q0, q1, q2, q3;
};

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline Table512 LoadTable(const uint8_t* table) {
    return {_mm512_loadu_si512(table), _mm512_loadu_si512(table + 64),
            _mm512_loadu_si512(table + 128), _mm512_loadu_si512(table + 192)};
}

// The table's two 128-entry halves are looked up with one two-register byte permute each and
// chosen by the index's top bit.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline __m512i Lookup(const Table512& t,
                                                                     __m512i index) {
    const __m512i low = _mm512_permutex2var_epi8(t.q0, index, t.q1);
    const __m512i high = _mm512_permutex2var_epi8(t.q2, index, t.q3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

} // namespace

// 64 bytes of each stream a step: two lookups, then two permutes lay them out alternately over
// 128 output bytes.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void
InterleaveLookupVbmi(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                     const uint8_t* b, const uint8_t* tableB) {
    constexpr std::size_t kStep = 64;
    alignas(64) uint8_t place[2 * kStep];
    for (std::size_t k = 0; k < 2 * kStep; ++k) {
        // Even output bytes take stream a (indexes below 64), odd ones stream b (from 64).
        place[k] = static_cast<uint8_t>(k % 2 == 0 ? k / 2 : kStep + k / 2);
    }
    const __m512i placeLow = _mm512_load_si512(place);
    const __m512i placeHigh = _mm512_load_si512(place + kStep);
    const Table512 ta = LoadTable(tableA);
    const Table512 tb = LoadTable(tableB);
    std::size_t j = 0;
    for (; 2 * (j + kStep) <= n; j += kStep) {
        const __m512i va = Lookup(ta, _mm512_loadu_si512(a + j));
        const __m512i vb = Lookup(tb, _mm512_loadu_si512(b + j));
        _mm512_storeu_si512(out + 2 * j, _mm512_permutex2var_epi8(va, placeLow, vb));
        _mm512_storeu_si512(out + 2 * j + kStep, _mm512_permutex2var_epi8(va, placeHigh, vb));
    }
    // The tail call below skips the compiler's own clearing of the upper register halves, which
    // left dirty makes the SSE code that runs next several times slower.
    _mm256_zeroupper();
    InterleaveLookupPortable(out + 2 * j, n - 2 * j, a + j, tableA, b + j, tableB);
}

#else

bool LookupVbmiUsable() {
    return false;
}

void InterleaveLookupVbmi(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                          const uint8_t* b, const uint8_t* tableB) {
    InterleaveLookupPortable(out, n, a, tableA, b, tableB);
}

#endif

void InterleaveLookup(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                      const uint8_t* b, const uint8_t* tableB) {
    if (LookupVbmiUsable())
        InterleaveLookupVbmi(out, n, a, tableA, b, tableB);
    else
        InterleaveLookupPortable(out, n, a, tableA, b, tableB);
}

} // namespace dsow3
