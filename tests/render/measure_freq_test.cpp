// Frequency counter and jitter measurement on synthesized rows.
#include "render/api/measure.h"
#include "tests/render/measure_test_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

namespace outr5 {
namespace {

using test::EvenEdges;
using test::FreshResults;
using test::kUnset;
using test::PulseRow;

constexpr std::uint8_t kLevel = 150;
constexpr std::uint8_t kBelow = 100; // at most level - 2
constexpr std::uint8_t kAbove = 200; // at least level + 2

struct FreqCase {
    const char* name;
    std::vector<std::uint8_t> row;
    std::int32_t start;
    std::int32_t n;
    double periods;
    double span;
};

class TestFreqTable : public ::testing::TestWithParam<FreqCase> {};

TEST_P(TestFreqTable, CountsPeriodsAndSpan) {
    const FreqCase& c = GetParam();
    auto results = FreshResults();
    // The row is exactly its own length, so any read past it shows under the sanitizer.
    TestFreq(c.row.data(), c.start, kLevel, results.data(), c.n,
             static_cast<std::int32_t>(c.row.size()));
    EXPECT_EQ(results[meas::kPeriodCount], c.periods);
    EXPECT_EQ(results[meas::kPeriodSpan], c.span);
    EXPECT_EQ(results[0], kUnset);
}

const std::vector<std::uint8_t> kSquare100 =
    PulseRow(1000, kBelow, kAbove, EvenEdges(50, 100, 10), 50);

INSTANTIATE_TEST_SUITE_P(
    Rows, TestFreqTable,
    ::testing::Values(
        // Rising edges at samples 50, 150, ..., 950: recorded at 51 .. 951.
        FreqCase{"Square100", kSquare100, 0, 1000, 9, 900},
        // Starting high, falling edges at 100, 200, ..., 900 are counted instead.
        FreqCase{"StartsHigh", kSquare100, 60, 940, 8, 800},
        // 25 % duty cycle, period 64: edges at 10, 74, ... ; the last at 970 is recorded.
        FreqCase{"Duty25", PulseRow(1000, kBelow, kAbove, EvenEdges(10, 64, 16), 16), 0, 1000, 15,
                 960},
        FreqCase{"Flat", std::vector<std::uint8_t>(500, kAbove), 0, 500, -1, 0},
        // Wandering between level - 1 and level + 1 never leaves the hysteresis band.
        FreqCase{"InsideBand", PulseRow(500, kLevel - 1, kLevel + 1, EvenEdges(5, 20, 24), 10), 0,
                 500, -1, 0},
        FreqCase{"ZeroLength", kSquare100, 0, 0, -1, 0},
        FreqCase{"NegativeLength", kSquare100, 0, -5, -1, 0},
        FreqCase{"StartPastRow", kSquare100, 1000, 10, -1, 0},
        FreqCase{"NegativeStart", kSquare100, -1, 10, -1, 0},
        // A length past the row's end is cut at the end.
        FreqCase{"CutAtRowEnd", kSquare100, 0, 1 << 30, 9, 900},
        // An edge on the very last sample is at read count n and is not recorded.
        FreqCase{"EdgeOnLastSample", PulseRow(200, kBelow, kAbove, {50, 199}, 50), 0, 200, 0, 0}),
    [](const auto& info) { return info.param.name; });

struct JitterRun {
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
    std::array<double, 56> results;
};

constexpr std::uint8_t kSentinel = 0x55;

JitterRun RunJitter(const std::vector<std::uint8_t>& source, int mode, double reference,
                    std::int32_t rowLen) {
    JitterRun run{std::vector<std::uint8_t>(static_cast<std::size_t>(rowLen), kSentinel),
                  std::vector<std::uint8_t>(static_cast<std::size_t>(rowLen), kSentinel),
                  FreshResults()};
    run.results[meas::kJitterMode] = mode;
    std::vector<std::uint8_t> row(source);
    row.resize(static_cast<std::size_t>(rowLen), kBelow);
    TestJitter(run.first.data(), run.second.data(), row.data(), 0, kLevel, run.results.data(),
               static_cast<std::int32_t>(source.size()), reference, rowLen);
    return run;
}

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& v, int from, int to) {
    return {v.begin() + from, v.begin() + to};
}

TEST(TestJitter, RegularPeriodsInModeZeroWriteTheCentreLineToBothRows) {
    // Period 100 samples = 100000 thousandths.
    const JitterRun run = RunJitter(kSquare100, 0, 100000, 1100);
    // Bytes 0 .. n + 48 are written (byte 0 of the second row never is), the rest stays.
    EXPECT_EQ(Slice(run.first, 0, 1049), std::vector<std::uint8_t>(1049, 128));
    EXPECT_EQ(run.second[0], kSentinel);
    EXPECT_EQ(Slice(run.second, 1, 1049), std::vector<std::uint8_t>(1048, 128));
    EXPECT_EQ(Slice(run.first, 1049, 1100), std::vector<std::uint8_t>(51, kSentinel));
    const auto& r = run.results;
    EXPECT_EQ(r[meas::kPeriodCount], 9);
    EXPECT_EQ(r[meas::kMeanPeriod], 100000);
    EXPECT_EQ(r[meas::kLongestPeriod], 1000);
    EXPECT_EQ(r[meas::kShortestPeriod], 1000);
    EXPECT_EQ(r[meas::kLongestEnd], 151);
    EXPECT_EQ(r[meas::kShortestEnd], 151);
    EXPECT_EQ(r[meas::kFirstEdge], 51);
    EXPECT_EQ(r[meas::kLastEdge], 951);
    EXPECT_DOUBLE_EQ(r[meas::kTimeError], 0);
}

TEST(TestJitter, StretchedPeriodShowsInBothRows) {
    // The edge at 550 comes 10 samples late: periods 100 x 4, 110, 90, 100 x 3.
    std::vector<int> edges = EvenEdges(50, 100, 10);
    edges[5] = 560;
    const auto source = PulseRow(1000, kBelow, kAbove, edges, 40);
    const JitterRun run = RunJitter(source, 1, 0, 1100);
    const auto& r = run.results;
    EXPECT_EQ(r[meas::kLongestPeriod], 1100);
    EXPECT_EQ(r[meas::kLongestEnd], 561);
    EXPECT_EQ(r[meas::kShortestPeriod], 900);
    EXPECT_EQ(r[meas::kShortestEnd], 651);
    // The measured mean (1000 tenths) is the reference in mode 1: the long period shows
    // 100 tenths short of the centre line, the short one 100 above.
    EXPECT_EQ(Slice(run.first, 450, 560), std::vector<std::uint8_t>(110, 28));
    EXPECT_EQ(Slice(run.first, 560, 650), std::vector<std::uint8_t>(90, 228));
    EXPECT_EQ(run.first[650], 128);
    // The second row is the change from the previous period, modulo 256.
    EXPECT_EQ(run.second[450], 28);
    EXPECT_EQ(run.second[560], static_cast<std::uint8_t>(228 - 28 + 128));
    EXPECT_EQ(run.second[650], static_cast<std::uint8_t>(128 - 228 + 128));
}

TEST(TestJitter, ModesTwoAndThreeUseTheReferenceAndLeaveTheSecondRow) {
    for (int mode : {2, 3}) {
        // Reference 95 samples: every measured 100-sample period is 50 tenths long.
        const JitterRun run = RunJitter(kSquare100, mode, 95000, 1100);
        EXPECT_EQ(run.second, std::vector<std::uint8_t>(1100, kSentinel)) << mode;
        EXPECT_EQ(run.first[200], 950 - 1000 + 128) << mode;
        // Nine periods of 95 reference samples against a measured span of 900.
        EXPECT_DOUBLE_EQ(run.results[meas::kTimeError], 9 * 95 - 900) << mode;
    }
}

TEST(TestJitter, ReferenceThatIsNotANumberShowsNoDeviation) {
    // A reference from a sample period of 0: 0 x 100 / 0.
    const JitterRun run = RunJitter(kSquare100, 2, std::numeric_limits<double>::quiet_NaN(), 1100);
    EXPECT_EQ(Slice(run.first, 0, 1049), std::vector<std::uint8_t>(1049, 128));
    EXPECT_EQ(run.results[meas::kPeriodCount], 9);
}

TEST(TestJitter, EdgeOnSampleOneStillCountsTheFirstPeriod) {
    // The first edge is recorded at read count 2; the next one, 100 later, ends a full period.
    const auto source = PulseRow(400, kBelow, kAbove, {1, 101, 201, 301}, 50);
    const JitterRun run = RunJitter(source, 0, 0, 500);
    EXPECT_EQ(run.results[meas::kFirstEdge], 2);
    EXPECT_EQ(run.results[meas::kLongestPeriod], 1000);
    EXPECT_EQ(run.results[meas::kLongestEnd], 102);
    EXPECT_EQ(run.results[meas::kLastEdge], 302);
}

TEST(TestJitter, OutputStopsAtTheRowEnd) {
    // The tail would reach n + 48; the rows end 10 bytes after the record.
    const JitterRun run = RunJitter(kSquare100, 0, 100000, 1010);
    EXPECT_EQ(run.first, std::vector<std::uint8_t>(1010, 128));
    EXPECT_EQ(Slice(run.second, 1, 1010), std::vector<std::uint8_t>(1009, 128));
}

TEST(TestJitter, NoEdgesGiveNoPeriodsAndACentredTrace) {
    const JitterRun run = RunJitter(std::vector<std::uint8_t>(300, kAbove), 0, 0, 400);
    EXPECT_EQ(run.results[meas::kPeriodCount], -1);
    EXPECT_EQ(run.results[meas::kLongestPeriod], 0);
    EXPECT_EQ(run.results[meas::kShortestPeriod], std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(Slice(run.first, 0, 349), std::vector<std::uint8_t>(349, 128));
}

} // namespace
} // namespace outr5
