// Locating trigger crossings in a captured row: the positions where the trace passes the
// trigger level in the trigger's direction, each with its sub-sample phase. Pure: it works on
// the bytes it is given and holds no state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "scopecore/crossing_phase.h"

namespace dsow3 {

struct CrossingSearch {
    uint8_t level;
    bool rising;
    bool maskLowBits;   // compare samples with their low two bits cleared
    int phaseRange;     // P: the interpolation steps between two samples
    std::size_t wanted; // stop after this many crossings
    std::size_t start;  // first index examined
    std::size_t end;    // the search stops here
};

struct Crossing {
    int32_t position; // index of the sample before the crossing, from `start` of the pass
    uint8_t phase;
};

// The crossings one search found, held without allocation: at most kMaxCrossings, as many as
// the pass table takes.
inline constexpr std::size_t kMaxCrossings = 255;
class Crossings {
  public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Crossing& operator[](std::size_t k) const { return items_[k]; }
    const Crossing* begin() const { return items_.data(); }
    const Crossing* end() const { return items_.data() + count_; }
    bool full() const { return count_ == items_.size(); }
    void push_back(const Crossing& c) {
        if (!full())
            items_[count_++] = c;
    }

  private:
    std::array<Crossing, kMaxCrossings> items_{};
    std::size_t count_ = 0;
};

// Crossings of `row` (of `size` bytes; nothing beyond it is read), at most `wanted` and at most
// kMaxCrossings. Positions count from `base`.
Crossings FindCrossings(const uint8_t* row, std::size_t size, std::size_t base,
                        const CrossingSearch& search);

using scopecore::CrossingPhase;

} // namespace dsow3
