// Amplitude and timing statistics on synthesized rows.
#include "render/api/measure.h"
#include "tests/render/measure_test_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace outr5 {
namespace {

using test::FreshResults;
using test::kUnset;
constexpr std::int32_t kZeroRow = 128;
constexpr std::uint8_t kLevel = 125;

// One period of 100 samples between bytes 50 (high voltage) and 200 (low voltage), with four
// samples on each slope: high 0..29, falling 30..33, low 34..79, rising 80..83, high 84..99.
std::vector<std::uint8_t> Trapezoid(int periods) {
    std::vector<std::uint8_t> period(100, 50);
    const std::array<std::uint8_t, 4> slope = {80, 110, 140, 170};
    for (int i = 0; i < 4; ++i) {
        period[30 + i] = slope[i];
        period[83 - i] = slope[i];
    }
    std::fill(period.begin() + 34, period.begin() + 80, 200);
    std::vector<std::uint8_t> row;
    for (int p = 0; p < periods; ++p) {
        row.insert(row.end(), period.begin(), period.end());
    }
    return row;
}

std::array<double, 56> Measure(const std::vector<std::uint8_t>& row, std::int32_t start,
                               std::int32_t n) {
    auto results = FreshResults();
    TestAd(row.data(), start, kZeroRow, kLevel, results.data(), n,
           static_cast<std::int32_t>(row.size()));
    return results;
}

TEST(TestAd, TrapezoidWithHalfDutyCycle) {
    const auto r = Measure(Trapezoid(10), 0, 1000);
    EXPECT_EQ(r[meas::kMinByte], 50);
    EXPECT_EQ(r[meas::kMaxByte], 200);
    EXPECT_EQ(r[meas::kTopLevel], 205);
    EXPECT_EQ(r[meas::kBottomLevel], 55);
    EXPECT_EQ(r[meas::kMeanLevel], 130); // mean byte 125
    EXPECT_EQ(r[meas::kSwing], 150);
    EXPECT_EQ(r[meas::kMeanAbs], 71); // 7140 per period over 100 samples, whole part
    EXPECT_EQ(r[meas::kMiddle], 125);
    EXPECT_EQ(r[meas::kCleared], 0);
    // Starting in the upper half: the lower half period 32..81 is measured, then the upper one.
    EXPECT_EQ(r[meas::kLowerRun], 50);
    EXPECT_EQ(r[meas::kUpperRun], 50);
    EXPECT_EQ(r[meas::kFirstRunEnd], 82);
    EXPECT_EQ(r[meas::kSecondRunEnd], 132);
    EXPECT_EQ(r[meas::kLowerDepth], 75);
    EXPECT_EQ(r[meas::kUpperDepth], 75);
    EXPECT_EQ(r[meas::kPeriod], 100);
    EXPECT_DOUBLE_EQ(r[meas::kPeriodMeanAbs], 71.4);
    EXPECT_EQ(r[meas::kFallCount], 4);
    EXPECT_EQ(r[meas::kRiseCount], 4);
}

TEST(TestAd, StartingInTheLowerHalfMeasuresTheUpperHalfFirst) {
    const auto row = Trapezoid(10);
    const auto r = Measure(row, 40, 900);
    // From sample 40 (low): the upper half period 82..131 is measured first.
    EXPECT_EQ(r[meas::kUpperRun], 50);
    EXPECT_EQ(r[meas::kLowerRun], 50);
    EXPECT_EQ(r[meas::kFirstRunEnd], 92);
    EXPECT_EQ(r[meas::kSecondRunEnd], 142);
    EXPECT_EQ(r[meas::kPeriod], 100);
    EXPECT_EQ(r[meas::kRiseCount], 4);
    EXPECT_EQ(r[meas::kFallCount], 4);
}

TEST(TestAd, SmallSwingFillsOnlyTheLevels) {
    std::vector<std::uint8_t> row(400, 120);
    for (std::size_t i = 0; i < row.size(); i += 2) {
        row[i] = 130; // a swing of exactly 10
    }
    const auto r = Measure(row, 0, 400);
    for (int i : {0, 1, 2, 3, 4, 10, 11, 12, 20, 21}) {
        EXPECT_NE(r[static_cast<std::size_t>(i)], kUnset) << i;
    }
    for (int i : {5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19}) {
        EXPECT_EQ(r[static_cast<std::size_t>(i)], kUnset) << i;
    }
    EXPECT_EQ(r[meas::kPeriod], 0);
}

TEST(TestAd, SingleRiseLeavesTheFallCountUnset) {
    // Low voltage, one rising slope, then high voltage to the end.
    std::vector<std::uint8_t> row(300, 200);
    const std::array<std::uint8_t, 4> slope = {170, 140, 110, 80};
    std::copy(slope.begin(), slope.end(), row.begin() + 100);
    std::fill(row.begin() + 104, row.end(), 50);
    const auto r = Measure(row, 0, 300);
    EXPECT_EQ(r[meas::kRiseCount], 4);
    EXPECT_EQ(r[meas::kFallCount], -1);
    // The upper half period runs to the end of the samples: no period.
    EXPECT_EQ(r[meas::kUpperRun], 0);
    EXPECT_EQ(r[meas::kLowerRun], 0);
    EXPECT_EQ(r[meas::kPeriod], 0);
    EXPECT_EQ(r[meas::kPeriodMeanAbs], -1);
}

TEST(TestAd, NoSamplesLeaveEveryResult) {
    const auto row = Trapezoid(2);
    for (const auto& [start, n] : {std::pair{0, 0}, {0, -3}, {200, 5}, {-1, 5}}) {
        const auto r = Measure(row, start, n);
        EXPECT_EQ(r, FreshResults()) << start << " " << n;
    }
}

TEST(TestAd, LengthIsCutAtTheRowEnd) {
    const auto row = Trapezoid(3);
    const auto whole = Measure(row, 100, 200);
    EXPECT_EQ(Measure(row, 100, 1 << 30), whole);
}

} // namespace
} // namespace outr5
