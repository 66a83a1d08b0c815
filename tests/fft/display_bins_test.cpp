// Display bins against the nearest-bin rule, byte for byte, over every display bin of every
// transform size and a wide set of record lengths; the sweep mode's merge against its rule.
#include "fft/display_bins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace fft {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kMinPoints = 256;
constexpr int kMaxPoints = 65536;
constexpr int kMaxFftLen = 131072;
constexpr int kMaxDisplay = 131072;
constexpr std::size_t kGuard = 64; // bytes past the display bins that must stay untouched
constexpr std::uint8_t kSentinel = 0xA5;

// Transform-bin rows whose neighbours differ, so a bin shown one place off is seen.
Bytes DistinctRows(int points, std::uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes rows(static_cast<std::size_t>(points / 2 + 1));
    std::uint8_t last = 0;
    for (auto& r : rows) {
        do {
            r = static_cast<std::uint8_t>(gen());
        } while (r == last);
        last = r;
    }
    return rows;
}

// Record lengths (FftLen) for a frame of `points`: every power of two, every whole number of
// 1024-sample blocks, and lengths that fit neither.
std::set<int> FftLengths(int points) {
    std::set<int> lengths;
    for (int f = points; f <= kMaxFftLen; f *= 2) {
        lengths.insert(f);
    }
    for (int f = 1024; f <= kMaxFftLen; f += 1024) {
        lengths.insert(f);
    }
    for (const int f :
         {points + 1, points + 3, points * 3 / 2 + 1, points * 5 / 4, 100000, kMaxFftLen - 1}) {
        lengths.insert(f);
    }
    std::erase_if(lengths, [&](int f) { return f < points || f > kMaxFftLen; });
    return lengths;
}

TEST(ShowBins, EveryDisplayBinShowsTheNearestTransformBin) {
    for (int points = kMinPoints; points <= kMaxPoints; points *= 2) {
        const Bytes rows = DistinctRows(points, static_cast<std::uint32_t>(points));
        for (const int fftLen : FftLengths(points)) {
            const auto n = static_cast<std::size_t>(std::min(fftLen + 1, kMaxDisplay));
            Bytes display(n + kGuard, kSentinel);
            ShowBins(rows, points, fftLen, std::span(display).first(n));
            for (std::size_t b = 0; b < n; ++b) {
                const auto k = (static_cast<std::int64_t>(b) * points + fftLen) / (2 * fftLen);
                ASSERT_EQ(display[b], rows[static_cast<std::size_t>(k)])
                    << "points " << points << " fftLen " << fftLen << " bin " << b;
            }
            ASSERT_EQ(std::count(display.begin() + static_cast<std::ptrdiff_t>(n), display.end(),
                                 kSentinel),
                      static_cast<std::ptrdiff_t>(kGuard))
                << "points " << points << " fftLen " << fftLen;
        }
    }
}

TEST(ShowBins, ShortDisplaySpansStopAtTheirEnd) {
    // Fewer display bins than a run or a store: the smallest frames on their own record.
    const Bytes rows = DistinctRows(kMinPoints, 3);
    for (std::size_t n = 1; n <= 40; ++n) {
        for (const int fftLen : {256, 384, 640}) {
            Bytes display(n + kGuard, kSentinel);
            ShowBins(rows, kMinPoints, fftLen, std::span(display).first(n));
            for (std::size_t b = 0; b < n; ++b) {
                const auto k = (static_cast<std::int64_t>(b) * kMinPoints + fftLen) / (2 * fftLen);
                ASSERT_EQ(display[b], rows[static_cast<std::size_t>(k)]) << n << " " << fftLen;
            }
            ASSERT_EQ(display[n], kSentinel) << n << " " << fftLen;
        }
    }
}

TEST(MergePeaks, KeepsTheHighestLineAndDrawsIt) {
    std::mt19937 gen(11);
    for (const std::size_t n : {std::size_t{1}, std::size_t{31}, std::size_t{4097},
                                static_cast<std::size_t>(kMaxDisplay)}) {
        Bytes display(n), peak(n + kGuard, kSentinel);
        for (std::size_t b = 0; b < n; ++b) {
            display[b] = static_cast<std::uint8_t>(gen());
            peak[b] = static_cast<std::uint8_t>(gen());
        }
        const Bytes shown = display;
        const Bytes before = peak;
        MergePeaks(display, std::span(peak).first(n));
        for (std::size_t b = 0; b < n; ++b) {
            const std::uint8_t highest = std::min(shown[b], before[b]);
            ASSERT_EQ(peak[b], highest) << b;
            ASSERT_EQ(display[b], highest) << b;
        }
        ASSERT_TRUE(std::equal(peak.begin() + static_cast<std::ptrdiff_t>(n), peak.end(),
                               before.begin() + static_cast<std::ptrdiff_t>(n)));
    }
}

} // namespace
} // namespace fft
