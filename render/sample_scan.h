// Bounded reads from a row of sample bytes and the fast reductions over runs of them that the
// decimating zoom steps spend their time in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "render/api/drawing.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace outr5 {

// A row of `length` sample bytes. Reads never leave [0, length): an index before the row's
// start reads the first sample, and callers stop before `length`.
class SampleRow {
  public:
    SampleRow(const uint8_t* row, int64_t length)
        : row_(row), length_(row == nullptr ? 0 : std::max<int64_t>(length, 0)) {}

    int64_t length() const { return length_; }
    // Whether sample i can be read (every index before the end can; see above).
    bool Has(int64_t i) const { return i < length_; }
    uint8_t At(int64_t i) const { return row_[std::max<int64_t>(i, 0)]; }
    const uint8_t* data() const { return row_; }

  private:
    const uint8_t* row_;
    int64_t length_;
};

struct ByteRange {
    uint8_t min;
    uint8_t max;
};

namespace scan_detail {

// Sixteen bytes at a time through the compiler's vector types (SSE2 on x86-64, NEON on ARM).
using Bytes16 = uint8_t __attribute__((vector_size(16)));
constexpr int64_t kLanes = 16;

inline Bytes16 Load(const uint8_t* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Lane 0 of the result is the fold of all sixteen lanes of v: the upper half folded onto the
// lower one, four times, by whole-register byte shifts (SSE2); elsewhere lane by lane.
template <typename Lane> Bytes16 FoldLanes(Bytes16 v, Lane lane) {
#if defined(__SSE2__)
    const auto shifted = [](Bytes16 x, auto bytes) {
        return reinterpret_cast<Bytes16>(
            _mm_srli_si128(reinterpret_cast<__m128i>(x), decltype(bytes)::value));
    };
    v = lane(v, shifted(v, std::integral_constant<int, 8>{}));
    v = lane(v, shifted(v, std::integral_constant<int, 4>{}));
    v = lane(v, shifted(v, std::integral_constant<int, 2>{}));
    return lane(v, shifted(v, std::integral_constant<int, 1>{}));
#else
    for (int k = 1; k < kLanes; ++k) {
        Bytes16 w = v;
        w[0] = v[k];
        v = lane(v, w);
    }
    return v;
#endif
}

// Folds `count` bytes from `p` (count >= 1) two ways at once, lane-wise with laneA and laneB
// and byte-wise with byteA and byteB, starting from the first byte; one pass over the memory.
template <typename LaneA, typename LaneB, typename ByteA, typename ByteB>
std::pair<uint8_t, uint8_t> Fold(const uint8_t* p, int64_t count, LaneA laneA, LaneB laneB,
                                 ByteA byteA, ByteB byteB) {
    uint8_t a = p[0];
    uint8_t b = p[0];
    int64_t i = 0;
    if (count >= kLanes) {
        Bytes16 accA = Load(p);
        Bytes16 accB = accA;
        i = kLanes;
        // Four vectors a turn, folded pairwise, keep the loop's own work small beside the loads.
        for (; i + 4 * kLanes <= count; i += 4 * kLanes) {
            const Bytes16 v0 = Load(p + i);
            const Bytes16 v1 = Load(p + i + kLanes);
            const Bytes16 v2 = Load(p + i + 2 * kLanes);
            const Bytes16 v3 = Load(p + i + 3 * kLanes);
            accA = laneA(accA, laneA(laneA(v0, v1), laneA(v2, v3)));
            accB = laneB(accB, laneB(laneB(v0, v1), laneB(v2, v3)));
        }
        for (; i + kLanes <= count; i += kLanes) {
            const Bytes16 v = Load(p + i);
            accA = laneA(accA, v);
            accB = laneB(accB, v);
        }
        // The last partial vector is taken as the final 16 bytes, overlapping bytes already
        // folded: every fold here (min, max, and, or) may take a byte twice.
        if (i < count) {
            const Bytes16 v = Load(p + count - kLanes);
            accA = laneA(accA, v);
            accB = laneB(accB, v);
            i = count;
        }
        // Halves folded onto each other, four times, leave the fold of all lanes in lane 0.
        accA = FoldLanes(accA, laneA);
        accB = FoldLanes(accB, laneB);
        a = byteA(a, accA[0]);
        b = byteB(b, accB[0]);
    }
    for (; i < count; ++i) {
        a = byteA(a, p[i]);
        b = byteB(b, p[i]);
    }
    return {a, b};
}

// Lane k of PrefixLanes(n) is all ones for k < n, zero from n on (0 <= n <= 16).
inline constexpr uint8_t kPrefixOnes[2 * kLanes] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline Bytes16 PrefixLanes(int64_t n) {
    return Load(kPrefixOnes + kLanes - n);
}

// Runs this short or shorter are read byte by byte rather than as one masked vector.
inline constexpr int64_t kBytewiseRun = 3;

inline Bytes16 Broadcast(uint8_t byte) {
    Bytes16 v;
    std::memset(&v, byte, sizeof v);
    return v;
}

inline bool AnyLaneSet(Bytes16 v) {
    uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The folds of the scans, lane by lane and byte by byte.
inline constexpr auto kLower = [](Bytes16 acc, Bytes16 v) { return v < acc ? v : acc; };
inline constexpr auto kHigher = [](Bytes16 acc, Bytes16 v) { return v > acc ? v : acc; };
inline constexpr auto kLowerByte = [](uint8_t acc, uint8_t v) { return std::min(acc, v); };
inline constexpr auto kHigherByte = [](uint8_t acc, uint8_t v) { return std::max(acc, v); };
inline constexpr auto kBoth = [](Bytes16 acc, Bytes16 v) { return acc & v; };
inline constexpr auto kEither = [](Bytes16 acc, Bytes16 v) { return acc | v; };
inline constexpr auto kBothByte = [](uint8_t acc, uint8_t v) {
    return static_cast<uint8_t>(acc & v);
};
inline constexpr auto kEitherByte = [](uint8_t acc, uint8_t v) {
    return static_cast<uint8_t>(acc | v);
};

// Runs `fold` over the samples first .. first + count - 1; the part before the row's start reads
// the first sample, which a fold of identical bytes takes once.
template <typename Result, typename FoldRun>
Result ScanSamples(const SampleRow& row, int64_t first, int64_t count, FoldRun fold) {
    if (first < 0) {
        const int64_t inside = first + count;
        return inside <= 1 ? fold(row.data(), 1) : fold(row.data(), inside);
    }
    return fold(row.data() + first, count);
}

} // namespace scan_detail

// ScanRange: the smallest and largest of the samples first .. first + count - 1 of `row`
// (count >= 1, the last index below the row's length). Inline, like DiffersInBits below: the
// decimating steps call them once per column, and at the smaller factors a call would cost as
// much as the scan.
inline ByteRange ScanRange(const SampleRow& row, int64_t first, int64_t count) {
    using namespace scan_detail;
    if (first >= 0 && count <= 2 * kLanes && first + kLanes <= row.length()) {
        // Up to two vectors of samples, with a whole vector readable: the columns of the middle
        // zoom steps. Two or three are quicker byte by byte; fewer than a vector are one load,
        // the lanes past the run set to the first sample, which changes neither extreme; more
        // are the first and the last vector, overlapping.
        const uint8_t* p = row.data() + first;
        if (count <= kBytewiseRun) {
            const auto [mn, mx] = Fold(p, count, kLower, kHigher, kLowerByte, kHigherByte);
            return {mn, mx};
        }
        Bytes16 lows;
        Bytes16 highs;
        if (count < kLanes) {
            const Bytes16 keep = PrefixLanes(count);
            lows = (Load(p) & keep) | (Broadcast(p[0]) & ~keep);
            highs = lows;
        } else {
            const Bytes16 head = Load(p);
            const Bytes16 tail = Load(p + count - kLanes);
            lows = kLower(head, tail);
            highs = kHigher(head, tail);
        }
        return {FoldLanes(lows, kLower)[0], FoldLanes(highs, kHigher)[0]};
    }
    return ScanSamples<ByteRange>(row, first, count, [](const uint8_t* p, int64_t n) {
        const auto [mn, mx] = Fold(p, n, kLower, kHigher, kLowerByte, kHigherByte);
        return ByteRange{mn, mx};
    });
}

// Columns shorter than this are scanned many at once (ScanShortColumns).
inline constexpr int kShortColumn = 16;

// ScanRange of `columns` columns of f < kShortColumn samples each, f apart from p: minima into
// mins, maxima into maxs. The caller has checked that f + 15 bytes from each column's start are
// readable. The folds of every position of a stretch are taken sixteen positions a turn (f loads
// shifted by one byte each) and the columns' starts then picked: at these lengths cheaper than a
// masked vector and its lane folds per column.
inline void ScanShortColumns(const uint8_t* p, int f, int64_t columns, uint8_t* mins,
                             uint8_t* maxs) {
    using namespace scan_detail;
    // A stretch of this many columns a turn keeps the positions' folds on the stack.
    constexpr int64_t kStretch = 64;
    alignas(16) uint8_t lows[kStretch * kShortColumn];
    alignas(16) uint8_t highs[kStretch * kShortColumn];
    for (int64_t c0 = 0; c0 < columns; c0 += kStretch) {
        const int64_t n = std::min(kStretch, columns - c0);
        const uint8_t* q = p + c0 * f;
        // Positions 0 .. (n - 1) f are the columns' starts; the turns cover them.
        for (int64_t i = 0; i <= (n - 1) * f; i += kLanes) {
            Bytes16 lo = Load(q + i);
            Bytes16 hi = lo;
            for (int k = 1; k < f; ++k) {
                const Bytes16 v = Load(q + i + k);
                lo = kLower(lo, v);
                hi = kHigher(hi, v);
            }
            std::memcpy(lows + i, &lo, sizeof lo);
            std::memcpy(highs + i, &hi, sizeof hi);
        }
        for (int64_t c = 0; c < n; ++c) {
            mins[c0 + c] = lows[c * f];
            maxs[c0 + c] = highs[c * f];
        }
    }
}

// Whether any of p[0] .. p[n - 1] (n >= 16) differs from p[0] in a bit of `mask`. A column that
// holds a change most often shows it at its last sample already, or in its first vectors: the
// scan stops at the first difference, so that only quiet columns are read whole.
inline bool BitsDifferLong(const uint8_t* p, int64_t n, uint8_t mask) {
    using namespace scan_detail;
    const uint8_t head = p[0];
    if (((p[n - 1] ^ head) & mask) != 0) {
        return true;
    }
    const Bytes16 headLanes = Broadcast(head);
    const Bytes16 maskLanes = Broadcast(mask);
    int64_t i = 0;
    for (; i + 4 * kLanes <= n; i += 4 * kLanes) {
        const Bytes16 acc = (Load(p + i) ^ headLanes) | (Load(p + i + kLanes) ^ headLanes) |
                            (Load(p + i + 2 * kLanes) ^ headLanes) |
                            (Load(p + i + 3 * kLanes) ^ headLanes);
        if (AnyLaneSet(acc & maskLanes)) {
            return true;
        }
    }
    Bytes16 acc = {};
    for (; i + kLanes <= n; i += kLanes) {
        acc |= Load(p + i) ^ headLanes;
    }
    if (i < n) {
        acc |= Load(p + n - kLanes) ^ headLanes; // overlapping: a byte may count twice
    }
    return AnyLaneSet(acc & maskLanes);
}

// Whether any of the samples first .. first + count - 1 differs from the first of them in a bit
// of `mask` (count >= 1, as for ScanRange).
inline bool DiffersInBits(const SampleRow& row, int64_t first, int64_t count, uint8_t mask) {
    using namespace scan_detail;
    if (first >= 0 && count < kLanes && first + kLanes <= row.length()) {
        // Fewer samples than a vector, with a whole vector readable: one load, the lanes past
        // the run masked off. The short runs of the middle zoom steps are nearly all like this.
        const uint8_t* p = row.data() + first;
        return AnyLaneSet((Load(p) ^ Broadcast(p[0])) & Broadcast(mask) & PrefixLanes(count));
    }
    return ScanSamples<bool>(row, first, count, [mask](const uint8_t* p, int64_t n) {
        const uint8_t head = p[0];
        if (n < kLanes) {
            uint8_t diff = 0;
            for (int64_t i = 0; i < n; ++i) {
                diff |= static_cast<uint8_t>(p[i] ^ head);
            }
            return (diff & mask) != 0;
        }
        return BitsDifferLong(p, n, mask);
    });
}

// The whole summary blocks inside samples first .. first + count - 1, when there are enough of
// them for the summary to pay (columns of kSummaryMinFactor samples have at least 30).
struct SummaryBlocks {
    int64_t first = 0;
    int64_t end = 0;
    bool Used() const { return end > first; }
};

// The summary a drawing at zoom factor `factor` over a row of `length` samples reads: none below
// kSummaryMinFactor, nor one whose blocks would lie outside the row.
inline const RowSummary* UsableSummary(const RowSummary* summary, int64_t length, int factor) {
    if (summary == nullptr || factor < kSummaryMinFactor || summary->min == nullptr ||
        summary->max == nullptr || summary->bitsAnd == nullptr || summary->bitsOr == nullptr ||
        summary->firstBlock < 0 || summary->endBlock > length / kSummaryBlock) {
        return nullptr;
    }
    return summary;
}

inline SummaryBlocks WholeBlocks(const RowSummary* summary, int64_t first, int64_t count) {
    constexpr int64_t kLeastBlocks = 4;
    if (summary == nullptr || first < 0) {
        return {};
    }
    const int64_t b0 = std::max((first + kSummaryBlock - 1) / kSummaryBlock, summary->firstBlock);
    const int64_t b1 = std::min((first + count) / kSummaryBlock, summary->endBlock);
    return b1 - b0 >= kLeastBlocks ? SummaryBlocks{b0, b1} : SummaryBlocks{};
}

// Calls visit(from, length) for the samples first .. first + count - 1 outside `blocks`: the
// column's part before its first whole block and the part after its last.
template <typename Visit>
void VisitEdges(const SummaryBlocks& blocks, int64_t first, int64_t count, Visit visit) {
    const int64_t head = blocks.first * kSummaryBlock - first;
    const int64_t tailFrom = blocks.end * kSummaryBlock;
    const int64_t tail = first + count - tailFrom;
    if (head > 0) {
        visit(first, head);
    }
    if (tail > 0) {
        visit(tailFrom, tail);
    }
}

// ScanRange with the column's whole blocks taken from `summary` (none: as ScanRange).
inline ByteRange ScanRange(const SampleRow& row, const RowSummary* summary, int64_t first,
                           int64_t count) {
    const SummaryBlocks blocks = WholeBlocks(summary, first, count);
    if (!blocks.Used()) {
        return ScanRange(row, first, count);
    }
    using namespace scan_detail;
    const int64_t n = blocks.end - blocks.first;
    uint8_t mn = Fold(summary->min + blocks.first, n, kLower, kLower, kLowerByte, kLowerByte).first;
    uint8_t mx =
        Fold(summary->max + blocks.first, n, kHigher, kHigher, kHigherByte, kHigherByte).first;
    VisitEdges(blocks, first, count, [&](int64_t from, int64_t length) {
        const ByteRange r = ScanRange(row, from, length);
        mn = std::min(mn, r.min);
        mx = std::max(mx, r.max);
    });
    return {mn, mx};
}

// DiffersInBits with the column's whole blocks taken from `summary` (none: as DiffersInBits):
// the samples agree in a bit where their AND and OR do.
inline bool DiffersInBits(const SampleRow& row, const RowSummary* summary, int64_t first,
                          int64_t count, uint8_t mask) {
    const SummaryBlocks blocks = WholeBlocks(summary, first, count);
    if (!blocks.Used()) {
        return DiffersInBits(row, first, count, mask);
    }
    // A busy column shows its change at its last sample or in its first samples already: the
    // summary serves the quiet columns, which a scan would read whole.
    const uint8_t* p = row.data() + first;
    if (((p[count - 1] ^ p[0]) & mask) != 0 || DiffersInBits(row, first, kSummaryBlock * 2, mask)) {
        return true;
    }
    using namespace scan_detail;
    const int64_t n = blocks.end - blocks.first;
    uint8_t all = Fold(summary->bitsAnd + blocks.first, n, kBoth, kBoth, kBothByte, kBothByte).first;
    uint8_t any =
        Fold(summary->bitsOr + blocks.first, n, kEither, kEither, kEitherByte, kEitherByte).first;
    VisitEdges(blocks, first, count, [&](int64_t from, int64_t length) {
        const auto [a, o] = Fold(row.data() + from, length, kBoth, kEither, kBothByte, kEitherByte);
        all = static_cast<uint8_t>(all & a);
        any = static_cast<uint8_t>(any | o);
    });
    return ((all ^ any) & mask) != 0;
}

} // namespace outr5
