#include "scopecore/final_smoothing.h"

#include <algorithm>

#include "platform/hot_loop.h"
#include "scopecore/final_lanes_avx2.h"
#include "scopecore/final_lanes_avx512.h"
#include "scopecore/vector_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace scopecore {

namespace {

// 16-bit lanes: every sum here stays below 2048. This is the pass's defining formula.
DSO_HOT_LOOP void PortableLoop(uint8_t* __restrict out, const uint8_t* p, const uint8_t* x,
                               const uint8_t* n1, const uint8_t* n2, std::size_t count, bool fast) {
    // One loop per variant, each with its constants, so that both vectorize.
    if (fast) {
        for (std::size_t i = 0; i < count; ++i) {
            const int16_t pi = p[i], xi = x[i], a = n1[i], b = n2[i];
            const int16_t d = static_cast<int16_t>(xi - ((pi + xi + a + b) >> 2));
            const int16_t smoothed = static_cast<int16_t>((pi + a + 6 * xi) >> 3);
            out[i] =
                static_cast<uint8_t>((d < kFastFinalBand && d > -kFastFinalBand) ? smoothed : xi);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const int16_t pi = p[i], xi = x[i], a = n1[i], b = n2[i];
            const int16_t d = static_cast<int16_t>(xi - ((pi + xi + a + b) >> 2));
            const int16_t smoothed = static_cast<int16_t>((pi + 2 * xi + a) >> 2);
            out[i] =
                static_cast<uint8_t>((d < kSlowFinalBand && d > -kSlowFinalBand) ? smoothed : xi);
        }
    }
}

} // namespace

// The clones' resolver stays inside this library: callers take this plain function's address.
void FinalLanesPortable(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                        const uint8_t* n2, std::size_t count, bool fast) {
    PortableLoop(out, p, x, n1, n2, count, fast);
}

#if defined(__x86_64__)

// The byte form. With h = p + n1, floor(h / 2) is the truncating average of p and n1 (the
// rounding average less the low bit of p ^ n1), and:
//   (p + 2x + n1) >> 2 = floor avg(floor(h / 2), x)
//   (p + 6x + n1) >> 3 = floor avg(floor avg(floor(h / 2), x), x)
//   (p + x + n1 + n2) >> 2 = avg of the two truncating pair averages, rounded up exactly when
//                            both pairs lost a half, else truncated
// and |x - mean| < band is the saturating absolute difference at most band - 1.

bool FinalLanesAvx512Usable() {
    return VectorLevelUsable(VectorLevel::kAvx512);
}

bool FinalLanesAvx2Usable() {
    return VectorLevelUsable(VectorLevel::kAvx2);
}

namespace {

#define DSO_AVX512 [[gnu::target("avx512f,avx512bw")]]

// Outputs [i, i + lanes) under a mask of the first `lanes` lanes (fewer than 64).
DSO_AVX512 inline void Partial512(uint8_t* out, const uint8_t* p, const uint8_t* x,
                                  const uint8_t* n1, const uint8_t* n2, std::size_t i,
                                  std::size_t lanes, bool fast) {
    const __mmask64 m = (uint64_t{1} << lanes) - 1;
    const __m512i v =
        Final512(_mm512_maskz_loadu_epi8(m, p + i), _mm512_maskz_loadu_epi8(m, x + i),
                 _mm512_maskz_loadu_epi8(m, n1 + i), _mm512_maskz_loadu_epi8(m, n2 + i), fast);
    _mm512_mask_storeu_epi8(out + i, m, v);
}

// 64 outputs a step; the ends load and store under a mask, so nothing past the streams' ends is
// touched. Streamed, the whole steps start on a cache line of `out` and bypass the caches.
template <bool kStreamed>
DSO_AVX512 void Lanes512(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                         const uint8_t* n2, std::size_t count, bool fast) {
    constexpr std::size_t kStep = 64;
    std::size_t i = 0;
    if (kStreamed) {
        const std::size_t head =
            std::min(count, (kStep - reinterpret_cast<std::uintptr_t>(out) % kStep) % kStep);
        if (head > 0)
            Partial512(out, p, x, n1, n2, 0, head, fast);
        i = head;
    }
    for (; i + kStep <= count; i += kStep) {
        const __m512i v = Final512(_mm512_loadu_si512(p + i), _mm512_loadu_si512(x + i),
                                   _mm512_loadu_si512(n1 + i), _mm512_loadu_si512(n2 + i), fast);
        if (kStreamed)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i), v);
        else
            _mm512_storeu_si512(out + i, v);
    }
    if (i < count)
        Partial512(out, p, x, n1, n2, i, count - i, fast);
}

} // namespace

