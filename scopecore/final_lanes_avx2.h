// The final 4-point smoothing pass on 32 byte lanes at once: the AVX2 form of Final512, for the
// kernels that compute the pass's inputs in registers as well as for the pass's own loop.
#pragma once

#include "scopecore/final_lanes_avx512.h"

namespace scopecore {

#if defined(__x86_64__)

// The rounding average less the low bit of a ^ b: floor((a + b) / 2).
[[gnu::target("avx2")]] inline __m256i Truncating256(__m256i a, __m256i b, __m256i one) {
    return _mm256_sub_epi8(_mm256_avg_epu8(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), one));
}

// 32 outputs of the pass from the byte before (p), the byte replaced (x) and the two after.
[[gnu::target("avx2")]] inline __m256i Final256(__m256i p, __m256i x, __m256i n1, __m256i n2,
                                                bool fast) {
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i outer = Truncating256(p, n1, one);
    const __m256i inner = Truncating256(x, n2, one);
    // Truncated unless both pair averages dropped a half.
    const __m256i bothOdd = _mm256_and_si256(_mm256_xor_si256(p, n1), _mm256_xor_si256(x, n2));
    const __m256i drop =
        _mm256_andnot_si256(bothOdd, _mm256_and_si256(_mm256_xor_si256(outer, inner), one));
    const __m256i mean = _mm256_sub_epi8(_mm256_avg_epu8(outer, inner), drop);
    const __m256i distance = _mm256_or_si256(_mm256_subs_epu8(x, mean), _mm256_subs_epu8(mean, x));
    __m256i smoothed = Truncating256(outer, x, one);
    if (fast)
        smoothed = Truncating256(smoothed, x, one);
    const __m256i limit =
        _mm256_set1_epi8(static_cast<char>(fast ? kFastFinalBand - 1 : kSlowFinalBand - 1));
    // distance <= limit exactly where the unsigned minimum of the two is the distance.
    const __m256i within = _mm256_cmpeq_epi8(_mm256_min_epu8(distance, limit), distance);
    return _mm256_blendv_epi8(x, smoothed, within);
}

#endif

} // namespace scopecore
