// The trigger poll, equivalent-time merge, software-paced read-out, force trigger, force
// complete and power through the exports against the simulated board's acquisition.
#include <algorithm>
#include <cmath>

#include "dsodriver/smoothing.h"
#include "tests/dsodriver/capture_call.h"
#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;
using dso_test::CaptureCall;
using dso_test::DsoTest;
using sim::Acquisition;

using Poll = DsoTest;

TEST_F(Poll, NothingGoesOutBeforeTheCompletionTick) {
    DetectModel(35);
    CaptureCall call(4096, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    call.rateIdx = 23; // 10 us per sample: completion 5 + 3 + 50 ms after arming
    call.Capture1(st_, sh_);
    const std::size_t before = bridge_->Received();
    clock_.SetStep(0);
    EXPECT_EQ(call.Poll(st_, sh_), 0);
    EXPECT_EQ(bridge_->Received(), before);
    clock_.SetStep(1);
}

TEST_F(Poll, RealTimeStatusSequenceAndEndToEndRows) {
    DetectModel(35);
    CaptureCall call(4096, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    board_->SetTriggerAfterReads(2);
    board_->SetFillReads(2);
    call.AnalogTrigger(0, 128, true);
    call.Capture1(st_, sh_);
    std::vector<uint8_t> row(4096);
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<uint8_t>(128 + 90 * std::sin(static_cast<double>(i) / 40.0));
    const sim::RecordLayout layout{12, false, 4096};
    for (int k = 0; k < 4; ++k)
        board_->LoadRecord(layout, k, row);
    PassCompletionTime();
    std::vector<uint8_t> statuses;
    for (int n = 0; n < 10; ++n) {
        statuses.push_back(call.Poll(st_, sh_));
        if (statuses.back() == 6)
            break;
    }
    EXPECT_EQ(statuses, (std::vector<uint8_t>{3, 3, 2, 6}));
    // Boards of fewer than eight channels mark the completed real-time capture.
    EXPECT_EQ(sh_[shadow::kPowerReadMode] & 0x10, 0x10);
    call.EndCapture(st_, sh_);
    std::vector<uint8_t> reference = row;
    SmoothSamples(reference.data(), reference.size(), 0, reference.size(), 12, 2);
    for (int k = 0; k < 4; ++k)
        for (std::size_t i = 32; i < 4064; ++i)
            ASSERT_EQ(call.rows[k][i], reference[i]) << k << " " << i;
}

TEST_F(Poll, PacketsOfAPollThatFindsTheBoardWaiting) {
    DetectModel(46);
    CaptureCall call(4096, 46);
    SkipCalibration(call.sVal, call.rateIdx);
    board_->SetTriggerAfterReads(-1);
    call.Capture1(st_, sh_);
    PassCompletionTime();
    const uint8_t control = sh_[shadow::kControl] | 0x01;
    const uint8_t words = sh_[shadow::kTrigWords] & 0x7F;
    const uint8_t trig = sh_[shadow::kTrigControl];
    bridge_->ClearLog();
    EXPECT_EQ(call.Poll(st_, sh_), 3);
    const auto& log = bridge_->Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].request, usbbridge::kReqCommand);
    EXPECT_EQ(log[0].data,
              (sim::Bytes{0xAA, control, 0xA5, words, 0xA9, static_cast<uint8_t>(trig | 1), 0xA9,
                          static_cast<uint8_t>(trig & 0xFE), 0xA6, 0x00}));
    EXPECT_EQ(log[1].request, usbbridge::kReqStatus);
}

