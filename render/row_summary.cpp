// The per-block summary of a row that the wide zoom steps read in place of the samples.
#include <algorithm>
#include <cstring>

#include "render/api/drawing.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace outr5 {

namespace {

struct BlockSummary {
    uint8_t min;
    uint8_t max;
    uint8_t bitsAnd;
    uint8_t bitsOr;
};

#if defined(__SSE2__)
static_assert(kSummaryBlock == 32, "two vectors a block");

// Lane 0 of the result is the fold of lanes 0..7 of `v`, lane 8 that of lanes 8..15.
template <typename Fold> __m128i FoldEight(__m128i v, Fold fold) {
    v = fold(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = fold(v, _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)),
                                    _MM_SHUFFLE(2, 3, 0, 1)));
    return fold(v, _mm_srli_epi16(v, 8));
}

BlockSummary Summarize(const uint8_t* p) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i ones = _mm_set1_epi8(-1);
    __m128i mn = _mm_min_epu8(a, b);
    __m128i mx = _mm_max_epu8(a, b);
    __m128i all = _mm_and_si128(a, b);
    __m128i any = _mm_or_si128(a, b);
    mn = _mm_min_epu8(mn, _mm_srli_si128(mn, 8));
    mx = _mm_max_epu8(mx, _mm_srli_si128(mx, 8));
    all = _mm_and_si128(all, _mm_srli_si128(all, 8));
    any = _mm_or_si128(any, _mm_srli_si128(any, 8));
    // The maximum is the complement of the minimum of the complements, the AND that of the OR
    // of the complements: two reductions of two values each.
    const __m128i lows = FoldEight(_mm_unpacklo_epi64(mn, _mm_xor_si128(mx, ones)),
                                   [](__m128i x, __m128i y) { return _mm_min_epu8(x, y); });
    const __m128i ors = FoldEight(_mm_unpacklo_epi64(any, _mm_xor_si128(all, ones)),
                                  [](__m128i x, __m128i y) { return _mm_or_si128(x, y); });
    return {static_cast<uint8_t>(_mm_cvtsi128_si32(lows)),
            static_cast<uint8_t>(~_mm_extract_epi16(lows, 4)),
            static_cast<uint8_t>(~_mm_extract_epi16(ors, 4)),
            static_cast<uint8_t>(_mm_cvtsi128_si32(ors))};
}
#else
BlockSummary Summarize(const uint8_t* p) {
    BlockSummary s{p[0], p[0], p[0], p[0]};
    for (int i = 1; i < kSummaryBlock; ++i) {
        s.min = std::min(s.min, p[i]);
        s.max = std::max(s.max, p[i]);
        s.bitsAnd = static_cast<uint8_t>(s.bitsAnd & p[i]);
        s.bitsOr = static_cast<uint8_t>(s.bitsOr | p[i]);
    }
    return s;
}
#endif

} // namespace

void SummarizeRow(const uint8_t* row, int32_t rowLen, int64_t firstBlock, int64_t endBlock,
                  uint8_t* min, uint8_t* max, uint8_t* bitsAnd, uint8_t* bitsOr) noexcept {
    if (row == nullptr || min == nullptr || max == nullptr || bitsAnd == nullptr ||
        bitsOr == nullptr) {
        return;
    }
    const int64_t end = std::min<int64_t>(endBlock, std::max(rowLen, 0) / kSummaryBlock);
    for (int64_t b = std::max<int64_t>(firstBlock, 0); b < end; ++b) {
        const BlockSummary s = Summarize(row + b * kSummaryBlock);
        min[b] = s.min;
        max[b] = s.max;
        bitsAnd[b] = s.bitsAnd;
        bitsOr[b] = s.bitsOr;
    }
}

} // namespace outr5
