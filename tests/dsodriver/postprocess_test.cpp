// Pure parts of the read-back's processing and of the calibration: crossing search, smoothing,
// correction tables, gain figures and the recalibration rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dsodriver/calibration.h"
#include "dsodriver/crossing_search.h"
#include "dsodriver/smoothing.h"
#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;

CrossingSearch Search(uint8_t level, bool rising, std::size_t start, std::size_t end,
                      std::size_t wanted = 4) {
    return {level, rising, false, 40, wanted, start, end};
}

TEST(CrossingSearch, RisingAndFallingSteps) {
    std::vector<uint8_t> row(400, 100);
    for (std::size_t i = 50; i < 100; ++i)
        row[i] = 200;
    for (std::size_t i = 120; i < 400; ++i)
        row[i] = 200;
    // Rising: from at or below the level to above it.
    auto found = FindCrossings(row.data(), row.size(), 0, Search(128, true, 0, 400));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].position, 49);
    EXPECT_EQ(found[1].position, 119);
    // Falling: from at or above to below.
    found = FindCrossings(row.data(), row.size(), 0, Search(128, false, 0, 400));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].position, 99);
    // Positions count from the base; the search stops at its end and at the row's end.
    found = FindCrossings(row.data(), row.size(), 20, Search(128, true, 20, 110));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].position, 29);
    found = FindCrossings(row.data(), 110, 0, Search(128, true, 60, 100000));
    EXPECT_TRUE(found.empty());
}

TEST(CrossingSearch, CrossingsWithin30SamplesAreSkippedAndCountIsBounded) {
    std::vector<uint8_t> row(1000, 100);
    for (std::size_t i = 0; i < 1000; ++i)
        row[i] = (i / 10) % 2 ? 200 : 100; // a crossing every 20 samples
    auto found = FindCrossings(row.data(), row.size(), 0, Search(128, true, 0, 1000, 255));
    ASSERT_GE(found.size(), 2u);
    for (std::size_t k = 1; k < found.size(); ++k)
        EXPECT_GE(found[k].position - found[k - 1].position, 31);
    found = FindCrossings(row.data(), row.size(), 0, Search(128, true, 0, 1000, 3));
    EXPECT_EQ(found.size(), 3u);
}

TEST(CrossingSearch, MaskedLowBitsAndPhases) {
    std::vector<uint8_t> row(100, 129);
    for (std::size_t i = 50; i < 100; ++i)
        row[i] = 140;
    CrossingSearch s = Search(128, true, 0, 100);
    EXPECT_EQ(FindCrossings(row.data(), row.size(), 0, s).size(), 0u); // 129 is above 128
    s.maskLowBits = true;                                              // 129 reads as 128
    auto found = FindCrossings(row.data(), row.size(), 0, s);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].position, 49);
    // Phases: the run of interpolated values at or below the level (rising).
    EXPECT_EQ(CrossingPhase(100, 140, 120, true, 40), 20);
    EXPECT_EQ(CrossingPhase(130, 140, 120, true, 40), 0);
    EXPECT_EQ(CrossingPhase(100, 110, 120, true, 40), 40);
    EXPECT_EQ(CrossingPhase(140, 100, 120, false, 40), 19);
}

TEST(Smoothing, StaysInsideTheRow) {
    for (int rate : {0, 5, 9, 10, 11, 12, 30}) {
        for (std::size_t n : {0u, 1u, 3u, 8u, 13u, 100u}) {
            std::vector<uint8_t> buffer(n + 16, 0xEE);
            for (std::size_t i = 0; i < n; ++i)
                buffer[i] = static_cast<uint8_t>((i * 37) % 251);
            SmoothSamples(buffer.data(), n, 0, n, rate, 2);
            for (std::size_t i = n; i < buffer.size(); ++i)
                ASSERT_EQ(buffer[i], 0xEE) << "rate " << rate << " n " << n;
        }
    }
}

