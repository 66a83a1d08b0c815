#include "dsodriver/crossing_search.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dsow3 {

namespace {
inline constexpr std::size_t kCrossingGap = 30; // samples skipped after each crossing
inline constexpr uint8_t kLowBits = 0x03;

// How a sample compares with the level in one of the scan's skip loops.
enum class Relation { Above, AtMost, AtLeast };

// The scan over one row: its bytes, the level, whether the low bits are cleared, and the skip
// loop "advance t while the sample holds `relation` to the level". Whole vectors in which every
// sample keeps the loop going are passed over at once; the first sample that stops the loop is
// then found by its bit, so the result is the index the one-sample loop reaches.
class RowScan {
  public:
    RowScan(const uint8_t* row, uint8_t level, bool maskLowBits)
        : row_(row), level_(level), mask_(static_cast<uint8_t>(maskLowBits ? ~kLowBits : 0xFF)) {}

    // The first index in [t, end) whose sample does not hold `relation` to the level, or end;
    // t itself when it is at or past end, so that no vector is read past end.
    std::size_t SkipWhile(std::size_t t, std::size_t end, Relation relation) const {
        if (t >= end)
            return t;
#if defined(__SSE2__)
        t = SkipVectors(t, end, relation);
#endif
        while (t < end && Holds(Value(t), relation))
            ++t;
        return t;
    }

  private:
    int Value(std::size_t t) const {
        return row_[t] & mask_;
    }

    bool Holds(int value, Relation relation) const {
        switch (relation) {
        case Relation::Above:
            return value > level_;
        case Relation::AtMost:
            return value <= level_;
        case Relation::AtLeast:
            return value >= level_;
        }
        return false;
    }

#if defined(__SSE2__)
    static constexpr std::size_t kLanes = 16;
    static constexpr std::size_t kBlock = 4 * kLanes;

    // One bit per sample of the 16 at p, set where the sample stops the loop.
    unsigned StopBits(const uint8_t* p, Relation relation) const {
        const __m128i level = _mm_set1_epi8(static_cast<char>(level_));
        const __m128i x = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                        _mm_set1_epi8(static_cast<char>(mask_)));
        // Unsigned compare: x <= level exactly when max(x, level) is the level, x >= level
        // exactly when min(x, level) is; above is the complement of at most.
        const __m128i bound =
            relation == Relation::AtLeast ? _mm_min_epu8(x, level) : _mm_max_epu8(x, level);
        const auto bounded = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bound, level)));
        return relation == Relation::Above ? bounded : ~bounded & 0xFFFFu;
    }

    // Advances t over whole vectors; stops on the first stopping sample, or fewer than one
    // vector before end (every load lies inside [t, end)).
    std::size_t SkipVectors(std::size_t t, std::size_t end, Relation relation) const {
        while (end - t >= kBlock) {
            const uint8_t* p = row_ + t;
            if ((StopBits(p, relation) | StopBits(p + kLanes, relation) |
                 StopBits(p + 2 * kLanes, relation) | StopBits(p + 3 * kLanes, relation)) != 0)
                break;
            t += kBlock;
        }
        while (end - t >= kLanes) {
            const unsigned stops = StopBits(row_ + t, relation);
            if (stops != 0)
                return t + static_cast<std::size_t>(__builtin_ctz(stops));
            t += kLanes;
        }
        return t;
    }
#endif

    const uint8_t* row_;
    int level_;
    uint8_t mask_;
};
} // namespace

Crossings FindCrossings(const uint8_t* row, std::size_t size, std::size_t base,
                        const CrossingSearch& search) {
    Crossings found;
    if (row == nullptr)
        return found;
    const std::size_t end = std::min(search.end, size);
    const int level = search.level;
    const RowScan scan(row, search.level, search.maskLowBits);
    std::size_t t = search.start;
    while (found.size() < search.wanted && !found.full() && t < end) {
        if (search.rising) {
            t = scan.SkipWhile(t, end, Relation::Above);
            t = scan.SkipWhile(t, end, Relation::AtMost);
        } else {
            t = scan.SkipWhile(t, end, Relation::AtMost);
            t = scan.SkipWhile(t, end, Relation::AtLeast);
        }
        if (t < end && t >= 1 && t >= base + 1) {
            // The crossing lies between the last sample on the near side and the first beyond.
            const uint8_t phase =
                CrossingPhase(row[t - 1], row[t], level, search.rising, search.phaseRange);
            found.push_back({static_cast<int32_t>(t - base - 1), phase});
            t += kCrossingGap;
        }
        ++t;
    }
    return found;
}

} // namespace dsow3
