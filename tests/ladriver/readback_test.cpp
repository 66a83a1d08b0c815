// The trigger poll and the read-back against the simulated board set: bank contents into the
// caller's rows, the trigger located where the board put it, and the bounds of the caller's rows.
#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

#include "tests/ladriver/la_fixture.h"

namespace la_test {
namespace {

// A record whose lane 0 is high at samples [from, to) and low elsewhere; other bits vary.
sim::Bytes PulseRow(std::size_t length, std::size_t from, std::size_t to) {
    sim::Bytes row(length);
    for (std::size_t k = 0; k < length; ++k)
        row[k] = static_cast<uint8_t>((k * 2 & 0xFE) | (k >= from && k < to ? 1 : 0));
    return row;
}

class ReadBack : public LaTest {
  protected:
    static constexpr std::size_t kCount = 8192;

    // Each bank of slot 0 is the inverse of the read-back of a known row.
    void LoadBanks(int slot = 0) {
        for (int bank = 0; bank < 5; ++bank) {
            expected_[bank] = PulseRow(kCount, 0, 0);
            std::transform(expected_[bank].begin(), expected_[bank].end(), expected_[bank].begin(),
                           [bank](uint8_t v) { return static_cast<uint8_t>(v + bank * 50); });
            board_->SetBank(slot, bank, sim::LaBankFromRow(expected_[bank], kCount));
        }
    }
    std::array<sim::Bytes, 5> expected_;
};

TEST_F(ReadBack, ThirtyTwoChannelBanksLandInTheLogicRows) {
    Detect({{0, 4}});
    LoadBanks();
    SlotBuffer rows(kCount + 1024);
    std::fill(rows.bytes.begin(), rows.bytes.end(), 0x5A);
    EXPECT_EQ(End(rows), 0);
    EXPECT_EQ(board_->BankReads(0), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(bridge_->BulkLengths(), std::vector<uint32_t>(5, kCount));
    for (int r = 0; r < 5; ++r) {
        const std::vector<uint8_t> row = rows.RowCopy(r);
        // Sample 0 is the byte before the bank, the scratch buffer's first (left from earlier
        // use, one byte for every row); the bank follows it.
        EXPECT_EQ(row[0], rows.Row(0)[0]) << r;
        EXPECT_TRUE(std::equal(row.begin() + 1, row.begin() + kCount, expected_[r].begin() + 1))
            << r;
        EXPECT_EQ(row[kCount], 0x5A) << r;
    }
    // No defined trigger bit: the 32-channel default offsets.
    EXPECT_EQ(std::vector<int32_t>(timeAdj_.begin(), timeAdj_.begin() + 5),
              (std::vector<int32_t>{10, 10, 10, 10, 0}));
}

TEST_F(ReadBack, LongRecordReadsWholeBanksOfTheMemoryCode) {
    Detect({{0, 4}});
    recLen_[0] = 69001;
    SlotBuffer rows(0x40400);
    End(rows);
    EXPECT_EQ(bridge_->BulkHeaders().size(), 5u * 5); // 0x40000 bytes: five chunks a bank
    const std::vector<uint32_t> lengths = bridge_->BulkLengths();
    EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), 0u), 5u * 0x40000);
}

struct LocateCase {
    const char* name;
    std::size_t from; // lane 0 high from sample trigPos + from ..
    std::size_t to;   // .. to trigPos + to
    uint8_t edgeFlag;
    int32_t expected;
};