TEST_F(Poll, ForceTriggerGoesOutWithTheNextPoll) {
    DetectModel(39);
    CaptureCall call(4096, 39);
    SkipCalibration(call.sVal, call.rateIdx);
    board_->SetTriggerAfterReads(-1);
    board_->SetFillReads(2);
    call.Capture1(st_, sh_);
    PassCompletionTime();
    EXPECT_EQ(call.Poll(st_, sh_), 3);
    EXPECT_EQ(call.Poll(st_, sh_), 3);
    const std::size_t before = bridge_->Received();
    ForceTrigger1(st_, sh_);
    EXPECT_EQ(bridge_->Received(), before);
    EXPECT_EQ(board_->State(), Acquisition::Waiting);
    bridge_->ClearLog();
    EXPECT_EQ(call.Poll(st_, sh_), 2);
    const sim::Bytes& packet = bridge_->Log()[0].data;
    ASSERT_GE(packet.size(), 2u);
    EXPECT_EQ(packet[0], 0xA9);
    EXPECT_EQ(packet[1] & 0x80, 0);
    EXPECT_EQ(call.Poll(st_, sh_), 6);
    // The older forms do the same.
    for (int form = 0; form < 2; ++form) {
        call.Capture1(st_, sh_);
        PassCompletionTime();
        EXPECT_EQ(call.Poll(st_, sh_), 3);
        if (form == 0)
            ForceTrigger(st_, sh_);
        else
            SetForceTrigger(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, st_,
                            sh_);
        EXPECT_EQ(call.Poll(st_, sh_), 2) << form;
    }
}

TEST_F(Poll, ForceCompleteFromEachState) {
    DetectModel(47);
    CaptureCall call(4096, 47);
    SkipCalibration(call.sVal, call.rateIdx);
    struct Case {
        int triggerAfter;
        int fillReads;
        int pollsFirst;
    };
    // Before the completion time, while waiting, while filling.
    for (const Case& c : {Case{-1, 1, 0}, Case{-1, 1, 2}, Case{0, 1000, 2}}) {
        board_->SetTriggerAfterReads(c.triggerAfter);
        board_->SetFillReads(c.fillReads);
        call.rateIdx = 23;
        call.Capture1(st_, sh_);
        if (c.pollsFirst > 0)
            PassCompletionTime();
        for (int n = 0; n < c.pollsFirst; ++n)
            call.Poll(st_, sh_);
        bridge_->ClearLog();
        const int32_t tick = forcecomplete1(st_, sh_);
        EXPECT_EQ(st_[state::kCompletionTick], tick);
        ASSERT_EQ(bridge_->Packets().size(), 1u);
        const sim::Bytes p = bridge_->Packets()[0];
        ASSERT_EQ(p.size(), 8u);
        EXPECT_EQ(p[0], 0xA9);
        EXPECT_EQ(p[1] & 0x80, 0);
        EXPECT_EQ(p[2], 0xAC);
        EXPECT_EQ(p[3] & 0xFE, 0x48);
        EXPECT_EQ(p[4], 0xAA);
        EXPECT_EQ(p[5] & 0x04, 0);
        EXPECT_EQ(p[6], 0xA9);
        EXPECT_EQ(p[7] & 0x60, 0x60);
        EXPECT_EQ(board_->State(), Acquisition::Complete);
        EXPECT_EQ(call.Poll(st_, sh_), 6) << c.pollsFirst << " " << c.triggerAfter;
    }
}

