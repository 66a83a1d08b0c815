#include "dsodriver/spread_lanes.h"

#include "dsodriver/correction_lookup.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dsow3 {

bool SpreadLanesUsable() {
    return LookupVbmiUsable();
}

#if defined(__x86_64__)

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void SpreadLanesVbmi(uint8_t* row, std::size_t lo,
                                                                    std::size_t hi,
                                                                    std::size_t factor,
                                                                    std::size_t shift) {
    constexpr std::size_t kLanes = 64;
    // Lane k of a vector at place p takes sample (p + shift + k) / factor: the vector's samples
    // from (p + shift) / factor, lane k the one (k + r) / factor on, r the same for every
    // vector since the places step by a multiple of the factor.
    const std::size_t r = (lo + shift) % factor;
    alignas(64) uint8_t place[kLanes];
    for (std::size_t k = 0; k < kLanes; ++k)
        place[k] = static_cast<uint8_t>((k + r) / factor);
    const __m512i lanes = _mm512_load_si512(place);
    // Each vector's samples start kLanes / factor below the last's.
    const uint8_t* samples = row + (hi - kLanes + shift) / factor;
    const std::size_t samplesStep = kLanes / factor;
    for (std::size_t p = hi; p > lo; samples -= samplesStep) {
        p -= kLanes;
        const __m512i v = _mm512_loadu_si512(samples);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(row + p),
                            _mm512_permutex2var_epi8(v, lanes, v));
    }
    // Code that runs next may be SSE: the upper register halves are cleared for it.
    _mm256_zeroupper();
}

#else

void SpreadLanesVbmi(uint8_t*, std::size_t, std::size_t, std::size_t, std::size_t) {}

#endif

} // namespace dsow3
