// Capture, poll and read-back through the older driver's exports against the simulated board.
#include <algorithm>
#include <array>
#include <vector>

#include "render/legacy/capture_setup.h"
#include "tests/legacy/legacy_fixture.h"

namespace {

using legacy_test::LegacyTest;
namespace state = outr5::legacy::state;
namespace shadow = outr5::legacy::shadow;

inline constexpr int32_t kRowLen = 1000;
inline constexpr int32_t kRowAlloc = 1100;
inline constexpr uint8_t kSentinel = 0xEE;

class LegacyCapture : public LegacyTest {
  protected:
    // Detects a board of `model` (one pair answers) with the calibration disabled.
    void Start(uint8_t identity, uint8_t model) {
        Attach({identity, 1});
        ASSERT_EQ(Detect(), model);
        model_ = model;
        Sh()[shadow::kCalDisabled] = 1;
        for (auto& row : rows_)
            row.assign(kRowAlloc, kSentinel);
    }
    struct Call {
        int32_t rateIdx = 12;
        int32_t recLen = 1024;
        int32_t trigPos = 400;
        int32_t source = 0;
        uint8_t level = 128;   // the analog level; the pattern of a logic source
        uint8_t openLanes = 0; // a logic source's lanes that take no part
    };
    template <typename F> auto Run(F f, const Call& c) {
        return f(rows_[0].data(), rows_[1].data(), rows_[2].data(), rows_[3].data(),
                 rows_[4].data(), rows_[5].data(), c.recLen, 6, model_, st_, Sh(), codes_.data(),
                 c.rateIdx, c.source, slopes_.data(), c.level, c.openLanes, 0, 0, 0, 0, 0, 0, 40,
                 40, 40, 40, couplings_.data(), probes_.data(), c.trigPos, voff_.data(), 0, 0,
                 adjust_.data(), kRowLen);
    }
    void Capture(const Call& c) { Run(outr5::capture, c); }
    uint8_t Poll(const Call& c) { return Run(outr5::GetTrigStat, c); }
    void End(const Call& c) { Run(outr5::EndCapture, c); }
    void PassCompletionTime() {
        const uint32_t due = static_cast<uint32_t>(st_[state::kCompletionTick]);
        if (static_cast<int32_t>(due - clock_.Now()) > 0)
            clock_.Advance(due - clock_.Now());
    }