TEST(Smoothing, SlowRatesOnlyTouchSmallDifferences) {
    // Rate 12: no spike limiter and no 8-point step, only the |difference| < 4 rule.
    std::vector<uint8_t> row{100, 100, 100, 103, 100, 100, 100, 160, 100, 100, 100, 100};
    SmoothSamples(row.data(), row.size(), 0, row.size(), 12, 2);
    EXPECT_EQ(row[3], 101); // (100 + 2 x 103 + 100) >> 2
    EXPECT_EQ(row[7], 160); // far from its neighbours: kept
    std::vector<uint8_t> ramp(64);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint8_t>(10 + i);
    std::vector<uint8_t> smoothed = ramp;
    SmoothSamples(smoothed.data(), smoothed.size(), 0, smoothed.size(), 12, 2);
    for (std::size_t i = 1; i + 3 < ramp.size(); ++i)
        EXPECT_EQ(smoothed[i], ramp[i]) << i; // a straight line stays straight
}

// The final pass as written: k from 1 to the length, p the byte before k as it was before the
// pass, reading up to k + 2 (so it stops three short of the row's end).
void ReferenceFinalPass(std::vector<uint8_t>& row, int rateIdx) {
    const std::vector<uint8_t> before = row;
    for (std::size_t k = 1; k + 2 < row.size(); ++k) {
        const int p = before[k - 1], x = before[k], n1 = before[k + 1], n2 = before[k + 2];
        const int r = (p + x + n1 + n2) >> 2;
        if (rateIdx >= 11 && std::abs(x - r) < 4)
            row[k] = static_cast<uint8_t>((p + 2 * x + n1) >> 2);
        if (rateIdx <= 10 && std::abs(x - r) < 13)
            row[k] = static_cast<uint8_t>((p + n1 + 6 * x) >> 3);
    }
}

TEST(Smoothing, FastFinalPassMatchesTheReference) {
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    for (std::size_t n : {5u, 17u, 4095u, 4096u, 4097u, 12289u}) {
        std::vector<uint8_t> row(n);
        uint8_t v = 128;
        for (auto& b : row) {
            v = static_cast<uint8_t>(v + (next() % 9) - 4); // a wandering trace with small steps
            b = (next() % 16 == 0) ? next() : v;            // and some spikes
        }
        for (int rate : {10, 12}) {
            std::vector<uint8_t> reference = row;
            if (rate == 10) {
                // The 8-point step pass of the fast rates, in place, first.
                for (std::size_t k = 4; k + 3 < reference.size() && k < n; ++k) {
                    int sum = 0;
                    for (std::size_t j = k - 4; j <= k + 3; ++j)
                        sum += reference[j];
                    const int m = (sum >> 3) + ((sum & 4) ? 1 : 0);
                    reference[k] = static_cast<uint8_t>(reference[k] + (reference[k] < m) -
                                                        (reference[k] > m));
                }
            }
            ReferenceFinalPass(reference, rate);
            std::vector<uint8_t> fast = row;
            SmoothSamples(fast.data(), fast.size(), 0, fast.size(), rate, 2);
            ASSERT_EQ(fast, reference) << n << " rate " << rate;
        }
    }
}

TEST(Smoothing, SpikeLimiterPullsASpikeByTheStrength) {
    std::vector<uint8_t> row(40, 100);
    row[20] = 180;
    SmoothSamples(row.data(), row.size(), 0, row.size(), 5, 2);
    EXPECT_LT(row[20], 180);
    EXPECT_GT(row[20], 100);
}

