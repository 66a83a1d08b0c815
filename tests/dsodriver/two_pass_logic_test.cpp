// The logic row of the models whose board delivers the logic stream in two halves (read modes 2
// and 3, one byte lane each): the read-back merges the halves byte by byte behind a lead of fill
// bytes, and in one-channel mode doubles every merged sample. Checked byte for byte against the
// record the simulated board holds, on rows that start out poisoned.
#include <cstdint>
#include <vector>

#include "tests/dsodriver/capture_call.h"
#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;
using dso_test::CaptureCall;

// Samples before the first merged one: five, twelve more below sample-clock index 19.
std::size_t LeadFor(int rateIdx) {
    return rateIdx < 19 ? 17 : 5;
}

// The logic row the read-back should leave: the merged samples from the lead on, 0 before it;
// in one-channel mode merged sample j fills places 2j and 2j + 1 and comes from record place 2j.
std::vector<uint8_t> ExpectedLogic(const std::vector<uint8_t>& record, bool oneChannel,
                                   int rateIdx) {
    const std::size_t lead = LeadFor(rateIdx);
    std::vector<uint8_t> row(record.size(), 0);
    if (!oneChannel) {
        for (std::size_t j = lead; j < row.size(); ++j)
            row[j] = record[j];
        return row;
    }
    for (std::size_t j = lead; 2 * j + 1 < row.size(); ++j)
        row[2 * j] = row[2 * j + 1] = record[2 * j];
    return row;
}

struct TwoPassCase {
    uint8_t model;
    bool oneChannel;
    int rateIdx;
    int32_t length;
};

class TwoPassLogic : public dso_test::DsoTest, public ::testing::WithParamInterface<TwoPassCase> {};

TEST_P(TwoPassLogic, MergedRowMatchesTheBoardsRecord) {
    const TwoPassCase c = GetParam();
    DetectModel(c.model);
    ASSERT_TRUE(board_->Config().splitLogic);
    CaptureCall call(c.length, c.model);
    call.rateIdx = c.rateIdx;
    sh_[shadow::kInterleave] = c.oneChannel ? 1 : 0;
    SkipCalibration(call.sVal, call.rateIdx);
    call.Capture1(st_, sh_);
    ASSERT_EQ(sh_[shadow::kRecalDue], 0);

    // Every byte distinct from its neighbours, so a sample from the wrong lane or place shows.
    std::vector<uint8_t> record(static_cast<std::size_t>(c.length));
    uint32_t seed = 0x2545F491u + c.model;
    for (auto& b : record) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    board_->LoadLogicRecord(sim::RecordLayout{c.rateIdx, c.oneChannel, c.length}, record);
    std::fill(call.logic[0].begin(), call.logic[0].end(), uint8_t{0xEE});
    ASSERT_EQ(call.EndCapture(st_, sh_), 1);

    const std::vector<uint8_t> expected = ExpectedLogic(record, c.oneChannel, c.rateIdx);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(call.logic[0][i], expected[i]) << "logic sample " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Models, TwoPassLogic,
    ::testing::Values(TwoPassCase{34, false, 12, 4096}, TwoPassCase{34, false, 20, 4096},
                      TwoPassCase{34, true, 12, 4096}, TwoPassCase{34, true, 20, 4096},
                      TwoPassCase{45, false, 12, 4096}, TwoPassCase{45, false, 20, 2050},
                      TwoPassCase{45, true, 12, 2052}, TwoPassCase{45, true, 20, 4096}));

} // namespace
