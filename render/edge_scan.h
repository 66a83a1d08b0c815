// Edge scanning with hysteresis, shared by the frequency counter and the jitter measurement.
#pragma once

#include <cstdint>
#include <optional>

namespace outr5 {

// Bytes lo .. lo + span (inclusive), tested with one wrapping subtraction and compare.
struct ByteRange {
    std::uint8_t lo;
    std::uint8_t span;
    bool Holds(std::uint8_t b) const { return static_cast<std::uint8_t>(b - lo) <= span; }
};

// The index of the first of p[i] .. p[n-1] inside range, or n (always n for no range). Whole blocks
// without a hit are passed over by a test the compiler turns into vector compares, as the waits
// between the edges of a long record cover most of its samples.
inline std::int32_t FindFirst(const std::uint8_t* p, std::int32_t i, std::int32_t n,
                              std::optional<ByteRange> side) {
    if (!side) {
        return n;
    }
    const ByteRange range = *side;
    constexpr std::int32_t kBlock = 64;
    while (i + kBlock <= n) {
        std::uint8_t any = 0;
        for (std::int32_t j = 0; j < kBlock; ++j) {
            any |= static_cast<std::uint8_t>(range.Holds(p[i + j]));
        }
        if (any != 0) {
            break;
        }
        i += kBlock;
    }
    while (i < n && !range.Holds(p[i])) {
        ++i;
    }
    return i;
}

// Scans p[0] .. p[n-1] for alternating crossings of the band level - 2 .. level + 2. When p[0]
// is at most the level rising edges are recorded, else falling ones. An edge is reported at its
// read count (index + 1) and only while that is below n; onEdge(k) is called for each.
template <typename OnEdge>
void ScanEdges(const std::uint8_t* p, std::int32_t n, std::uint8_t level, OnEdge&& onEdge) {
    if (n <= 0) {
        return;
    }
    // The band's edges compared as signed numbers: a side beyond 0 or 255 is never reached.
    const int low = int{level} - 2;
    const int high = int{level} + 2;
    const std::optional<ByteRange> highSide =
        high <= 255 ? std::optional(ByteRange{static_cast<std::uint8_t>(high),
                                              static_cast<std::uint8_t>(255 - high)})
                    : std::nullopt;
    const std::optional<ByteRange> lowSide =
        low >= 0 ? std::optional(ByteRange{0, static_cast<std::uint8_t>(low)}) : std::nullopt;
    const bool rising = p[0] <= level;
    std::int32_t i = 0;
    while (true) {
        i = FindFirst(p, i, n, rising ? highSide : lowSide);
        if (i >= n) {
            return;
        }
        if (i + 1 < n) {
            onEdge(i + 1);
        }
        // The sample after the edge's own starts the wait for the other side.
        i = FindFirst(p, i + 1, n, rising ? lowSide : highSide);
        if (i >= n) {
            return;
        }
        ++i;
    }
}

} // namespace outr5
