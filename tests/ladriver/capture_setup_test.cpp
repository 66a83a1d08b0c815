// Capture set-up against the simulated board set: threshold DAC frames, the trigger memory of a
// small sequencer program, the trigger addresses, the clock register and the pod bits.
#include <vector>

#include "tests/ladriver/la_fixture.h"

namespace la_test {
namespace {

TEST_F(LaTest, ThresholdDacFramesCarryTheLevelsHighByte) {
    Detect({{0, 3}, {2, 4}});
    levels_[0] = 98;
    levels_[1] = 99;
    levels_[2] = 50;
    levels_[30] = 100;
    levels_[6] = 200;
    levels_[7] = 1;
    levels_[8] = -1;
    levels_[32] = 255;
    SlotBuffer rows(16384);
    Start(rows);
    const std::vector<sim::LaDacWrite> expected{
        {0x04, {0x08, 0x98, 16, 0x7F, 0x7F}}, {0x04, {0x08, 0x98, 18, 0x64, 0x64}},
        {0x04, {0x08, 0x98, 20, 0x00, 0x00}}, {0x04, {0x08, 0x98, 22, 0xFF, 0xFF}},
        {0x01, {0x08, 0x98, 16, 0x32, 0x32}}, {0x01, {0x08, 0x98, 18, 0x31, 0x31}},
        {0x01, {0x08, 0x98, 20, 0x31, 0x31}}, {0x01, {0x08, 0x98, 22, 0x19, 0x19}},
    };
    EXPECT_EQ(board_->DacWrites(), expected);
    // Each frame is a 160-byte download after command 5.
    for (const sim::BulkHeader& header : bridge_->BulkHeaders())
        EXPECT_EQ(header, (sim::BulkHeader{1, 0, 0, 0, 160}));
}

TEST_F(LaTest, ProgramWithoutWordsTriggersAtOnce) {
    Detect({{0, 3}});
    SlotBuffer rows(16384);
    EXPECT_EQ(Start(rows), 1);
    EXPECT_TRUE(board_->WritesTo(0).empty());
    // 0x3FFFFF goes out as its low 21 bits.
    EXPECT_EQ(board_->ShiftedAddresses(21), (std::vector<uint32_t>{0x1FFFFF}));
    // The force-trigger bit is the last control-2 value of the set-up.
    EXPECT_TRUE(board_->WritesTo(2).back() & 0x02);

    board_->SetPollStatuses({0x00});
    EXPECT_EQ(Poll(), 4);
    EXPECT_EQ(Poll(), 4);
    // The first armed poll loads the address kept for a short record.
    EXPECT_EQ(board_->ShiftedAddresses(21), (std::vector<uint32_t>{0x1FFFFF, 0x1FF000}));
}

TEST_F(LaTest, WordNumbersOutsideTheTableCountAsNoWord) {
    Detect({{0, 3}});
    program_.SetLane(0, 0, '1');
    program_.word[0] = 513;
    program_.word[1] = -4;
    program_.word[2] = 0x7FFFFFFF;
    SlotBuffer rows(16384);
    Start(rows);
    EXPECT_TRUE(board_->WritesTo(0).empty());
    EXPECT_EQ(board_->ShiftedAddresses(21), (std::vector<uint32_t>{0x1FFFFF}));
}

class SequencerProgram : public LaTest {
  protected:
    void SetUp() override {
        LaTest::SetUp();
        // Word 0: lanes 0 "1", 1 "0", 9 "1", and lane 40 (slot 1) "0".
        program_.SetLane(0, 0, '1');
        program_.SetLane(0, 1, '0');
        program_.SetLane(0, 9, '1');
        program_.SetLane(0, 40, '0');
        // Word 1 as the program hands it over for a level with NOT: "1" and "0" exchanged, and
        // the level's effective edge set.
        program_.SetLane(1, 2, '1');
        program_.word[0] = 1;
        program_.count[0] = 3;
        program_.elseFlag[0] = 1;
        program_.word[1] = 2;
        program_.count[1] = 0x12345;
        program_.unit[1] = 2;
        program_.edge[1] = 1;
        // A Delay level without a word is sent too; a level past it without a word is not.
        program_.mode[2] = 1;
        program_.count[2] = 1000;
        program_.unit[2] = 3;
    }
};

TEST_F(SequencerProgram, TriggerMemoryHoldsValueCareAndSteps) {
    Detect({{0, 3}, {1, 3}});
    SlotBuffer rows(16384);
    Start(rows, 1000);

    const sim::LaTriggerMemory& slot0 = board_->TriggerMemory(0);
    EXPECT_EQ(slot0.value,
              (std::vector<sim::LaWord>{{0, 0, 0x02, 0x01}, {0, 0, 0, 0x04}, {0, 0, 0, 0}}));
    EXPECT_EQ(slot0.care,
              (std::vector<sim::LaWord>{{0, 0, 0x02, 0x03}, {0, 0, 0, 0x04}, {0, 0, 0, 0}}));
    EXPECT_EQ(slot0.steps,
              (std::vector<sim::LaWord>{
                  {0x44, 0x6F, 0xFF, 0xFD}, {0x26, 0x0E, 0xDC, 0xBB}, {0x87, 0x2F, 0xFC, 0x18}}));
    const sim::LaTriggerMemory& slot1 = board_->TriggerMemory(1);
    EXPECT_EQ(slot1.value, (std::vector<sim::LaWord>(3, sim::LaWord{})));
    EXPECT_EQ(slot1.care, (std::vector<sim::LaWord>{{0, 0, 0x01, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_TRUE(slot1.steps.empty());
    // The clock register ends as the set-up left it, after the memory load forced its mode bits.
    const std::vector<uint8_t> clock = board_->WritesTo(1);
    ASSERT_EQ(clock.size(), 3u);
    EXPECT_EQ(clock[1] & 0xE0, 0xC0);
    EXPECT_EQ(clock[2], clock[0]);
}

TEST_F(SequencerProgram, SixteenChannelModeMasksUnusedLanesOfTheCareImage) {
    Detect({{0, 3}});
    program_.SetLane(0, 16, '1'); // slot 0, byte 2: no lane in 16-channel mode
    status_[laj818::kStaChannelMode] = laj818::kMode16Channels;
    SlotBuffer rows(16384);
    Start(rows, 1000);
    const sim::LaTriggerMemory& slot0 = board_->TriggerMemory(0);
    ASSERT_FALSE(slot0.value.empty());
    EXPECT_EQ(slot0.value[0], (sim::LaWord{0, 0x01, 0x02, 0x01}));
    EXPECT_EQ(slot0.care[0], (sim::LaWord{0, 0, 0x02, 0x03}));
}

TEST_F(SequencerProgram, TriggerAddressesFollowPositionAndMode) {
    Detect({{0, 3}});
    status_[laj818::kStaChannelMode] = laj818::kMode16Channels;
    SlotBuffer rows(16384);
    Start(rows, 1000);
    EXPECT_EQ(board_->ShiftedAddresses(21), (std::vector<uint32_t>{0x1FFF06}));

    board_->SetPollStatuses({0x20, 0x00, 0x00, 0x10, 0x20, 0x10, 0x00});
    EXPECT_EQ(Poll(), 0);
    EXPECT_EQ(Poll(), 4);
    EXPECT_EQ(Poll(), 4);
    EXPECT_EQ(Poll(), 1);
    // The second status read of a poll has nothing queued: command 6 and the read alone.
    const std::vector<sim::Request>& log = bridge_->Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].request, usbbridge::kReqCommand);
    EXPECT_EQ(log[log.size() - 2].data, (sim::Bytes{6}));
    EXPECT_EQ(log.back().request, usbbridge::kReqStatus);
    EXPECT_EQ(Poll(), 3);
    // Loaded once, at the first poll after the boards armed.
    EXPECT_EQ(board_->ShiftedAddresses(21), (std::vector<uint32_t>{0x1FFF06, 0x1FF110}));
    EXPECT_EQ(status_[laj818::kStaReg2Shadow] & 0x02, 0); // the poll cleared the force bit
}

TEST_F(SequencerProgram, ExtremeTriggerPositionStaysInTheAddressWidth) {
    Detect({{0, 3}});
    SlotBuffer rows(16384);
    Start(rows, 0x7FFFFFFF);
    const std::vector<uint32_t> shifted = board_->ShiftedAddresses(21);
    ASSERT_EQ(shifted.size(), 1u);
    EXPECT_LT(shifted[0], 1u << 21);
}

struct ClockCase {
    uint8_t code;
    uint8_t source;
    uint8_t mode;
    uint8_t reg1;
};

class ClockRegister : public LaTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockRegister, SetUpWritesDivider) {
    const ClockCase& c = GetParam();
    Detect({{0, 3}});
    status_[laj818::kStaChannelMode] = c.mode;
    SlotBuffer rows(16384);
    Start(rows, 0, 0, c.code, c.source);
    EXPECT_EQ(board_->WritesTo(1), (std::vector<uint8_t>{c.reg1}));
}

INSTANTIATE_TEST_SUITE_P(Codes, ClockRegister,
                         ::testing::Values(ClockCase{1, 0, 2, 0x21}, ClockCase{1, 1, 2, 0x5D},
                                           ClockCase{13, 0, 0, 0xE4}, ClockCase{5, 8, 0, 0xC2},
                                           ClockCase{0, 0, 0, 0xC0}, ClockCase{3, 0, 0, 0xE0},
                                           ClockCase{34, 0, 1, 0x9C}, ClockCase{12, 6, 1, 0x9F}));

TEST_F(LaTest, ControlByteCarriesDeepFlagAndPodBitsFollowPodMode) {
    Detect({{0, 3}, {1, 3}});
    // The library's register-8 shadow keeps the latch line high from an earlier board, so a fresh
    // board may latch a byte at the first register-8 write of the detection: count from here.
    const std::size_t before = board_->ControlBytes().size();
    podMode_[1] = 0;
    SlotBuffer rows(16384);
    Start(rows, 0, 1);
    ASSERT_GT(board_->ControlBytes().size(), before);
    EXPECT_EQ(board_->ControlBytes()[before], 0x01);
    EXPECT_EQ(board_->PodRegister(0) & 0x18, 0x08);
    EXPECT_EQ(board_->PodRegister(1) & 0x18, 0x10);
    // Shadows went back to the program's record.
    EXPECT_EQ(status_[laj818::kStaReg3Shadow] & 0x03, 0x02);
}

TEST_F(LaTest, SetUpWithoutDeviceSendsNothingAndStoresShadows) {
    SlotBuffer rows(16384);
    Attach();
    status_[laj818::kStaReg3Shadow] = 0x81;
    EXPECT_EQ(Start(rows), 1);
    EXPECT_TRUE(bridge_->Log().empty());
    EXPECT_EQ(status_[laj818::kStaReg3Shadow] & 0x03, 0x02);
}

} // namespace
} // namespace la_test

namespace la_test {
namespace {

// Eight boards and all 512 levels sent: the trigger download alone queues 98,304 bytes, more than
// a 16-bit count holds; every word still reaches every board in order.
TEST_F(LaTest, FullTriggerDownloadToEightBoardsArrivesWhole) {
    Detect({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}});
    for (int n = 0; n < 512; ++n) {
        program_.SetLane(n, n % 256, '1');
        program_.word[n] = n + 1;
        program_.count[n] = n;
    }
    SlotBuffer rows(16384);
    Start(rows, 0);
    for (int slot = 0; slot < 8; ++slot) {
        const sim::LaTriggerMemory& memory = board_->TriggerMemory(slot);
        ASSERT_EQ(memory.value.size(), 512u) << slot;
        ASSERT_EQ(memory.care.size(), 512u) << slot;
        for (int n = 0; n < 512; ++n) {
            const int lane = n % 256;
            const bool mine = lane / 32 == slot;
            sim::LaWord expected{};
            if (mine)
                expected[3 - (lane % 32) / 8] = static_cast<uint8_t>(1u << (lane % 8));
            EXPECT_EQ(memory.value[n], expected) << slot << " " << n;
        }
    }
    const sim::LaTriggerMemory& steps = board_->TriggerMemory(0);
    ASSERT_EQ(steps.steps.size(), 512u);
    EXPECT_EQ(steps.steps[511][3], static_cast<uint8_t>(-511));
}

} // namespace
} // namespace la_test