DSO_AVX512 void FinalLanesAvx512(uint8_t* out, const uint8_t* p, const uint8_t* x,
                                 const uint8_t* n1, const uint8_t* n2, std::size_t count,
                                 bool fast) {
    Lanes512<false>(out, p, x, n1, n2, count, fast);
}

DSO_AVX512 void FinalLanesAvx512Streamed(uint8_t* out, const uint8_t* p, const uint8_t* x,
                                         const uint8_t* n1, const uint8_t* n2, std::size_t count,
                                         bool fast) {
    Lanes512<true>(out, p, x, n1, n2, count, fast);
}

#undef DSO_AVX512

namespace {

#define DSO_AVX2 [[gnu::target("avx2")]]

// 32 outputs a step, the rest by the portable loop. Streamed, the steps start on a cache line
// of `out` and bypass the caches.
template <bool kStreamed>
DSO_AVX2 void Lanes256(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                       const uint8_t* n2, std::size_t count, bool fast) {
    constexpr std::size_t kStep = 32;
    constexpr std::size_t kLine = 64;
    std::size_t i = 0;
    if (kStreamed) {
        i = std::min(count, (kLine - reinterpret_cast<std::uintptr_t>(out) % kLine) % kLine);
        PortableLoop(out, p, x, n1, n2, i, fast);
    }
    for (; i + kStep <= count; i += kStep) {
        const __m256i v =
            Final256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)),
                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i)),
                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n1 + i)),
                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n2 + i)), fast);
        if (kStreamed)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), v);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
    }
    // The code that runs next may be SSE: the upper register halves are cleared for it.
    _mm256_zeroupper();
    PortableLoop(out + i, p + i, x + i, n1 + i, n2 + i, count - i, fast);
}

} // namespace

DSO_AVX2 void FinalLanesAvx2(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                             const uint8_t* n2, std::size_t count, bool fast) {
    Lanes256<false>(out, p, x, n1, n2, count, fast);
}

DSO_AVX2 void FinalLanesAvx2Streamed(uint8_t* out, const uint8_t* p, const uint8_t* x,
                                     const uint8_t* n1, const uint8_t* n2, std::size_t count,
                                     bool fast) {
    Lanes256<true>(out, p, x, n1, n2, count, fast);
}

#undef DSO_AVX2

FinalLanes BestFinalLanes(bool streamed) {
    if (FinalLanesAvx512Usable())
        return streamed ? FinalLanesAvx512Streamed : FinalLanesAvx512;
    if (FinalLanesAvx2Usable())
        return streamed ? FinalLanesAvx2Streamed : FinalLanesAvx2;
    return FinalLanesPortable;
}

#else

bool FinalLanesAvx512Usable() {
    return false;
}
bool FinalLanesAvx2Usable() {
    return false;
}
void FinalLanesAvx2(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                    const uint8_t* n2, std::size_t count, bool fast) {
    FinalLanesPortable(out, p, x, n1, n2, count, fast);
}
void FinalLanesAvx2Streamed(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                            const uint8_t* n2, std::size_t count, bool fast) {
    FinalLanesPortable(out, p, x, n1, n2, count, fast);
}
void FinalLanesAvx512(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                      const uint8_t* n2, std::size_t count, bool fast) {
    FinalLanesPortable(out, p, x, n1, n2, count, fast);
}
void FinalLanesAvx512Streamed(uint8_t* out, const uint8_t* p, const uint8_t* x, const uint8_t* n1,
                              const uint8_t* n2, std::size_t count, bool fast) {
    FinalLanesPortable(out, p, x, n1, n2, count, fast);
}
FinalLanes BestFinalLanes(bool) {
    return FinalLanesPortable;
}

#endif

} // namespace scopecore
