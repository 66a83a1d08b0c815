#include "dsodriver/spread_lanes.h"

#include "dsodriver/correction_lookup.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dsow3 {

SpreadLanesForm WidestSpreadLanes() {
    if (LookupVbmiUsable())
        return SpreadLanesVbmi;
    return LookupAvx2Usable() ? SpreadLanesAvx2 : nullptr;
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

// The same in 32-byte vectors. The byte shuffle takes its bytes within each 16-byte half: the
// second half's samples start 16 / factor on from the first's, and lane k of either half takes
// the one (k + r) / factor on from its start.
[[gnu::target("avx2")]] void SpreadLanesAvx2(uint8_t* row, std::size_t lo, std::size_t hi,
                                             std::size_t factor, std::size_t shift) {
    constexpr std::size_t kLanes = 32;
    constexpr std::size_t kHalf = kLanes / 2;
    const std::size_t r = (lo + shift) % factor;
    alignas(16) uint8_t place[kHalf];
    for (std::size_t k = 0; k < kHalf; ++k)
        place[k] = static_cast<uint8_t>((k + r) / factor);
    const __m256i lanes =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(place)));
    const uint8_t* samples = row + (hi - kLanes + shift) / factor;
    const std::size_t samplesStep = kLanes / factor;
    const std::size_t secondHalf = kHalf / factor;
    for (std::size_t p = hi; p > lo; samples -= samplesStep) {
        p -= kLanes;
        const __m256i v = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + secondHalf)), 1);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(row + p), _mm256_shuffle_epi8(v, lanes));
    }
    // Code that runs next may be SSE: the upper register halves are cleared for it.
    _mm256_zeroupper();
}

#else

SpreadLanesForm WidestSpreadLanes() {
    return nullptr;
}

void SpreadLanesVbmi(uint8_t*, std::size_t, std::size_t, std::size_t, std::size_t) {}
void SpreadLanesAvx2(uint8_t*, std::size_t, std::size_t, std::size_t, std::size_t) {}

#endif

} // namespace dsow3