    int32_t model_ = 0;
    std::array<std::vector<uint8_t>, 6> rows_;
    std::array<uint8_t, 40> codes_{};
    std::array<uint8_t, 40> slopes_{};
    std::array<uint8_t, 8> couplings_{};
    std::array<uint8_t, 8> probes_{};
    std::array<int32_t, 8> voff_{128, 128, 128, 128, 128, 128, 128, 128};
    std::array<int32_t, 40> adjust_{};
};

// Position 0 steps from 200 down to 50 at sample 500; position 1 is flat; the logic stream
// counts.
uint8_t StepSamples(int stream, int, std::size_t i) {
    if (stream == 0)
        return i < 500 ? 200 : 50;
    if (stream == 1)
        return 77;
    return static_cast<uint8_t>(i);
}

TEST_F(LegacyCapture, RealTimeCapturePollAndReadBack) {
    Start(0x0, 27);
    board_->SetSamples(1024, StepSamples);
    board_->SetTriggerAfterReads(1);
    board_->SetFillReads(2);
    const Call call;
    Capture(call);
    EXPECT_EQ(st_[state::kRecordLength], 1024);
    EXPECT_EQ(Sh()[shadow::kEquivalentTime], 0);
    const int arms = board_->Arms();
    EXPECT_GE(arms, 1);

    // Before the completion tick the poll touches no register.
    st_[state::kCompletionTick] = static_cast<int32_t>(clock_.Now() + 1000);
    board_->ClearWrites();
    EXPECT_EQ(Poll(call), 0);
    EXPECT_TRUE(board_->Writes().empty());
    PassCompletionTime();
    EXPECT_EQ(Poll(call), 3);
    EXPECT_EQ(Poll(call), 2);
    EXPECT_EQ(Poll(call), 6);
    EXPECT_EQ(Sh()[shadow::kRecordMerged], 0);

    End(call);
    EXPECT_EQ(board_->BlockReads(), 1);
    // The rows end at rowLen; what lies beyond was not written.
    for (std::size_t i = 0; i < kRowLen; ++i) {
        // The final smoothing pass touches the samples next to the step only.
        if (i < 490 || i > 510) {
            ASSERT_EQ(rows_[0][i], i < 500 ? 200 : 50) << i;
        }
        ASSERT_EQ(rows_[1][i], 77) << i;
        ASSERT_EQ(rows_[4][i], static_cast<uint8_t>(i)) << i;
    }
    for (std::size_t r = 0; r < 6; ++r)
        for (std::size_t i = kRowLen; i < kRowAlloc; ++i)
            ASSERT_EQ(rows_[r][i], kSentinel) << r << "/" << i;
    // Falling crossing at 500: pass entry 499, 99 beyond the trigger position, adjustment 98.
    EXPECT_EQ(Sh()[shadow::kMarkCount], 1);
    EXPECT_EQ(st_[state::kPassTable], 499);
    for (std::size_t e : {0u, 7u, 36u, 39u})
        EXPECT_EQ(adjust_[e], 98) << e;
}

TEST_F(LegacyCapture, FlatTraceAndMissingTriggerRowGiveTheDefaultAdjustment) {
    Start(0x0, 27);
    board_->SetSamples(1024, [](int, int, std::size_t) { return uint8_t{200}; });
    Call call;
    Capture(call);
    End(call);
    // No crossing: past 250 samples the search takes the extreme of its window as the mark,
    // which lies before the trigger position and counts as far (unsigned) beyond it.
    EXPECT_EQ(Sh()[shadow::kMarkCount], 2);
    EXPECT_EQ(adjust_[0], 20);
    // Source 5 has no row among the six: no mark at all.
    call.source = 5;
    adjust_[0] = 0;
    Capture(call);
    End(call);
    EXPECT_EQ(Sh()[shadow::kMarkCount], 0);
    EXPECT_EQ(adjust_[0], 20);
}

// A logic source's mark is found in the first logic row from five samples past the trigger
// position: the entry into the pattern (slope 0) or the exit from it. A decoy run matches lane 0
// but not lane 2; the matching run carries lanes the pattern leaves open.
TEST_F(LegacyCapture, LogicSourceMarkIsFoundInTheLogicRow) {
    constexpr int32_t kLogicSourceFirst = 36;
    struct Case {
        uint8_t slope;
        int32_t adjustment;
    };
    for (const Case c : {Case{0, 59}, Case{1, 119}}) {
        SCOPED_TRACE(static_cast<int>(c.slope));
        Start(0x0, 27);
        board_->SetSamples(1024, [](int stream, int, std::size_t i) -> uint8_t {
            if (stream < 2)
                return 100;
            if (i >= 420 && i < 440)
                return 0x05;
            return i >= 460 && i < 520 ? 0xA1 : 0x00;
        });
        Call call;
        call.source = kLogicSourceFirst;
        call.level = 0x01;     // lane 0 high, lane 2 low
        call.openLanes = 0xFA; // every other lane open
        slopes_[kLogicSourceFirst] = c.slope;
        Capture(call);
        End(call);
        ASSERT_EQ(rows_[4][470], 0xA1);
        for (std::size_t e : {0u, 7u, 36u, 39u})
            EXPECT_EQ(adjust_[e], c.adjustment) << e;
        platform::usb::DetachSimulatedDevices();
    }
}

TEST_F(LegacyCapture, NormalModeIndexFourIsRealTimeAndReachesTheCallerRows) {
    Start(0x0, 27);
    board_->SetSamples(1024, StepSamples);
    Call call;
    call.rateIdx = 4;
    Capture(call);
    EXPECT_EQ(Sh()[shadow::kEquivalentTime], 0);
    End(call);
    EXPECT_EQ(rows_[1][10], 77);
}

TEST_F(LegacyCapture, WithoutDeviceThePollFillsForEver) {
    Attach({0x0, 1, false}); // the handshake fails: no device
    model_ = Detect();
    EXPECT_EQ(model_, 0);
    model_ = 28;
    for (auto& row : rows_)
        row.assign(kRowAlloc, kSentinel);
    Sh()[shadow::kCalDisabled] = 1;
    const Call call;
    Capture(call);
    PassCompletionTime();
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(Poll(call), 2);
    End(call);
    EXPECT_EQ(rows_[0][0], kSentinel);
}

// The force export clears the trigger-control bit that holds the trigger back, on the first
// board, in the shadow and on the board (it goes out with the next flush, here the poll's).
TEST_F(LegacyCapture, ForceTriggerClearsTheHoldBitOfTheFirstBoard) {
    Start(0x0, 27);
    board_->SetSamples(1024, StepSamples);
    const Call call;
    Capture(call);
    ASSERT_NE(Sh()[shadow::kTrigControl] & 0x80, 0);
    outr5::ForceTrigger(st_, Sh());
    EXPECT_EQ(Sh()[shadow::kTrigControl] & 0x80, 0);
    PassCompletionTime();
    Poll(call);
    EXPECT_EQ(board_->Register(0xA9) & 0x80, 0);
}

// A whole capture with the board unplugged at each of its requests in turn: the poll tells the
// loss instead of "filling" for ever, no row takes bytes that never arrived, and a board plugged
// in again captures whole.
TEST_F(LegacyCapture, UnplugAtEveryRequestOfACapture) {
    const Call call;
    auto capture = [&] {
        Capture(call);
        PassCompletionTime();
        uint8_t s = 0;
        for (int k = 0; k < 10 && s != 6 && s != outr5::kPollDeviceGone; ++k)
            s = Poll(call);
        End(call);
        return s;
    };
    auto plug = [&] {
        platform::usb::DetachSimulatedDevices();
        Start(0x0, 27);
        board_->SetSamples(1024, StepSamples);
    };
    plug();
    const std::size_t base = bridge_->Received();
    ASSERT_EQ(capture(), 6);
    const std::size_t requests = bridge_->Received() - base;
    ASSERT_GT(requests, 10u);
    for (std::size_t n = 0; n < requests; ++n) {
        SCOPED_TRACE(n);
        plug();
        bridge_->VanishAt(bridge_->Received() + n);
        const uint8_t s = capture();
        EXPECT_TRUE(s == 6 || s == outr5::kPollDeviceGone) << int(s);
        EXPECT_EQ(Poll(call), outr5::kPollDeviceGone);
        for (std::size_t i = 0; i < kRowLen; ++i)
            ASSERT_TRUE(rows_[1][i] == 77 || rows_[1][i] == kSentinel) << i;
    }
    plug();
    ASSERT_EQ(capture(), 6);
    EXPECT_EQ(rows_[1][10], 77);
    EXPECT_EQ(rows_[4][300], static_cast<uint8_t>(300));
}

// A square wave of period 64 whose falling edges move by one sample from pass to pass.
uint8_t SquareSamples(int stream, int arm, std::size_t i) {
    if (stream == 0 || stream == 1)
        return ((i + static_cast<std::size_t>(arm)) / 32) % 2 == 0 ? 200 : 60;
    return static_cast<uint8_t>(i);
}

// An equivalent-time capture starts its record afresh when the sequence restarts, the rate
// changed since the last one or a calibration is due: the record of each position, from 80
// samples before its base, and the hit counts are cleared; anything else keeps its bytes. With
// none of the three the record goes on merging into what it holds.
TEST_F(LegacyCapture, EquivalentTimeRecordIsClearedWhenASequenceStartsAfresh) {
    namespace legacy = outr5::legacy;
    constexpr uint8_t kOld = 0x77;
    struct Case {
        const char* name;
        uint8_t restart;
        uint8_t lastRate;
        bool cleared;
    };
    for (const Case c : {Case{"sequence restart", 1, 0, true}, Case{"rate changed", 0, 5, true},
                         Case{"merging on", 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        platform::usb::DetachSimulatedDevices();
        Start(0xE, 34);
        uint8_t* record = &Sh()[outr5::legacy::kSampleBuffers];
        std::fill(record, record + outr5::legacy::kSampleBufferSize, kOld);
        Sh()[shadow::kSequenceRestart] = c.restart;
        Sh()[shadow::kCalRateIdx] = c.lastRate;
        Sh()[shadow::kCalDue] = 0;
        const std::size_t base = static_cast<std::size_t>(st_[state::kRecordBase]);
        Call call;
        call.rateIdx = 0; // equivalent-time
        Capture(call);
        ASSERT_EQ(Sh()[shadow::kEquivalentTime], 1);
        const uint8_t inside = c.cleared ? 0 : kOld;
        EXPECT_EQ(record[base - legacy::kRecordLead - 1], kOld);
        EXPECT_EQ(record[base - legacy::kRecordLead], inside);
        EXPECT_EQ(record[base + 1000], inside);
        EXPECT_EQ(record[legacy::kHitCounts], inside);
        EXPECT_EQ(record[legacy::kHitCounts + legacy::kHitCountSize - 1], inside);
        EXPECT_EQ(record[legacy::kHitCounts + legacy::kHitCountSize], kOld);
    }
}

TEST_F(LegacyCapture, EquivalentTimePassesMergeUntilTheRecordIsComplete) {
    Start(0xE, 34);
    board_->SetSamples(1024, SquareSamples);
    board_->SetTriggerAfterReads(0);
    board_->SetFillReads(0);
    Call call;
    call.rateIdx = 0; // f = 80, P = 160, 3200 more samples
    call.trigPos = 800;
    Capture(call);
    EXPECT_EQ(Sh()[shadow::kEquivalentTime], 1);
    int merged = 0;
    uint8_t status = 0;
    for (int poll = 0; poll < 400 && status != 6; ++poll) {
        PassCompletionTime();
        status = Poll(call);
        ASSERT_TRUE(status == 8 || status == 6) << int(status);
        if (status == 8) {
            ++merged;
            EXPECT_LE(Sh()[shadow::kPassCounter], 160);
            EXPECT_EQ(adjust_[0], 0);
        }
    }
    ASSERT_EQ(status, 6);
    // Several marks per pass: far fewer polls than passes.
    EXPECT_GT(merged, 0);
    EXPECT_LT(merged, 160);
    EXPECT_EQ(Sh()[shadow::kRecordMerged], 1);
    EXPECT_EQ(Sh()[shadow::kSequenceRestart], 1);
    EXPECT_EQ(Sh()[shadow::kPassCounter], 0);
    // The merged record reached the caller's rows up to rowLen and no further.
    EXPECT_TRUE(std::any_of(rows_[0].begin(), rows_[0].begin() + kRowLen,
                            [](uint8_t v) { return v != kSentinel; }));
    for (std::size_t r = 0; r < 6; ++r)
        for (std::size_t i = kRowLen; i < kRowAlloc; ++i)
            ASSERT_EQ(rows_[r][i], kSentinel) << r << "/" << i;
    // The record is complete: the read-back export reads nothing.
    const int reads = board_->BlockReads();
    End(call);
    EXPECT_EQ(board_->BlockReads(), reads);
}

} // namespace

namespace {

TEST_F(LegacyCapture, DeepOneChannelRecordStaysInsideTheInternalBuffers) {
    Start(0x2, 42); // G2, one pair
    Sh()[shadow::kOneChannel] = 1;
    // R above 524288 in one-channel mode: a 2 MiB read-back per position for a 1 MiB buffer.
    const std::size_t block = 2 * 1048576;
    board_->SetSamples(block, [](int stream, int, std::size_t i) {
        return stream < 8 ? static_cast<uint8_t>(((i / 40) % 2) ? 60 : 200) : uint8_t{0x5A};
    });
    board_->SetTriggerAfterReads(0);
    board_->SetFillReads(0);
    Call call;
    call.rateIdx = 0; // f = 100 in one-channel mode on G2
    call.recLen = 600000;
    call.trigPos = 1000;
    Capture(call);
    PassCompletionTime();
    EXPECT_EQ(Poll(call), 8);
    const std::size_t e = static_cast<std::size_t>(st_[state::kRecordBase]);
    const uint8_t* buffer0 = &Sh()[outr5::legacy::kSampleBuffers];
    const uint8_t* buffer1 = buffer0 + outr5::legacy::kSampleBufferSize;
    // The raw pass ends below the merge's reach; the merge starts two factors before the base.
    EXPECT_NE(buffer0[e - 401], 0);
    for (std::size_t i = e - 400; i < e - 200; ++i)
        ASSERT_EQ(buffer0[i], 0) << i;
    // Nothing of position 0 spilled into position 1's buffer beyond its own raw pass.
    for (std::size_t i = e - 400; i < e - 200; ++i)
        ASSERT_EQ(buffer1[i], 0) << i;
    // The record stops at the hit counts: the counts of this pass are whole.
    int hits = 0;
    for (std::size_t i = 0; i < 256; ++i)
        hits += buffer0[0xC0A03 + i];
    EXPECT_EQ(hits, Sh()[shadow::kPassCounter]);
}

TEST_F(LegacyCapture, ZeroRowLengthWritesNothingIntoTheCallerRows) {
    Start(0x0, 27);
    board_->SetSamples(1024, StepSamples);
    const Call call;
    Run(outr5::capture, call);
    outr5::EndCapture(rows_[0].data(), rows_[1].data(), rows_[2].data(), rows_[3].data(),
                      rows_[4].data(), rows_[5].data(), 1024, 6, model_, st_, Sh(), codes_.data(),
                      12, 0, slopes_.data(), 128, 0, 0, 0, 0, 0, 0, 0, 40, 40, 40, 40,
                      couplings_.data(), probes_.data(), 400, voff_.data(), 0, 0, adjust_.data(),
                      0);
    for (const auto& row : rows_)
        EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](uint8_t v) { return v == kSentinel; }));
}