TEST_F(Poll, TestModesWritePatternsAndNeverComplete) {
    DetectModel(35);
    CaptureCall call(4096, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    call.Capture1(st_, sh_);
    PassCompletionTime();
    sh_[shadow::kTestMode] = 5;
    board_->ClearWrites();
    // Thousands of polls queue writes that nothing flushes: the queue flushes itself.
    for (int n = 0; n < 5000; ++n)
        ASSERT_EQ(call.Poll(st_, sh_), 0);
    const auto& w = board_->Writes();
    ASSERT_GE(w.size(), 12u);
    EXPECT_EQ(w[0], (sim::DsoBoard::Write{0xAF, 0x55}));
    EXPECT_EQ(w[4].reg, 0xA8);
    EXPECT_EQ(w[8], (sim::DsoBoard::Write{0xAF, 0xAA}));
    EXPECT_EQ(w[11], (sim::DsoBoard::Write{0xDF, 0xAA}));
    sh_[shadow::kTestMode] = 3;
    call.Poll(st_, sh_);
    EXPECT_EQ(sh_[shadow::kMode] & 12, 12);
    sh_[shadow::kTestMode] = 6; // the poll works normally
    EXPECT_NE(call.Poll(st_, sh_), 0);
}

// A trigger step at `at` (a ramp over four samples through 128), then a wave that never falls
// back to the level: one rising crossing per pass.
uint8_t StepThenWave(double x, double at) {
    if (x < at)
        return 40;
    if (x < at + 4)
        return static_cast<uint8_t>(40 + 44 * (x - at));
    return static_cast<uint8_t>(
        std::lround(180 + 40 * std::sin(2 * 3.14159265358979 * (x - at) / 40)));
}

TEST_F(Poll, EquivalentTimeRecordMatchesTheWaveform) {
    DetectModel(35); // family A, normal mode, RateIdx 6: N = 2, 20 segments
    const int32_t length = 4096;
    CaptureCall call(length, 35);
    call.rateIdx = 6;
    call.trigPosAdj = 0;
    SkipCalibration(call.sVal, call.rateIdx);
    call.AnalogTrigger(0, 128, true);
    constexpr double kStep = 100;
    board_->SetPasses({6, false, length}, 4, [&](int, double t) { return StepThenWave(t, kStep); },
                      {0.1, 0.6, 0.35, 0.85});
    std::vector<uint8_t> statuses;
    for (int pass = 0; pass < 40; ++pass) {
        call.Capture1(st_, sh_);
        PassCompletionTime();
        uint8_t s = 0;
        for (int n = 0; n < 10 && (s == 0 || s == 2 || s == 3); ++n)
            s = call.Poll(st_, sh_);
        statuses.push_back(s);
        if (s == 6)
            break;
    }
    ASSERT_EQ(statuses.size(), 20u);
    EXPECT_TRUE(
        std::all_of(statuses.begin(), statuses.end() - 1, [](uint8_t s) { return s == 8; }));
    EXPECT_EQ(statuses.back(), 6);
    EXPECT_EQ(sh_[shadow::kEtComplete], 1);
    EXPECT_EQ(sh_[shadow::kEtSegments], 0);
    // Output sample i lies i / N - 1 samples after the crossing; the crossing of the ramp is
    // 88 / 44 = 2 samples after its start. The record is compared with the waveform sampled so
    // and smoothed as the finished record is (strength 1 at RateIdx 6), away from the step:
    // within 5 rows at worst and 3 on average (a record shifted by one sample is off by 7 and
    // 3.7; the wave moves up to 6.3 rows per sample).
    std::vector<uint8_t> expected(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = StepThenWave(static_cast<double>(i) / 2 - 1 + kStep + 2, kStep);
    SmoothSamples(expected.data(), expected.size(), 0, expected.size(), 6, 1);
    int worst = 0;
    double total = 0;
    for (std::size_t i = 24; i < 4000; ++i) {
        worst = std::max(worst, std::abs(expected[i] - call.rows[0][i]));
        total += std::abs(expected[i] - call.rows[0][i]);
    }
    EXPECT_LE(worst, 5);
    EXPECT_LE(total / 3976, 3.0);
    EXPECT_EQ(call.rows[1][500], call.rows[0][500]); // every merged channel
}

TEST_F(Poll, SoftwareReadoutPacesItsPoints) {
    DetectModel(35);
    CaptureCall call(1024, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    call.Capture1(st_, sh_);
    board_->SetLiveSamples(
        0, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    board_->SetLiveSamples(1, {50});
    board_->SetLiveSamples(4, {0x5A});
    std::fill(call.rows[2].begin(), call.rows[2].end(), 7);
    struct Case {
        int32_t rateIdx;
        int32_t points;
        uint32_t periodMs;
    };
    for (const Case& c : {Case{35, 20, 10}, Case{36, 20, 20}, Case{37, 10, 50}, Case{38, 10, 100},
                          Case{39, 5, 200}, Case{40, 2, 500}, Case{41, 1, 1000}}) {
        auto r = call.RowPointers();
        const std::size_t ticksBefore = board_->LiveReadTicks().size();
        const int32_t n = softwareget(0, r[0], r[1], r[2], r[3], call.logic[0].data(),
                                      call.logic[1].data(), st_, sh_, c.rateIdx, 1024, 9);
        EXPECT_EQ(n, c.points);
        // Channel 0, channel 1 and the logic byte per point; channel count 9 reads two.
        const auto& ticks = board_->LiveReadTicks();
        ASSERT_EQ(ticks.size() - ticksBefore, static_cast<std::size_t>(3 * c.points));
        const uint32_t start = static_cast<uint32_t>(st_[state::kPacingStartTick]);
        for (int32_t p = 0; p < c.points; ++p)
            EXPECT_GE(ticks[ticksBefore + 3 * p] - start, c.periodMs * p) << c.rateIdx;
        if (c.points > 1) {
            EXPECT_LT(ticks[ticksBefore + 3 * (c.points - 1)] - start,
                      c.periodMs * (c.points - 1) + 20);
        }
    }
    EXPECT_EQ(call.rows[1][0], 50);
    EXPECT_EQ(call.logic[0][0], 0x5A);
    EXPECT_EQ(call.rows[2][0], 7);   // channel 2 is not read with two channels
    EXPECT_EQ(call.rows[0][5], 128); // the first call of a record clears the rows
}

TEST_F(Poll, SoftwareReadoutStopsAtTheRecordEnd) {
    DetectModel(46);
    CaptureCall call(1024, 46);
    SkipCalibration(call.sVal, call.rateIdx);
    call.Capture1(st_, sh_);
    board_->SetLiveSamples(0, {99});
    std::vector<uint8_t> row(1024 + 32, 0xEE);
    uint8_t* none = nullptr;
    EXPECT_EQ(softwareget(1020, row.data(), none, none, none, none, none, st_, sh_, 35, 1024, 2),
              20);
    EXPECT_EQ(row[1023], 99);
    for (std::size_t i = 1024; i < row.size(); ++i)
        ASSERT_EQ(row[i], 0xEE) << i;
    EXPECT_EQ(softwareget(0, row.data(), none, none, none, none, none, st_, sh_, 31, 1024, 2), 0);
}

TEST_F(Poll, PowerOffSwitchesTheAnalogSectionOff) {
    DetectModel(35);
    EXPECT_EQ(board_->Register(0xAB) & 0x40, 0x40);
    const uint32_t before = clock_.Now();
    PowerOff1(st_, sh_);
    EXPECT_EQ(board_->Register(0xAB) & 0x40, 0);
    EXPECT_GE(clock_.Now() - before, 100u);
    sh_[shadow::kPowerReadMode] |= 0x40;
    PowerOff(st_, sh_);
    EXPECT_EQ(board_->Register(0xAB) & 0x40, 0);
}

// Demo mode: with no instrument from the start the no-device backend answers as always, the poll
// "filling" for ever once the completion time has passed, and nothing reports a vanished device.
TEST_F(Poll, WithoutAnInstrumentFromTheStartThePollFillsForEver) {
    ASSERT_EQ(Detect(), 0);
    CaptureCall call(2048, 0);
    call.Capture1(st_, sh_);
    PassCompletionTime();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(call.Poll(st_, sh_), 2);
    EXPECT_EQ(call.EndCapture(st_, sh_), 1);
}

TEST_F(Poll, UnplugAtEveryRequestOfACaptureEndsCleanly) {
    // Count the requests of one whole capture.
    DetectModel(35);
    CaptureCall call(2048, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    const std::size_t start = bridge_->Received();
    call.Capture1(st_, sh_);
    PassCompletionTime();
    while (call.Poll(st_, sh_) != 6) {
    }
    call.EndCapture(st_, sh_);
    const std::size_t total = bridge_->Received() - start;
    for (std::size_t n = 0; n < total; ++n) {
        SCOPED_TRACE(n);
        bridge_->VanishAt(bridge_->Received() + n);
        call.Capture1(st_, sh_);
        PassCompletionTime();
        uint8_t s = 0;
        for (int k = 0; k < 20 && s != 6 && s != kPollDeviceGone; ++k) {
            s = call.Poll(st_, sh_);
            ASSERT_TRUE(s == 0 || s == 2 || s == 3 || s == 6 || s == kPollDeviceGone) << int(s);
        }
        // The poll tells a vanished device at once instead of "filling" for ever.
        EXPECT_EQ(s == kPollDeviceGone, bridge_->Gone());
        // A read-back that lost its device answers failure; one that ended first answers the
        // flush's success.
        const int16_t end = call.EndCapture(st_, sh_);
        EXPECT_EQ(end == 0, bridge_->Gone());
        if (bridge_->Gone()) {
            EXPECT_EQ(call.Poll(st_, sh_), kPollDeviceGone);
        }
        platform::usb::DetachSimulatedDevices();
        DetectModel(35);
        SkipCalibration(call.sVal, call.rateIdx);
    }
}

} // namespace
