#include "render/sample_scan.h"

#include <cstring>
#include <utility>

namespace outr5 {

namespace {

// Sixteen bytes at a time through the compiler's vector types (SSE2 on x86-64, NEON on ARM).
using Bytes16 = uint8_t __attribute__((vector_size(16)));
constexpr int64_t kLanes = 16;

Bytes16 Load(const uint8_t* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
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
        for (i = kLanes; i + kLanes <= count; i += kLanes) {
            const Bytes16 v = Load(p + i);
            accA = laneA(accA, v);
            accB = laneB(accB, v);
        }
        for (int k = 0; k < kLanes; ++k) {
            a = byteA(a, accA[k]);
            b = byteB(b, accB[k]);
        }
    }
    for (; i < count; ++i) {
        a = byteA(a, p[i]);
        b = byteB(b, p[i]);
    }
    return {a, b};
}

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

} // namespace

ByteRange ScanRange(const SampleRow& row, int64_t first, int64_t count) {
    return ScanSamples<ByteRange>(row, first, count, [](const uint8_t* p, int64_t n) {
        const auto [mn, mx] = Fold(
            p, n, [](Bytes16 acc, Bytes16 v) { return v < acc ? v : acc; },
            [](Bytes16 acc, Bytes16 v) { return v > acc ? v : acc; },
            [](uint8_t acc, uint8_t v) { return std::min(acc, v); },
            [](uint8_t acc, uint8_t v) { return std::max(acc, v); });
        return ByteRange{mn, mx};
    });
}

ByteBits ScanBits(const SampleRow& row, int64_t first, int64_t count) {
    return ScanSamples<ByteBits>(row, first, count, [](const uint8_t* p, int64_t n) {
        const auto [all, any] = Fold(
            p, n, [](Bytes16 acc, Bytes16 v) { return acc & v; },
            [](Bytes16 acc, Bytes16 v) { return acc | v; },
            [](uint8_t acc, uint8_t v) { return static_cast<uint8_t>(acc & v); },
            [](uint8_t acc, uint8_t v) { return static_cast<uint8_t>(acc | v); });
        return ByteBits{all, any};
    });
}

} // namespace outr5