TEST_F(LegacyCapture, CorruptRecordBaseMergesNothing) {
    Start(0xE, 34);
    board_->SetSamples(1024, SquareSamples);
    board_->SetTriggerAfterReads(0);
    board_->SetFillReads(0);
    Call call;
    call.rateIdx = 0;
    call.trigPos = 800;
    Capture(call);
    st_[state::kRecordBase] = 0x7FFFFFF0;
    PassCompletionTime();
    EXPECT_EQ(Poll(call), 8);
    EXPECT_EQ(Sh()[shadow::kPassCounter], 0);
}

TEST_F(LegacyCapture, TestModesWriteTheModeRegistersOnly) {
    Start(0x0, 27);
    const Call call;
    struct Case {
        uint8_t mode;
        std::vector<sim::LegacyBoard::Write> writes;
    };
    for (const Case& c : {Case{3, {{0xA8, 0x0C}, {0xB8, 0x0C}, {0xC8, 0x0C}, {0xD8, 0x0C}}},
                          Case{5,
                               {{0xA8, 0x55},
                                {0xB8, 0x55},
                                {0xC8, 0x55},
                                {0xD8, 0x55},
                                {0xA8, 0xAA},
                                {0xB8, 0xAA},
                                {0xC8, 0xAA},
                                {0xD8, 0xAA}}}}) {
        for (std::size_t i = 0; i < 4; ++i)
            Sh()[shadow::kMode + i] = 0;
        Sh()[shadow::kTestMode] = c.mode;
        st_[state::kCompletionTick] = static_cast<int32_t>(clock_.Now());
        board_->ClearWrites();
        EXPECT_EQ(Poll(call), 0);
        // A status read flushes the queue; the test mode sent nothing else.
        Sh()[shadow::kTestMode] = 0;
        Poll(call);
        ASSERT_GE(board_->Writes().size(), c.writes.size());
        EXPECT_TRUE(std::equal(c.writes.begin(), c.writes.end(), board_->Writes().begin()))
            << int(c.mode);
    }
}

} // namespace

namespace {

TEST_F(LegacyCapture, FirstCaptureCalibratesThenRestoresTheFrontEnd) {
    Start(0x0, 27);
    Sh()[shadow::kCalDisabled] = 0;
    codes_[0] = 2; // ladder step 2 selects gain 4, direct
    couplings_[0] = 1;
    const int readsBefore = board_->StatusReads();
    Capture(Call{});
    EXPECT_EQ(Sh()[shadow::kCalDue], 0);
    EXPECT_EQ(Sh()[shadow::kCalBookkept], 0x55);
    // The measurements of the calibration waited for their captures on the status register.
    EXPECT_GT(board_->StatusReads(), readsBefore);
    // The grounded calibration word is gone: the caller's ranges are loaded again.
    EXPECT_EQ(board_->FrontEndWord(0), 0xC13Cu);
    EXPECT_EQ(Sh()[shadow::kRelay], 0xC1);
    EXPECT_EQ(Sh()[shadow::kGain], 0x3C);
    // A second capture with the same settings does not calibrate again: no measurement.
    const int reads = board_->StatusReads();
    Capture(Call{});
    EXPECT_EQ(board_->StatusReads(), reads);
}

} // namespace
