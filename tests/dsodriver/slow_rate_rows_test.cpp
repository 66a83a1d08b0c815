// Records long enough that the rows are smoothed on several threads, at the two rates that run
// every smoothing stage, in both modes: each row that comes back equals the board's record
// smoothed plainly on its own.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dsodriver/row_smoothing.h"
#include "dsodriver/smoothing.h"
#include "tests/dsodriver/capture_call.h"
#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;
using dso_test::CaptureCall;

struct SlowRateCase {
    bool oneChannel;
    int rateIdx;
};

class SlowRateRows : public dso_test::DsoTest,
                     public ::testing::WithParamInterface<SlowRateCase> {};

TEST_P(SlowRateRows, EveryRowEqualsItsRecordSmoothedAlone) {
    const SlowRateCase c = GetParam();
    constexpr uint8_t kModel = 47;
    const auto length = static_cast<int32_t>(kSpreadRowsMinLength + 4098);
    DetectModel(kModel);
    CaptureCall call(length, kModel);
    call.rateIdx = c.rateIdx;
    sh_[shadow::kInterleave] = c.oneChannel ? 1 : 0;
    SkipCalibration(call.sVal, call.rateIdx);
    call.Capture1(st_, sh_);
    ASSERT_EQ(sh_[shadow::kRecalDue], 0);

    // A noisy trace per channel: every stage of the smoothing changes it.
    const sim::RecordLayout layout{c.rateIdx, c.oneChannel, length};
    std::vector<std::vector<uint8_t>> records(4);
    for (int k = 0; k < 4; ++k) {
        std::mt19937 gen(static_cast<uint32_t>(k + 1));
        records[k].resize(static_cast<std::size_t>(length));
        int v = 128;
        for (auto& b : records[k]) {
            v = std::clamp(v + static_cast<int>(gen() % 9) - 4, 3, 253);
            b = static_cast<uint8_t>(gen() % 16 == 0 ? 3 + gen() % 251 : static_cast<uint32_t>(v));
        }
        if (!c.oneChannel || k % 2 == 0)
            board_->LoadRecord(layout, k, records[k]);
    }
    ASSERT_EQ(call.EndCapture(st_, sh_), 1);

    // Heads and tails hold bytes the read did not write; the smoothing reaches a few samples.
    const std::size_t lo = 32, hi = static_cast<std::size_t>(length) - 32;
    for (int k = 0; k < 4; ++k) {
        if (c.oneChannel && k % 2 == 1)
            continue;
        std::vector<uint8_t> expected = records[k];
        SmoothSamples(expected.data(), expected.size(), 0, expected.size(), c.rateIdx, 2);
        for (std::size_t i = lo; i < hi; ++i)
            ASSERT_EQ(call.rows[k][i], expected[i]) << "channel " << k << " sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SlowRateRows,
                         ::testing::Values(SlowRateCase{false, 9}, SlowRateCase{false, 10},
                                           SlowRateCase{true, 9}, SlowRateCase{true, 10}));

} // namespace
