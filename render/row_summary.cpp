// The per-block summary of a row that the wide zoom steps read in place of the samples.
#include <algorithm>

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

#if defined(__SSE2__)
static_assert(kSummaryBlock == 32, "two vectors a block");
constexpr int64_t kGroupBlocks = 16; // blocks summarized together, one vector of results each

inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Lane b of the result is the fold by `fold` of the 32 bytes of block b of the sixteen at `p`.
// Each round interleaves two vectors of partial folds and folds the halves onto each other, so
// that sixteen horizontal folds cost what about three would one by one.
template <typename Fold> __m128i FoldBlocks(const uint8_t* p, Fold fold) {
    __m128i pairs[8];
    for (int i = 0; i < 8; ++i) {
        const uint8_t* q = p + 2 * i * kSummaryBlock;
        const __m128i even = fold(Load(q), Load(q + 16));
        const __m128i odd = fold(Load(q + 32), Load(q + 48));
        pairs[i] = fold(_mm_unpacklo_epi8(even, odd), _mm_unpackhi_epi8(even, odd));
    }
    __m128i fours[4];
    for (int i = 0; i < 4; ++i) {
        fours[i] = fold(_mm_unpacklo_epi16(pairs[2 * i], pairs[2 * i + 1]),
                        _mm_unpackhi_epi16(pairs[2 * i], pairs[2 * i + 1]));
    }
    __m128i eights[2];
    for (int i = 0; i < 2; ++i) {
        eights[i] = fold(_mm_unpacklo_epi32(fours[2 * i], fours[2 * i + 1]),
                         _mm_unpackhi_epi32(fours[2 * i], fours[2 * i + 1]));
    }
    return fold(_mm_unpacklo_epi64(eights[0], eights[1]), _mm_unpackhi_epi64(eights[0], eights[1]));
}

inline void Store(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Summarizes blocks [b, end) sixteen at a time; returns the first block left.
int64_t SummarizeGroups(const uint8_t* row, int64_t b, int64_t end, uint8_t* min, uint8_t* max,
                        uint8_t* bitsAnd, uint8_t* bitsOr) {
    for (; b + kGroupBlocks <= end; b += kGroupBlocks) {
        const uint8_t* p = row + b * kSummaryBlock;
        Store(min + b, FoldBlocks(p, [](__m128i x, __m128i y) { return _mm_min_epu8(x, y); }));
        Store(max + b, FoldBlocks(p, [](__m128i x, __m128i y) { return _mm_max_epu8(x, y); }));
        Store(bitsAnd + b, FoldBlocks(p, [](__m128i x, __m128i y) { return _mm_and_si128(x, y); }));
        Store(bitsOr + b, FoldBlocks(p, [](__m128i x, __m128i y) { return _mm_or_si128(x, y); }));
    }
    return b;
}
#else
int64_t SummarizeGroups(const uint8_t*, int64_t b, int64_t, uint8_t*, uint8_t*, uint8_t*,
                        uint8_t*) {
    return b;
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
    const int64_t first = std::max<int64_t>(firstBlock, 0);
    for (int64_t b = SummarizeGroups(row, first, end, min, max, bitsAnd, bitsOr); b < end; ++b) {
        const BlockSummary s = Summarize(row + b * kSummaryBlock);
        min[b] = s.min;
        max[b] = s.max;
        bitsAnd[b] = s.bitsAnd;
        bitsOr[b] = s.bitsOr;
    }
}

} // namespace outr5
