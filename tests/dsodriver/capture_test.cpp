// Capture set-up, self-calibration and read-back through the library's exports against the
// simulated board.
#include <algorithm>
#include <limits>
#include <numeric>

#include "dsodriver/calibration.h"
#include "dsodriver/capture_setup.h"
#include "dsodriver/readback.h"
#include "dsodriver/row_smoothing.h"
#include "dsodriver/smoothing.h"
#include "scopecore/completion_delay.h"
#include "tests/dsodriver/capture_call.h"
#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;
using dso_test::CaptureCall;
using dso_test::DsoTest;
using sim::BoardEvent;

using Capture = DsoTest;

TEST_F(Capture, SetUpProgramsTheBoardInOrder) {
    DetectModel(35);
    CaptureCall call(4096, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    call.vOffDex = {128, 100, 128, 128, 128, 128, 128, 128};
    call.vTshd = {83, 0, 0, 0};
    call.AnalogTrigger(1, 0x90, true);
    board_->ClearEvents();
    const uint32_t before = clock_.Now();
    const int32_t read = call.Capture1(st_, sh_);
    const uint32_t after = clock_.Now();

    EXPECT_EQ(sh_[shadow::kRecalDue], 0);
    const std::vector<BoardEvent> order{BoardEvent::LevelDac,     BoardEvent::Clock,
                                        BoardEvent::OffsetDacs,   BoardEvent::TriggerMemory,
                                        BoardEvent::TriggerDelay, BoardEvent::Arm};
    // The devices take effect in the set-up's order (front-end words only when they changed).
    const auto& events = board_->Events();
    auto at = events.begin();
    for (BoardEvent e : order) {
        at = std::find(at, events.end(), e);
        ASSERT_NE(at, events.end()) << static_cast<int>(e);
    }
    EXPECT_EQ(board_->LevelDacB(), 2048);
    EXPECT_EQ(board_->LevelDacA(), 0);
    EXPECT_EQ(board_->Register(0xAC) & 0xFE, 0x48);
    EXPECT_EQ(board_->OffsetDac(0), 32911);
    EXPECT_EQ(board_->OffsetDac(1), 35439);        // position 256 - 100: o = 312
    ASSERT_EQ(board_->TriggerMemory().size(), 1u); // only the level with a word
    EXPECT_EQ(board_->TriggerMemory()[0][0], 0x90);
    EXPECT_EQ(board_->State(), sim::Acquisition::Waiting);
    EXPECT_EQ(st_[state::kRecordLength], 4096);
    // The result is the tick read when the completion time was stored, 5 ms before it.
    EXPECT_GE(read, static_cast<int32_t>(before));
    EXPECT_LE(read, static_cast<int32_t>(after));
    EXPECT_EQ(st_[state::kCompletionTick], read + 5);
}

// At the slowest rate a deep trigger position asks for a delay beyond the tick counter's range:
// it is cut to the longest delay the signed tick comparison still takes, so the poll keeps
// reporting "before completion" instead of reading an unfinished capture.
TEST_F(Capture, SlowestRateWithDeepTriggerKeepsTheDeadlineAhead) {
    constexpr int32_t kSlowestRate = 41; // 1 s per sample
    struct Case {
        int32_t trigPosAdj;
        int32_t model;
    };
    for (const Case c : {Case{4'000'000, 35}, Case{2'000'000'000, 46}}) {
        SCOPED_TRACE(c.trigPosAdj);
        DetectModel(static_cast<uint8_t>(c.model));
        CaptureCall call(4096, c.model);
        call.rateIdx = kSlowestRate;
        call.trigPosAdj = c.trigPosAdj;
        SkipCalibration(call.sVal, call.rateIdx);
        const int32_t read = call.Capture1(st_, sh_);
        const int32_t delay = static_cast<int32_t>(
            static_cast<uint32_t>(st_[state::kCompletionTick]) - static_cast<uint32_t>(read));
        EXPECT_GT(delay, 1'000'000'000);
        EXPECT_EQ(call.Poll(st_, sh_), 0) << "a deadline in the past reads an unfinished capture";
        platform::usb::DetachSimulatedDevices();
    }
}

TEST_F(Capture, LowestThresholdIsClampedNotWrapped) {
    DetectModel(35);
    CaptureCall call(4096, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    call.vTshd = {0, 166, 83, 200};
    call.Capture1(st_, sh_);
    EXPECT_EQ(st_[state::kThresholdCode], 4096);
    EXPECT_EQ(st_[state::kThresholdCode + 1], 0);
    EXPECT_EQ(st_[state::kThresholdCode + 3], -838);
    EXPECT_EQ(board_->LevelDacB(), 4095);
}

TEST_F(Capture, ResetRequestRecalibratesBeforeArming) {
    DetectModel(46);
    CaptureCall call(4096, 46);
    SkipCalibration(call.sVal, call.rateIdx);
    sh_[shadow::kRecalRequest] = 1;
    board_->ClearEvents();
    call.Capture1(st_, sh_);
    EXPECT_EQ(sh_[shadow::kRecalRequest], 0);
    EXPECT_EQ(sh_[shadow::kRecalDue], 0);
    // Calibration measurements arm the board several times before the capture's own arm.
    EXPECT_GT(board_->Arms(), 10);
    // A second capture with nothing changed does not calibrate.
    const int arms = board_->Arms();
    call.Capture1(st_, sh_);
    EXPECT_EQ(board_->Arms(), arms + 1);
}

TEST_F(Capture, CalibrationConvergesToTheBoardsErrors) {
    DetectModel(35);
    sim::AnalogModel& a = board_->Analog();
    a.offsetError = {4, -6, 10, 0, 0, 0, 0, 0};
    a.lowGain = {1.25, 1, 1, 0.84, 1, 1, 1, 1};
    a.highGain = {1, 0.84, 1, 1, 1, 1, 1, 1};
    a.refGain = {1, 1.1, 1, 0.9, 1, 1, 1, 1};
    a.streamOffset[1] = {2, -2};
    CaptureCall call(4096, 35);
    call.Capture1(st_, sh_);
    EXPECT_EQ(sh_[shadow::kRecalDue], 0);
    // Offsets in half rows: element 92 + pair + 8 x member.
    EXPECT_EQ(st_[state::kOffsetCal + 0], 4);
    EXPECT_EQ(st_[state::kOffsetCal + 8], -6);
    EXPECT_EQ(st_[state::kOffsetCal + 1], 10);
    EXPECT_EQ(st_[state::kOffsetCal + 9], 0);
    // Trims from the reference step: 100 rows give 18621, 110 rows 10598, 90 rows 26644.
    EXPECT_EQ(st_[state::kGainTrim + 0], 18621);
    EXPECT_EQ(st_[state::kGainTrim + 8], 10598);
    EXPECT_EQ(st_[state::kGainTrim + 9], 26644);
    // Side corrections: 125 rows give 800, 84 rows 1190.
    EXPECT_EQ(st_[state::kLowGainCorrection + 0], 800);
    EXPECT_EQ(st_[state::kLowGainCorrection + 5], 1190);  // position 3
    EXPECT_EQ(st_[state::kHighGainCorrection + 4], 1190); // position 1
    EXPECT_EQ(st_[state::kHighGainCorrection + 0], 1000);
    // Position 1's streams sit 2 rows below and above their mean: the tables take them back.
    const uint8_t* t2 = &sh_[shadow::kCorrectionTables + 256 * 2];
    const uint8_t* t3 = &sh_[shadow::kCorrectionTables + 256 * 3];
    EXPECT_EQ(t2[100], 98);
    EXPECT_EQ(t3[100], 102);
    const uint8_t* t0 = &sh_[shadow::kCorrectionTables];
    EXPECT_EQ(t0[100], 100);
    EXPECT_EQ(t0[0], 3);
    EXPECT_EQ(t0[255], 253);
}

// In one-channel mode a pair's two positions carry one interleaved record: the offset is
// measured on the mean of the pair's four streams and corrected in the first member's element
// alone, which therefore takes the error of both positions (in half rows); the second member's
// element takes no part. Each step truncates toward zero, so a negative error may stop one half
// row short.
TEST_F(Capture, OneChannelCalibrationConvergesPerPair) {
    DetectModel(35);
    sh_[shadow::kInterleave] = 1;
    sim::AnalogModel& a = board_->Analog();
    a.offsetError = {6, 2, -8, -4, 0, 0, 0, 0};
    CaptureCall call(4096, 35);
    call.Capture1(st_, sh_);
    EXPECT_EQ(sh_[shadow::kRecalDue], 0);
    EXPECT_EQ(st_[state::kOffsetCal + 0], 6 + 2);
    EXPECT_NEAR(st_[state::kOffsetCal + 1], -8 - 4, 1);
    EXPECT_EQ(st_[state::kOffsetCal + 8], 0);
    EXPECT_EQ(st_[state::kOffsetCal + 9], 0);
}

TEST_F(Capture, ExternalClockCalibratesOnTheInternalClock) {
    DetectModel(35);
    CaptureCall call(4096, 35);
    call.clockSrc = 1;
    board_->ClearWrites();
    call.Capture1(st_, sh_);
    const auto& w = board_->Writes();
    auto clockWrite = [&](uint8_t code) {
        return std::find_if(w.begin(), w.end(), [&](const sim::DsoBoard::Write& x) {
            return x.reg == 0xAC && (x.value & 0xFE) == code;
        });
    };
    const auto calibration = clockWrite(0xD6); // index 19, internal
    const auto external = clockWrite(0x7A);
    ASSERT_NE(calibration, w.end());
    ASSERT_NE(external, w.end());
    EXPECT_LT(calibration, external);
    EXPECT_EQ(board_->Register(0xAC) & 0xFE, 0x7A);
    // The time base, the delay load, then twice more after the arm.
    EXPECT_EQ(std::count_if(external, w.end(),
                            [](const sim::DsoBoard::Write& x) {
                                return x.reg == 0xAC && (x.value & 0xFE) == 0x7A;
                            }),
              4);
}

TEST_F(Capture, CalibrationWithoutAnsweringPairsUsesThePresets) {
    sim::DsoBoardConfig config = sim::BoardConfigForModel(35);
    config.pairsPresent = 0;
    Attach(config);
    ASSERT_EQ(Detect(), 35);
    CaptureCall call(4096, 35);
    const uint32_t before = clock_.Now();
    call.Capture1(st_, sh_);
    // Fixed waits only: no measurement waited for its 4 s deadline.
    EXPECT_LT(clock_.Now() - before, 4000u);
    EXPECT_EQ(sh_[shadow::kRecalDue], 0);
    // Positions 0..3 (the board's four channels) keep zero offsets.
    for (std::size_t e : {0u, 1u, 8u, 9u})
        EXPECT_EQ(st_[state::kOffsetCal + e], 0);
    // The preset sums (432 x 128) give no step at all: the smallest trim difference.
    EXPECT_EQ(st_[state::kGainTrim], 34667); // the trim of 80 rows, the least it takes
    EXPECT_EQ(st_[state::kLowGainCorrection], 1000);
    EXPECT_EQ(sh_[shadow::kCorrectionTables + 100], 100);
}

TEST_F(Capture, NoDeviceCalibrationEndsAtOnce) {
    ASSERT_EQ(Detect(), 0);
    CaptureCall call(4096, 0);
    const uint32_t before = clock_.Now();
    call.Capture1(st_, sh_);
    EXPECT_LT(clock_.Now() - before, 4000u);
    EXPECT_EQ(sh_[shadow::kRecalDue], 0);
}

// Rows of a known waveform in 3..253, different per channel.
std::vector<uint8_t> Waveform(std::size_t n, int channel) {
    std::vector<uint8_t> row(n);
    for (std::size_t i = 0; i < n; ++i)
        row[i] = static_cast<uint8_t>(20 + (i * (3 + channel) + 17 * channel) % 200);
    return row;
}

std::vector<uint8_t> LogicPattern(std::size_t n, std::size_t hold) {
    std::vector<uint8_t> row(n);
    for (std::size_t i = 0; i < n; ++i)
        row[i] = static_cast<uint8_t>((i / hold) * 37 + 5);
    return row;
}

inline constexpr auto kLongRecord = static_cast<int32_t>(kSpreadRowsMinLength + 4098);

struct ReadbackCase {
    uint8_t model;
    bool oneChannel;
    int rateIdx;
    int32_t length = 4096;
};

class Readback : public Capture, public ::testing::WithParamInterface<ReadbackCase> {};

TEST_P(Readback, KnownMemoryComesBackInTheRows) {
    const ReadbackCase c = GetParam();
    DetectModel(c.model);
    const int32_t length = c.length;
    CaptureCall call(length, c.model);
    call.rateIdx = c.rateIdx;
    sh_[shadow::kInterleave] = c.oneChannel ? 1 : 0;
    SkipCalibration(call.sVal, call.rateIdx);
    call.Capture1(st_, sh_);
    ASSERT_EQ(sh_[shadow::kRecalDue], 0);

    const sim::RecordLayout layout{c.rateIdx, c.oneChannel, length};
    const int channels = sh_[shadow::kChannelCount];
    std::array<std::vector<uint8_t>, 8> expected;
    for (int k = 0; k < channels; ++k) {
        expected[k] = Waveform(static_cast<std::size_t>(length), k);
        if (!c.oneChannel || k % 2 == 0)
            board_->LoadRecord(layout, k, expected[k]);
    }
    const std::size_t hold = c.oneChannel ? 4 : 2;
    const std::vector<uint8_t> logic = LogicPattern(static_cast<std::size_t>(length), hold);
    board_->LoadLogicRecord(layout, logic);
    call.EndCapture(st_, sh_);

    // Heads and tails hold bytes the read did not write; the smoothing reaches a few samples.
    const std::size_t lo = 32, hi = static_cast<std::size_t>(length) - 32;
    for (int k = 0; k < channels; ++k) {
        if (c.oneChannel && k % 2 == 1)
            continue;
        std::vector<uint8_t> reference = expected[k];
        SmoothSamples(reference.data(), reference.size(), 0, reference.size(), c.rateIdx, 2);
        for (std::size_t i = lo; i < hi; ++i)
            ASSERT_EQ(call.rows[k][i], reference[i]) << "channel " << k << " sample " << i;
    }
    for (std::size_t i = lo; i < hi; ++i)
        ASSERT_EQ(call.logic[0][i], logic[i]) << "logic sample " << i;
    EXPECT_EQ(sh_[shadow::kControl] & 1, 0);
}

INSTANTIATE_TEST_SUITE_P(Families, Readback,
                         ::testing::Values(ReadbackCase{35, false, 12}, ReadbackCase{35, true, 12},
                                           ReadbackCase{46, false, 12}, ReadbackCase{46, true, 10},
                                           ReadbackCase{34, false, 12}, ReadbackCase{34, true, 20},
                                           ReadbackCase{44, false, 9}, ReadbackCase{50, false, 12},
                                           ReadbackCase{49, true, 12}, ReadbackCase{38, false, 4}));

// Records long enough that the rows are smoothed on several threads, at the two rates that run
// every smoothing stage, in both modes.
INSTANTIATE_TEST_SUITE_P(LongRecordsAtSlowRates, Readback,
                         ::testing::Values(ReadbackCase{47, false, 9, kLongRecord},
                                           ReadbackCase{47, false, 10, kLongRecord},
                                           ReadbackCase{47, true, 9, kLongRecord},
                                           ReadbackCase{47, true, 10, kLongRecord}));

// Long records at a rate whose smoothing is the final pass alone, in both modes: most of each
// row is composed, looked up and smoothed by the vector kernels, tile after tile.
INSTANTIATE_TEST_SUITE_P(LongRecordsAtAFinalPassRate, Readback,
                         ::testing::Values(ReadbackCase{47, false, 12, kLongRecord},
                                           ReadbackCase{47, true, 12, kLongRecord}));

// Every byte a read-back writes into a row comes from this capture's read or is the fill 0: a
// longer capture before it leaves its bytes (0xEE) in the library's scratch area, and none of
// them may reach the rows of the next one.
TEST_P(Readback, NoRowTakesBytesOfAnEarlierCapture) {
    const ReadbackCase c = GetParam();
    constexpr uint8_t kPoison = 0xEE;
    DetectModel(c.model);
    sh_[shadow::kInterleave] = c.oneChannel ? 1 : 0;
    const int channels = sh_[shadow::kChannelCount];
    auto capture = [&](int32_t length, const std::vector<uint8_t>& analog,
                       const std::vector<uint8_t>& logic) {
        CaptureCall call(length, c.model);
        call.rateIdx = c.rateIdx;
        for (int k = 0; k < 8; ++k)
            call.chanChanged[static_cast<std::size_t>(k)] = 1;
        SkipCalibration(call.sVal, call.rateIdx);
        call.Capture1(st_, sh_);
        const sim::RecordLayout layout{c.rateIdx, c.oneChannel, length};
        for (int k = 0; k < channels; ++k)
            if (!c.oneChannel || k % 2 == 0)
                board_->LoadRecord(layout, k, analog);
        board_->LoadLogicRecord(layout, logic);
        call.EndCapture(st_, sh_);
        return call;
    };
    capture(8192, std::vector<uint8_t>(8192, kPoison), std::vector<uint8_t>(8192, kPoison));

    const int32_t length = 4096;
    std::vector<uint8_t> logic(length);
    for (std::size_t i = 0; i < logic.size(); ++i)
        logic[i] = static_cast<uint8_t>(1 + (i / 4) % 100);
    const CaptureCall call = capture(length, Waveform(length, 0), logic);
    for (int k = 0; k < channels; ++k)
        for (int32_t i = 0; i < length; ++i)
            ASSERT_NE(call.rows[k][i], kPoison) << "channel " << k << " sample " << i;
    for (int32_t i = 0; i < length; ++i)
        ASSERT_NE(call.logic[0][i], kPoison) << "logic sample " << i;
}

// A record longer than the library's fixed scratch area is refused whole: nothing is read, the
// rows keep their bytes, and the read-back answers failure.
TEST_F(Capture, RecordLongerThanTheScratchAreaIsRefused) {
    DetectModel(35);
    const int32_t length = static_cast<int32_t>(kLongestRecord) + 2;
    CaptureCall call(length, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    call.Capture1(st_, sh_);
    for (auto& row : call.rows)
        std::fill(row.begin(), row.end(), uint8_t{0x5A});
    const int blockReads = board_->BlockReads();
    EXPECT_EQ(call.EndCapture(st_, sh_), 0);
    EXPECT_EQ(board_->BlockReads(), blockReads);
    EXPECT_TRUE(
        std::all_of(call.rows[0].begin(), call.rows[0].end(), [](uint8_t b) { return b == 0x5A; }));
}

TEST_F(Capture, TriggerCrossingSetsTheTimeOffsets) {
    DetectModel(46);
    CaptureCall call(4096, 46);
    SkipCalibration(call.sVal, call.rateIdx);
    call.AnalogTrigger(0, 128, true);
    struct Case {
        int32_t trigPosAdj;
        std::size_t step;
        int32_t offset;
    };
    // A step from 100 to 200 at `step`: the crossing lies one sample before it.
    const Case cases[] = {
        {100, 200, 98}, // 199 - 100, less one
        {100, 110, 24}, // a crossing closer than 30 is passed over; none follows: 9 - 1 -> 24
        {100, 400, 35}, // more than 150 after the position
        {0, 60, 58},    // the search starts 8 later near the start: 59 - 0 - 1
    };
    const sim::RecordLayout layout{12, false, 4096};
    for (const Case& c : cases) {
        call.trigPosAdj = c.trigPosAdj;
        call.Capture1(st_, sh_);
        std::vector<uint8_t> row(4096, 100);
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(c.step), row.end(), 200);
        for (int k = 0; k < 4; ++k)
            board_->LoadRecord(layout, k, row);
        call.EndCapture(st_, sh_);
        for (std::size_t e : {0u, 7u, 36u, 39u})
            EXPECT_EQ(call.adjaddr[e], c.offset) << c.step << " element " << e;
        EXPECT_EQ(st_[state::kCrossings], static_cast<int32_t>(c.step) - 1);
    }
}

// A logic-group trigger is located in the logic row after the read-back: from 45 samples past
// the position, the end of the first run that matches the word's defined lanes (rising edge) or
// of the first run that does not (falling edge). A decoy run matches lane 0 but not lane 2; the
// matching run carries lanes the word leaves open.
TEST_F(Capture, LogicGroupTriggerIsFoundInTheLogicRowAfterTheReadBack) {
    constexpr int kTrigLogicGroup = 36;
    struct Case {
        bool rising;
        int32_t offset;
    };
    for (const Case c : {Case{true, 139}, Case{false, 79}}) {
        SCOPED_TRACE(c.rising ? "rising" : "falling");
        DetectModel(35);
        CaptureCall call(4096, 35);
        SkipCalibration(call.sVal, call.rateIdx);
        call.trigLogic = kTrigLogicGroup;
        call.trigPosAdj = 100;
        call.trigseq[0] = 1; // level 0 takes word 1: lane 0 high, lane 2 low
        call.trigBits[0] = '1';
        call.trigBits[2] = '0';
        call.lvEdgeEff[0] = c.rising ? 1 : 0;
        call.Capture1(st_, sh_);
        std::vector<uint8_t> logic(4096, 0x00);
        std::fill(logic.begin() + 150, logic.begin() + 170, 0x05);
        std::fill(logic.begin() + 180, logic.begin() + 240, 0xA1);
        board_->LoadLogicRecord({12, false, 4096}, logic);
        ASSERT_NE(call.EndCapture(st_, sh_), 0);
        ASSERT_EQ(call.logic[0][200], 0xA1);
        for (std::size_t e : {0u, 7u, 36u, 39u})
            EXPECT_EQ(call.adjaddr[e], c.offset) << "element " << e;
        platform::usb::DetachSimulatedDevices();
    }
}

// A capture whose crossing search cannot run (a start before the row, a trigger source beyond
// the eight rows) takes the near offset: neither an earlier capture's crossing nor an extreme
// shift (which overflowed 32 bits) places it.
TEST_F(Capture, SkippedCrossingSearchTakesTheNearOffset) {
    DetectModel(46);
    const sim::RecordLayout layout{12, false, 4096};
    std::vector<uint8_t> row(4096, 100);
    std::fill(row.begin() + 200, row.end(), 200);
    struct Case {
        int32_t trigPosAdj;
        int trigLogic;
    };
    for (const Case c :
         {Case{-1000, 0}, Case{std::numeric_limits<int32_t>::min(), 0}, Case{100, 9}}) {
        SCOPED_TRACE(c.trigPosAdj);
        CaptureCall call(4096, 46);
        SkipCalibration(call.sVal, call.rateIdx);
        call.AnalogTrigger(0, 128, true);
        // An earlier capture leaves its crossing at 199.
        call.Capture1(st_, sh_);
        for (int k = 0; k < 4; ++k)
            board_->LoadRecord(layout, k, row);
        call.EndCapture(st_, sh_);
        ASSERT_EQ(call.adjaddr[0], 98);

        call.trigPosAdj = c.trigPosAdj;
        call.trigLogic = c.trigLogic;
        call.Capture1(st_, sh_);
        call.EndCapture(st_, sh_);
        for (std::size_t e : {0u, 7u, 36u, 39u})
            EXPECT_EQ(call.adjaddr[e], 24) << "element " << e;
    }
}

TEST_F(Capture, FailedReadLeavesRowsPartlyFilledAndTheNextCaptureWorks) {
    DetectModel(35);
    CaptureCall call(4096, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    const sim::RecordLayout layout{12, false, 4096};
    const std::vector<uint8_t> wave = Waveform(4096, 0);
    for (std::size_t fail = 0; fail < 40; fail += 7) {
        call.Capture1(st_, sh_);
        for (int k = 0; k < 4; ++k)
            board_->LoadRecord(layout, k, wave);
        bridge_->FailAt(bridge_->Received() + fail);
        call.EndCapture(st_, sh_);
    }
    call.rows[0].assign(4096, 0);
    call.Capture1(st_, sh_);
    call.EndCapture(st_, sh_);
    std::vector<uint8_t> reference = wave;
    SmoothSamples(reference.data(), reference.size(), 0, reference.size(), 12, 2);
    for (std::size_t i = 32; i < 4000; ++i)
        ASSERT_EQ(call.rows[0][i], reference[i]) << i;
}

TEST_F(Capture, EquivalentTimeRatesUseTheLibrarysBuffers) {
    DetectModel(35); // family A
    CaptureCall call(4096, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    call.rateIdx = 0;
    call.rows[0].assign(4096, 77);
    call.Capture1(st_, sh_);
    EXPECT_EQ(sh_[shadow::kEtCapture], 1);
    call.EndCapture(st_, sh_);
    EXPECT_TRUE(
        std::all_of(call.rows[0].begin(), call.rows[0].end(), [](uint8_t b) { return b == 77; }));
    call.rateIdx = 2;
    call.Capture1(st_, sh_);
    EXPECT_EQ(sh_[shadow::kEtCapture], 0);
}

} // namespace
