// The final 4-point smoothing pass on 64 byte lanes at once, for the kernels that compute the
// pass's inputs in registers (the row composition) as well as for the pass's own loop.
#pragma once

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace scopecore {

inline constexpr int kSlowFinalBand = 4;  // |difference| below which slow rates smooth
inline constexpr int kFastFinalBand = 13; // the same at the fast rates

#if defined(__x86_64__)

// The rounding average less the low bit of a ^ b: floor((a + b) / 2).
[[gnu::target("avx512f,avx512bw")]] inline __m512i Truncating512(__m512i a, __m512i b,
                                                                 __m512i one) {
    return _mm512_sub_epi8(_mm512_avg_epu8(a, b), _mm512_and_si512(_mm512_xor_si512(a, b), one));
}

// 64 outputs of the pass from the byte before (p), the byte replaced (x) and the two after.
[[gnu::target("avx512f,avx512bw")]] inline __m512i Final512(__m512i p, __m512i x, __m512i n1,
                                                            __m512i n2, bool fast) {
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i outer = Truncating512(p, n1, one);
    const __m512i inner = Truncating512(x, n2, one);
    // Truncated unless both pair averages dropped a half.
    const __m512i bothOdd = _mm512_and_si512(_mm512_xor_si512(p, n1), _mm512_xor_si512(x, n2));
    // One where bothOdd is clear and outer ^ inner has its low bit: ~a & b & c as a truth table.
    constexpr int kNotAAndBAndC = 0x08;
    const __m512i drop =
        _mm512_ternarylogic_epi32(bothOdd, _mm512_xor_si512(outer, inner), one, kNotAAndBAndC);
    const __m512i mean = _mm512_sub_epi8(_mm512_avg_epu8(outer, inner), drop);
    const __m512i distance = _mm512_or_si512(_mm512_subs_epu8(x, mean), _mm512_subs_epu8(mean, x));
    __m512i smoothed = Truncating512(outer, x, one);
    if (fast)
        smoothed = Truncating512(smoothed, x, one);
    const __m512i limit =
        _mm512_set1_epi8(static_cast<char>(fast ? kFastFinalBand - 1 : kSlowFinalBand - 1));
    return _mm512_mask_blend_epi8(_mm512_cmple_epu8_mask(distance, limit), x, smoothed);
}

#endif

} // namespace scopecore