void PrintTo(const LocateCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerLocation : public ReadBack, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(TriggerLocation, FindsThePatternsEdge) {
    const LocateCase& c = GetParam();
    constexpr int32_t kTrigPos = 1000;
    Detect({{0, 4}});
    program_.SetLane(0, 0, '1');
    program_.word[3] = 1;
    edgeFlag_ = c.edgeFlag;
    // The rows as they will be after the read-back's one-sample shift.
    board_->SetBank(
        0, 0, sim::LaBankFromRow(PulseRow(kCount, kTrigPos + c.from, kTrigPos + c.to), kCount));
    SlotBuffer rows(kCount + 1024);
    End(rows, kTrigPos);
    EXPECT_EQ(timeAdj_[0], c.expected);
    EXPECT_EQ(timeAdj_[3], c.expected);
    EXPECT_EQ(timeAdj_[4], 0);
}

INSTANTIATE_TEST_SUITE_P(Patterns, TriggerLocation,
                         ::testing::Values(LocateCase{"ExitAfterMatchFrom9", 0, 21, 0, 21},
                                           LocateCase{"ExitOfLaterMatch", 40, 50, 0, 50},
                                           LocateCase{"EntryNeedsAPassAfterTheFail", 0, 12, 1, 10},
                                           LocateCase{"EntryOfPulse", 60, 70, 1, 60},
                                           LocateCase{"NeverMatchesGivesDefault", 500, 600, 0, 10},
                                           LocateCase{"NeverEndsGivesDefault", 0, 400, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadBack, SixteenChannelDefaultOffsetAndInterleave) {
    Detect({{0, 4}});
    status_[laj818::kStaChannelMode] = laj818::kMode16Channels;
    for (int bank = 0; bank < 5; ++bank)
        board_->SetBank(0, bank, sim::Bytes(kCount, static_cast<uint8_t>(0x10 * (bank + 1))));
    SlotBuffer rows(2 * kCount + 1024);
    End(rows, 0, 0);
    // Clock code 0: bank 0 fills the odd samples of row 0, bank 2 the even ones; bank 1 and 3
    // row 1 (channels D8-15); bank 4 both samples of row 4.
    EXPECT_EQ(rows.Row(0)[3], 0x10);
    EXPECT_EQ(rows.Row(0)[4], 0x30);
    EXPECT_EQ(rows.Row(1)[5], 0x20);
    EXPECT_EQ(rows.Row(1)[6], 0x40);
    EXPECT_EQ(rows.Row(4)[6], 0x50);
    EXPECT_EQ(rows.Row(4)[7], 0x50);
    EXPECT_EQ(rows.Row(2)[5], 0x00);
    EXPECT_EQ(timeAdj_[0], 40);
}

struct InterleaveCase {
    uint8_t mode;
    uint8_t clockCode;
    bool expansion;
};

class InterleavedMemory : public ReadBack, public ::testing::WithParamInterface<InterleaveCase> {};

// The board holds the banks its memory interleaves from known rows; the read-back gives the rows
// back from the first whole sample group on (the group before it holds the stale byte).
TEST_P(InterleavedMemory, ReadBackRestoresTheRows) {
    const InterleaveCase& c = GetParam();
    const std::size_t n = c.mode == 0 ? 1 : c.mode == 1 ? 2 : 4;
    const std::size_t length = n * kCount + 1024;
    std::array<sim::Bytes, 5> wanted;
    for (int r = 0; r < 5; ++r) {
        wanted[r] = sim::Bytes(length, 0);
        for (std::size_t k = 0; k < n * kCount; ++k)
            wanted[r][k] = static_cast<uint8_t>((r == 4 ? k / n : k) * 13 + r * 41 + 7);
    }
    Detect({{0, 4}});
    status_[laj818::kStaChannelMode] = c.mode;
    if (c.expansion)
        settings_[laj818::kSetExpansionMode] = laj818::ExpansionMarker;
    recLen_[0] = 0; // no expansion stretch
    const std::array<sim::Bytes, 5> banks =
        sim::LaBanksFromRows(wanted, c.mode, c.clockCode, kCount);
    for (int b = 0; b < 5; ++b)
        board_->SetBank(0, b, banks[b]);
    SlotBuffer rows(length);
    End(rows, 0, c.clockCode);

    std::vector<int> filled{0, 4};
    if (c.mode == 0)
        filled = {0, 1, 2, 3, 4};
    else if (c.mode == 1)
        filled.push_back(1);
    for (int r : filled) {
        const std::vector<uint8_t> row = rows.RowCopy(r);
        EXPECT_TRUE(std::equal(row.begin() + n, row.begin() + n * kCount, wanted[r].begin() + n))
            << "row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(ModesAndClocks, InterleavedMemory,
                         ::testing::Values(InterleaveCase{0, 5, false}, InterleaveCase{1, 0, false},
                                           InterleaveCase{1, 1, true}, InterleaveCase{1, 5, false},
                                           InterleaveCase{1, 7, true}, InterleaveCase{2, 0, false},
                                           InterleaveCase{2, 5, false}));

TEST_F(ReadBack, ExpansionModeStretchesAndUsesRowOne) {
    Detect({{0, 4}});
    settings_[laj818::kSetExpansionMode] = laj818::ExpansionMarker;
    sim::Bytes bank(kCount);
    for (std::size_t k = 0; k < kCount; ++k)
        bank[k] = static_cast<uint8_t>(k + 1); // row sample k + 1 = k + 1 after the shift
    board_->SetBank(0, 0, bank);
    recLen_[0] = 8;
    SlotBuffer rows(kCount + 1024);
    End(rows);
    // Row 0 before the stretch: x, 1, 2, 3, 4, ... (x the byte before the bank, which every
    // row starts with); samples m and m - 1 := sample m / 2.
    EXPECT_EQ(std::vector<uint8_t>(rows.Row(0) + 1, rows.Row(0) + 10),
              (std::vector<uint8_t>{1, 1, 2, 2, 3, 3, 4, 4, 9}));
    EXPECT_EQ(rows.Row(0)[0], rows.Row(4)[0]);
    // The expansion read register was written before the reads.
    EXPECT_FALSE(board_->WritesTo(0xAB).empty());
}

TEST_F(ReadBack, ManyBoardsAndShortRowsStayInsideTheCallersRows) {
    Detect({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}});
    status_[laj818::kStaChannelMode] = laj818::kMode8Channels;
    for (int slot = 0; slot < 8; ++slot)
        for (int bank = 0; bank < 5; ++bank)
            board_->SetBank(slot, bank, sim::Bytes(kCount, static_cast<uint8_t>(slot + 1)));
    // Five logic rows of 4096 bytes, then a guard row the library must not touch.
    constexpr std::size_t kRow = 4096;
    std::vector<uint8_t> buffer(6 * kRow, 0xEE);
    uint8_t* base = buffer.data();
    program_.SetLane(0, 0, '1');
    program_.word[0] = 1;
    laj818::EndCapture1(present_.data(), base, base + kRow, base + 2 * kRow, base + 3 * kRow, 0, 0,
                        0, settings_.data(), status_.data(), 0, podMode_.data(), 4, 1, 0, 5, 4, 0,
                        recLen_.data(), program_.word.data(), program_.bits.data(), INT32_MAX - 100,
                        0, 0, 0, timeAdj_.data(), 0);
    // Every board was read; only slot 0's banks were stored, cut at the row's end.
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(board_->BankReads(slot).size(), 5u) << slot;
    EXPECT_EQ(buffer[kRow - 1], 1);
    EXPECT_EQ(buffer[4 * kRow + kRow - 1], 1);
    EXPECT_TRUE(
        std::all_of(buffer.begin() + 5 * kRow, buffer.end(), [](uint8_t b) { return b == 0xEE; }));
    // A trigger position far past the rows finds nothing: the 8-channel default.
    EXPECT_EQ(timeAdj_[0], 20);
}

// 16 channels: channel D8 is compared in row 1, where the read-back puts it.
TEST_F(ReadBack, SixteenChannelTriggerOnD8IsFoundInRowOne) {
    constexpr int32_t kTrigPos = 1000;
    Detect({{0, 4}});
    status_[laj818::kStaChannelMode] = laj818::kMode16Channels;
    program_.SetLane(0, 8, '1');
    program_.word[0] = 1;
    std::array<sim::Bytes, 5> wanted;
    for (int r = 0; r < 5; ++r)
        wanted[r] = sim::Bytes(2 * kCount + 2, 0);
    for (std::size_t k = kTrigPos + 30; k < kTrigPos + 35; ++k)
        wanted[1][k] = 0x01;
    const std::array<sim::Bytes, 5> banks =
        sim::LaBanksFromRows(wanted, laj818::kMode16Channels, 5, kCount);
    for (int b = 0; b < 5; ++b)
        board_->SetBank(0, b, banks[b]);
    SlotBuffer rows(2 * kCount + 1024);
    End(rows, kTrigPos);
    EXPECT_EQ(rows.Row(1)[kTrigPos + 30], 0x01);
    EXPECT_EQ(timeAdj_[0], 35);
}

TEST_F(ReadBack, BoardsWithoutRowsDoNotHideTheTrigger) {
    Detect({{0, 4}, {1, 4}});
    program_.SetLane(0, 0, '1');
    program_.SetLane(0, 40, '1'); // slot 1: its banks have no rows in the caller's slot
    program_.word[0] = 1;
    board_->SetBank(0, 0, sim::LaBankFromRow(PulseRow(kCount, 1000 + 30, 1000 + 35), kCount));
    SlotBuffer rows(kCount + 1024);
    End(rows, 1000);
    EXPECT_EQ(timeAdj_[0], 35);
}

TEST_F(ReadBack, EntryCountIsBoundedBySlotTimeAdj) {
    Detect({{0, 4}});
    timeAdj_.fill(-1);
    SlotBuffer rows(kCount + 1024);
    End(rows, 0, 5, 200);
    EXPECT_EQ(timeAdj_[9], 10);
    EXPECT_EQ(timeAdj_[10], -1);
    timeAdj_.fill(-1);
    End(rows, 0, 5, 0);
    EXPECT_EQ(timeAdj_[0], -1);
}

TEST_F(ReadBack, UnevenRowsGiveNoRowsAtAll) {
    Detect({{0, 4}});
    LoadBanks();
    SlotBuffer rows(kCount + 1024);
    laj818::EndCapture1(present_.data(), rows.Row(0), rows.Row(1), rows.Row(3), rows.Row(2), 0, 0,
                        0, settings_.data(), status_.data(), 0, podMode_.data(), 4, 1, 0, 5, 4, 0,
                        recLen_.data(), program_.word.data(), program_.bits.data(), 0, 0, 0, 0,
                        timeAdj_.data(), 0);
    EXPECT_TRUE(std::all_of(rows.bytes.begin(), rows.bytes.end(), [](uint8_t b) { return !b; }));
}

TEST_F(ReadBack, PatternPodIsNotReadBack) {
    Detect({{0, 4}, {1, 4}});
    podMode_[1] = 0;
    SlotBuffer rows(kCount + 1024);
    End(rows);
    EXPECT_EQ(board_->BankReads(0).size(), 5u);
    EXPECT_TRUE(board_->BankReads(1).empty());
}

TEST_F(ReadBack, DeviceVanishingMidReadLeavesRowsAndReportsFailure) {
    Detect({{0, 4}});
    LoadBanks();
    SlotBuffer rows(kCount + 1024);
    std::fill(rows.bytes.begin(), rows.bytes.end(), uint8_t{0xEE});
    bridge_->VanishAt(bridge_->Received() + 12);
    EXPECT_EQ(End(rows), laj818::kReadBackFailed);
    EXPECT_TRUE(std::all_of(rows.bytes.begin(), rows.bytes.end(), [](uint8_t b) {
        return b == 0xEE;
    })) << "no row is filled from bytes that never arrived";
    EXPECT_EQ(Poll(), laj818::kPollDeviceGone);
}

TEST_F(ReadBack, AFailedBlockReadIsReportedAndTheNextReadWorks) {
    Detect({{0, 4}});
    LoadBanks();
    SlotBuffer rows(kCount + 1024);
    bridge_->ClearLog();
    const std::size_t base = bridge_->Received();
    ASSERT_EQ(End(rows), 0);
    const auto& log = bridge_->Log();
    const auto bulk = std::find_if(log.begin(), log.end(), [](const sim::Request& r) {
        return r.transfer == sim::Transfer::BulkIn;
    });
    ASSERT_NE(bulk, log.end());
    bridge_->FailAt(base + static_cast<std::size_t>(bulk - log.begin()) +
                    (bridge_->Received() - base));
    EXPECT_EQ(End(rows), laj818::kReadBackFailed);
    EXPECT_EQ(End(rows), 0);
}

TEST_F(LaTest, PollWithoutAnalyzerBoardAnswers3AndSendsNothing) {
    Detect({{0, 4}});
    podMode_[0] = 0;
    const auto before = status_;
    EXPECT_EQ(Poll(), 3);
    EXPECT_TRUE(bridge_->Log().empty());
    EXPECT_EQ(status_, before);
}

TEST_F(LaTest, ExpansionPollReportsWhetherTheWriteWentOut) {
    Detect({{0, 4}});
    settings_[laj818::kSetExpansionMode] = laj818::ExpansionMarker;
    EXPECT_EQ(Poll(), 1);
    EXPECT_EQ(bridge_->Packets().back(), (sim::Bytes{0x09, 0x00, 0x04, 0x00}));
    bridge_->Vanish();
    EXPECT_EQ(Poll(), laj818::kPollDeviceGone);
}

TEST_F(LaTest, ForceTriggerQueuesWithoutFlushing) {
    Detect({{0, 4}});
    laj818::ForceTrigger1(0, settings_.data(), status_.data());
    EXPECT_TRUE(bridge_->Log().empty());
    board_->SetPollStatuses({0x20});
    Poll();
    ASSERT_FALSE(bridge_->Packets().empty());
    EXPECT_EQ(bridge_->Packets().front(), (sim::Bytes{0x03, 0x00, 0x02, 0x02, 0x09, 0x00}));
}

} // namespace
} // namespace la_test

namespace la_test {
namespace {

// A whole capture (set-up, two polls, read-back) with the board unplugged at each of its requests
// in turn: every call returns, and a capture on a board plugged in again reads back whole.
class Unplug : public ReadBack {
  protected:
    void PlugFreshBoard() {
        platform::usb::DetachSimulatedDevices();
        board_ = std::make_shared<sim::LaBoard>();
        board_->SetSlot(0, {4, 0, true});
        LoadBanks();
        Attach();
        ASSERT_EQ(FindBoard(), 0); // slot 7 answers nothing
        ASSERT_EQ(present_[0], 1);
    }
    void Capture(SlotBuffer& rows) {
        Start(rows, 500);
        Poll();
        Poll();
        End(rows, 500);
    }
};

TEST_F(Unplug, DetectionAfterAStartOnAVanishedBoardFindsNothingUntilItIsBack) {
    SlotBuffer rows(kCount + 1024);
    PlugFreshBoard();
    bridge_->Vanish();
    Start(rows, 500);
    // The start reached no board: detection must not take the stale handle for a board.
    FindBoard();
    EXPECT_EQ(present_[0], 0);
    PlugFreshBoard();
    EXPECT_EQ(present_[0], 1);
}

TEST_F(Unplug, AtEveryRequestOfACapture) {
    program_.SetLane(0, 0, '1');
    program_.word[0] = 1;
    SlotBuffer rows(kCount + 1024);
    PlugFreshBoard();
    std::size_t base = bridge_->Received();
    Capture(rows);
    const std::size_t requests = bridge_->Received() - base;
    ASSERT_GT(requests, 50u);

    for (std::size_t n = 0; n < requests; ++n) {
        SCOPED_TRACE(n);
        PlugFreshBoard();
        bridge_->VanishAt(bridge_->Received() + n);
        Capture(rows);
        // However far the capture got, its end tells the loss and so does every later poll.
        EXPECT_EQ(End(rows, 500), laj818::kReadBackFailed);
        EXPECT_EQ(Poll(), laj818::kPollDeviceGone);
    }

    PlugFreshBoard();
    std::fill(rows.bytes.begin(), rows.bytes.end(), 0);
    Capture(rows);
    for (int r = 0; r < 5; ++r) {
        const std::vector<uint8_t> row = rows.RowCopy(r);
        EXPECT_TRUE(std::equal(row.begin() + 1, row.begin() + kCount, expected_[r].begin() + 1))
            << r;
    }
}

} // namespace
} // namespace la_test
