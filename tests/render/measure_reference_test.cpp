// The fast scans of the measurements against plain per-sample references, on seeded noisy
// records of odd lengths and of the longest record.
#include "render/api/measure.h"
#include "tests/render/measure_test_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace outr5 {
namespace {

using test::FreshResults;

// A noisy square wave with wandering period and amplitude.
std::vector<std::uint8_t> NoisyRecord(std::int32_t length, unsigned seed) {
    // The seed makes a failing record repeatable with the same standard library. Bytes stay within
    // 54..66 or 194..206, so the clamp only starts to matter if the two levels move closer to 0 or
    // 255.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-6, 6);
    std::uniform_int_distribution<int> halfPeriod(1, 300);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(length));
    int level = 60;
    int left = halfPeriod(random);
    for (auto& b : row) {
        // A draw of k holds the new level for k samples. The first stretch is one shorter, because
        // the count drops before the first sample is written: a draw of 1 flips to 200 at sample
        // 0, so a record can start on either level.
        if (--left <= 0) {
            level = level < 128 ? 200 : 60;
            left = halfPeriod(random);
        }
        b = static_cast<std::uint8_t>(std::clamp(level + noise(random), 0, 255));
    }
    return row;
}

struct EdgeCount {
    double periods;
    double span;
};

// Counts crossings in one direction, chosen by the first sample: rises to level + 2 if it is at or
// below the level, otherwise falls to level - 2. After each crossing the row must reach the
// opposite threshold before another counts. The thresholds are ints, so level 0 gives a lower one
// of -2, which no byte can meet.
EdgeCount ReferenceFreq(const std::uint8_t* p, std::int32_t n, int level) {
    int edges = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (n > 0) {
        const bool rising = p[0] <= level;
        bool waiting = true;
        for (std::int32_t i = 0; i < n; ++i) {
            const int b = p[i];
            const bool high = b >= level + 2;
            const bool low = b <= level - 2;
            if (waiting && (rising ? high : low)) {
                waiting = false;
                // An edge at sample i is recorded as i + 1. On the last sample that would be n, so
                // the edge is dropped, although it still ends the wait.
                if (i + 1 < n) {
                    first = edges == 0 ? i + 1 : first;
                    last = i + 1;
                    ++edges;
                }
            } else if (!waiting && (rising ? low : high)) {
                waiting = true;
            }
        }
    }
    // Periods lie between edges, so there is one fewer; without edges the result is -1 periods and
    // a span of 0.
    return {static_cast<double>(edges - 1), static_cast<double>(last - first)};
}

const std::vector<std::int32_t> kLengths = {1, 2, 63, 64, 65, 129, 4097, 100003};
// At 2 and 253 the outer threshold lands exactly on 0 or 255; at 0, 1, 254 and 255 it falls
// outside the byte range.
const std::vector<int> kLevels = {0, 1, 2, 60, 128, 200, 253, 254, 255};

TEST(MeasureReference, TestFreqMatchesThePlainScan) {
    unsigned seed = 1;
    for (std::int32_t length : kLengths) {
        const auto row = NoisyRecord(length, seed++);
        for (int level : kLevels) {
            auto results = FreshResults();
            TestFreq(row.data(), 0, static_cast<std::uint8_t>(level), results.data(), length,
                     length);
            const EdgeCount expected = ReferenceFreq(row.data(), length, level);
            ASSERT_EQ(results[meas::kPeriodCount], expected.periods) << length << " " << level;
            ASSERT_EQ(results[meas::kPeriodSpan], expected.span) << length << " " << level;
        }
    }
}

TEST(MeasureReference, TestAdLevelsMatchThePlainSums) {
    unsigned seed = 100;
    for (std::int32_t length : kLengths) {
        const auto row = NoisyRecord(length, seed++);
        for (std::int32_t zeroRow : {-5, 0, 128, 255, 300}) {
            auto results = FreshResults();
            TestAd(row.data(), 0, zeroRow, 128, results.data(), length, length);
            std::int64_t sum = 0;
            std::int64_t absSum = 0;
            for (std::uint8_t b : row) {
                sum += b;
                absSum += std::abs(b - zeroRow);
            }
            const auto [lo, hi] = std::minmax_element(row.begin(), row.end());
            ASSERT_EQ(results[meas::kMinByte], *lo) << length;
            ASSERT_EQ(results[meas::kMaxByte], *hi) << length;
            // The division truncates before the subtraction: a mean byte of 125.7 gives 255 - 125
            // = 130, not 129.
            ASSERT_EQ(results[meas::kMeanLevel], 255 - sum / length) << length;
            ASSERT_EQ(results[meas::kMeanAbs], absSum / length) << length << " " << zeroRow;
        }
    }
}

TEST(MeasureReference, LongestRecordInTheLongestRow) {
    constexpr std::int32_t kRowLen = 4097 * 1024;
    // The record ends 1024 samples before the row does, so a scan that ignored n would pick up
    // extra edges here.
    constexpr std::int32_t kRecord = 4096 * 1024;
    const auto row = NoisyRecord(kRowLen, 77);
    auto results = FreshResults();
    TestFreq(row.data(), 0, 128, results.data(), kRecord, kRowLen);
    const EdgeCount expected = ReferenceFreq(row.data(), kRecord, 128);
    EXPECT_EQ(results[meas::kPeriodCount], expected.periods);
    EXPECT_EQ(results[meas::kPeriodSpan], expected.span);
    // One-channel mode asks for twice the row: the count stops at the row's end.
    TestFreq(row.data(), 0, 128, results.data(), 2 * kRecord, kRowLen);
    const EdgeCount wholeRow = ReferenceFreq(row.data(), kRowLen, 128);
    EXPECT_EQ(results[meas::kPeriodCount], wholeRow.periods);
    EXPECT_EQ(results[meas::kPeriodSpan], wholeRow.span);
}

} // namespace
} // namespace outr5