TEST(CalibrationFigures, TrimsCorrectionsAndTables) {
    EXPECT_EQ(GainTrimFor(100 * 432), 18621);
    EXPECT_EQ(GainTrimFor(0), 34667);                          // clamped to 80 rows
    EXPECT_EQ(GainTrimFor(static_cast<uint32_t>(-432)), 2575); // the wrong way: 120 rows
    EXPECT_EQ(GainCorrectionFor(125, static_cast<uint32_t>(-125)), 800);
    EXPECT_EQ(GainCorrectionFor(84, static_cast<uint32_t>(-84)), 1190);
    EXPECT_EQ(GainCorrectionFor(0, 0), 1000);
    EXPECT_EQ(GainCorrectionFor(static_cast<uint32_t>(-10), 10), 800); // the wrong way
    uint8_t t[256];
    BuildCorrectionTable(t, 2, -1, 0);
    EXPECT_EQ(t[100], 102);
    EXPECT_EQ(t[230], 229);
    EXPECT_EQ(t[0], 3);
    EXPECT_EQ(t[255], 253);
    EXPECT_EQ(t[127], (t[126] + t[128]) / 2);
    BuildCorrectionTable(t, 0, 0, -5);
    EXPECT_EQ(t[2], 3); // below 0 with a negative mismatch
    BuildCorrectionTable(t, 0, 8, 0);
    EXPECT_EQ(t[250], 253); // above 255 with a positive mismatch
}

class Recalibration : public dso_test::DsoOpsTest {
  protected:
    void SetUp() override {
        for (std::size_t k = 0; k < 8; ++k)
            sh_[shadow::kChannelMap + k] = static_cast<uint8_t>(k);
    }
    // Runs the check once from a calibrated state at `oldRate` and returns whether one is due.
    bool Due(int model, int oldRate, int newRate, uint8_t oneChannel) {
        std::array<uint8_t, 8> sVal{};
        sVal.fill(4);
        CaptureArgs args;
        args.modelCode = model;
        args.S_val = sVal.data();
        args.rateIdx = oldRate;
        sh_[shadow::kInterleave] = oneChannel;
        sh_[shadow::kCalReferenceStored] = 0;
        DsoContext ctx(usb_, st_, sh_);
        NeedsRecalibration(ctx, args); // first use: stores the reference values
        sh_[shadow::kRecalDue] = 0;
        args.rateIdx = newRate;
        NeedsRecalibration(ctx, args);
        return sh_[shadow::kRecalDue] == 1;
    }
};

TEST_F(Recalibration, RateRulesPerFamily) {
    struct Case {
        int model, oldRate, newRate;
        uint8_t oneChannel;
        bool due;
    };
    const Case cases[] = {
        {35, 3, 8, 0, false},  {35, 8, 11, 0, true},   {35, 9, 5, 0, false}, {35, 3, 5, 0, false},
        {35, 3, 8, 1, true},   {35, 12, 12, 0, false}, {46, 0, 8, 0, false}, {46, 6, 8, 0, false},
        {46, 10, 5, 0, false}, {46, 10, 5, 1, true},   {46, 9, 12, 0, true}, {42, 0, 30, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Due(c.model, c.oldRate, c.newRate, c.oneChannel), c.due)
            << c.model << " " << c.oldRate << "->" << c.newRate << " one " << int(c.oneChannel);
}

TEST_F(Recalibration, TenMinutesRangeAndModeChanges) {
    std::array<uint8_t, 8> sVal{};
    sVal.fill(4);
    CaptureArgs args;
    args.modelCode = 35;
    args.S_val = sVal.data();
    args.rateIdx = 12;
    DsoContext ctx(usb_, st_, sh_);
    NeedsRecalibration(ctx, args);
    EXPECT_EQ(sh_[shadow::kRecalDue], 1); // first use
    sh_[shadow::kRecalDue] = 0;
    NeedsRecalibration(ctx, args);
    EXPECT_EQ(sh_[shadow::kRecalDue], 0);
    clock_.Advance(kRecalIntervalMs);
    NeedsRecalibration(ctx, args);
    EXPECT_EQ(sh_[shadow::kRecalDue], 1);
    sh_[shadow::kRecalDue] = 0;
    sVal[2] = 5;
    NeedsRecalibration(ctx, args);
    EXPECT_EQ(sh_[shadow::kRecalDue], 1);
    sh_[shadow::kRecalDue] = 0;
    sh_[shadow::kInterleave] = 1;
    NeedsRecalibration(ctx, args);
    EXPECT_EQ(sh_[shadow::kRecalDue], 1);
}

} // namespace
