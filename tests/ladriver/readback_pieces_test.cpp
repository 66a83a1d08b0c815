// The read-back's pieces on their own: the fast bank distribution against its per-sample form on
// generated banks (every mode, bank, clock phase, and rows cut short), the stretch and the search.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ladriver/readback.h"

namespace laj818 {
namespace {

// The 0xC3 filler shows which bytes a call left untouched. Because slot points into storage, the
// struct has to outlive each use of its slot and should not be copied.
struct Rows {
    explicit Rows(std::size_t length) : storage(5, std::vector<uint8_t>(length, 0xC3)) {
        for (int x = 0; x < 5; ++x)
            slot.bank[x] = Row{storage[x].data(), length};
    }
    std::vector<std::vector<uint8_t>> storage;
    SlotRows slot;
};

// The same count and seed give the same bytes, so a mismatch can be reproduced.
std::vector<uint8_t> RandomBank(std::size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> bank(count);
    for (uint8_t& b : bank)
        b = static_cast<uint8_t>(gen());
    return bank;
}

TEST(DistributeBank, MatchesThePerSampleFormEverywhere) {
    // Row lengths shorter than, equal to and longer than what the modes write, odd ones included.
    for (std::size_t count : {std::size_t{1}, std::size_t{37}, std::size_t{8192}})
        for (std::size_t length : {count / 2 + 3, count, 2 * count + 1, 4 * count + 1024})
            for (uint8_t mode : {0, 1, 2, 3})
                for (uint8_t clockCode : {0, 1, 5})
                    for (bool expansion : {false, true}) {
                        // One bank is stored under all five bank numbers here; which number goes
                        // to which place is pinned by the table in the next test.
                        const std::vector<uint8_t> bank =
                            RandomBank(count, static_cast<unsigned>(count + length + mode));
                        Rows fast(length);
                        Rows reference(length);
                        // Both row sets take the banks in the same order and are compared only
                        // after the fifth, so a bank that spills over another's samples is caught
                        // as well.
                        for (int b = 0; b < 5; ++b) {
                            DistributeBank(fast.slot, b, mode, clockCode, expansion, bank.data(),
                                           count);
                            DistributeBankReference(reference.slot, b, mode, clockCode,
                                                    expansion, bank.data(), count);
                        }
                        // The message gives the count, row length, mode, clock code and expansion
                        // flag, enough to rebuild the failing case.
                        ASSERT_EQ(fast.storage, reference.storage)
                            << count << " " << length << " " << int(mode) << " "
                            << int(clockCode) << " " << expansion;
                    }
}

TEST(DistributeBank, PhasesByModeAndClock) {
    // The three bytes differ, so the expected rows show the order of the samples as well as their
    // places.
    const std::vector<uint8_t> bank{0xA0, 0xA1, 0xA2};
    struct Case {
        uint8_t mode;
        uint8_t clockCode;
        int bank;
        int row;
        std::vector<uint8_t> expected; // the row's first 12 bytes
    };
    // Each z in an expected row states that this bank must leave the place alone for another bank,
    // or that it lies past the written part.
    constexpr uint8_t z = 0xC3;
    // A bank's sample k lands at k times the group size plus the bank's phase. In mode 2 with
    // clock code 0, bank 3 has phase 1, so 0xA1 is at 4 * 1 + 1 = 5. Bank 4 fills the whole group
    // instead.
    const std::vector<Case> cases{
        {0, 5, 3, 3, {0xA0, 0xA1, 0xA2, z, z, z, z, z, z, z, z, z}},
        {1, 0, 0, 0, {z, 0xA0, z, 0xA1, z, 0xA2, z, z, z, z, z, z}},
        {1, 0, 2, 0, {0xA0, z, 0xA1, z, 0xA2, z, z, z, z, z, z, z}},
        {1, 5, 0, 0, {0xA0, z, 0xA1, z, 0xA2, z, z, z, z, z, z, z}},
        {1, 1, 3, 2, {0xA0, z, 0xA1, z, 0xA2, z, z, z, z, z, z, z}},
        {1, 5, 4, 4, {0xA0, 0xA0, 0xA1, 0xA1, 0xA2, 0xA2, z, z, z, z, z, z}},
        {2, 0, 2, 0, {0xA0, z, z, z, 0xA1, z, z, z, 0xA2, z, z, z}},
        {2, 0, 3, 0, {z, 0xA0, z, z, z, 0xA1, z, z, z, 0xA2, z, z}},
        {2, 0, 0, 0, {z, z, 0xA0, z, z, z, 0xA1, z, z, z, 0xA2, z}},
        {2, 5, 1, 0, {z, 0xA0, z, z, z, 0xA1, z, z, z, 0xA2, z, z}},
        {2, 5, 4, 4, {0xA0, 0xA0, 0xA0, 0xA0, 0xA1, 0xA1, 0xA1, 0xA1, 0xA2, 0xA2, 0xA2, 0xA2}},
    };
    for (const Case& c : cases) {
        // New rows for each case keep one bank's bytes from showing up in the next comparison.
        Rows rows(12);
        DistributeBank(rows.slot, c.bank, c.mode, c.clockCode, false, bank.data(), bank.size());
        EXPECT_EQ(rows.storage[c.row], c.expected)
            << int(c.mode) << " " << int(c.clockCode) << " " << c.bank;
    }
    // In expansion mode the 16-channel banks 1 and 3 go to row 1.
    Rows rows(12);
    DistributeBank(rows.slot, 1, 1, 5, true, bank.data(), bank.size());
    EXPECT_EQ(rows.storage[1][0], 0xA0);
    // Row 2 is where bank 1 goes without expansion, so the filler here proves that the bank was
    // moved and not stored twice.
    EXPECT_EQ(rows.storage[2][0], z);
}

TEST(StretchRow, DoublesTheFirstHalfInPlace) {
    std::vector<uint8_t> row{10, 11, 12, 13, 14, 15};
    // The count 4 is the highest sample written: samples 1 to 4 become 11, 11, 12, 12, while
    // samples 0 and 5 keep their values.
    StretchRow(Row{row.data(), row.size()}, 4);
    EXPECT_EQ(row, (std::vector<uint8_t>{10, 11, 11, 12, 12, 15}));
}

TEST(StretchRow, CutsAtTheRowsEnd) {
    // The counts run from the last sample that fits, 5, through the first that does not, 6, up to
    // the largest int32_t; none may reach the guard byte.
    for (int32_t n : {5, 6, 7, 1000, INT32_MAX}) {
        std::vector<uint8_t> row{0, 1, 2, 3, 4, 5, 0xEE};
        StretchRow(Row{row.data(), 6}, n);
        EXPECT_EQ(row[6], 0xEE) << n;
        EXPECT_EQ(row[0], 0) << n;
    }
    std::vector<uint8_t> row{0, 1, 2, 3, 4, 5};
    // Sample 7 is outside the six bytes, so the stretch begins at the highest pair that fits and
    // still ends by writing samples 1 and 0.
    StretchRow(Row{row.data(), row.size()}, 7); // m = 5: samples 5, 4 := 2; m = 3; m = 1
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 1, 1, 2, 2}));
}

TEST(ReadBackCount, ShortRecordsReadShortBanks) {
    EXPECT_EQ(ReadBackCount(69000, 3), 8192u);
    // One more than 69000 switches to the full bank. The codes do not follow size order: 3 is the
    // largest, then 2, 4 and 5.
    EXPECT_EQ(ReadBackCount(69001, 3), 0x100000u);
    EXPECT_EQ(ReadBackCount(69001, 2), 0x80000u);
    EXPECT_EQ(ReadBackCount(69001, 4), 0x40000u);
    EXPECT_EQ(ReadBackCount(69001, 5), 0x20000u);
    EXPECT_EQ(ReadBackCount(-1, 3), 8192u);
}

TEST(RowTables, SlotRowsNeedEvenSpacing) {
    std::vector<uint8_t> buffer(100);
    uint8_t* b = buffer.data();
    // Only four row starts are passed in; the fifth row and the length of 10 are worked out from
    // their distance, and there is no sixth.
    const RowTable even = RowsFromSlot(b, b + 10, b + 20, b + 30);
    EXPECT_EQ(even[4].data, b + 40);
    EXPECT_EQ(even[4].length, 10u);
    EXPECT_FALSE(even[5].Exists());
    EXPECT_FALSE(RowsFromSlot(b, b + 10, b + 25, b + 30)[0].Exists());
    // Equal pointers have a spacing of zero, which would make rows of no length on top of each
    // other, so they give no rows, as does a null first pointer.
    EXPECT_FALSE(RowsFromSlot(b, b, b, b)[0].Exists());
    EXPECT_FALSE(RowsFromSlot(nullptr, b, b, b)[0].Exists());
}

TEST(RowTables, WorkerStrideFollowsMemoryCode) {
    EXPECT_EQ(RowStrideForCode(4, false), 0x40400u);
    EXPECT_EQ(RowStrideForCode(2, false), 0x80400u);
    EXPECT_EQ(RowStrideForCode(3, false), 0x100400u);
    // Expansion doubles only the bank part, so code 4 then has the same stride as code 2 without
    // it.
    EXPECT_EQ(RowStrideForCode(4, true), 0x80400u);
    EXPECT_EQ(RowStrideForCode(2, true), 0x100400u);
    EXPECT_EQ(RowStrideForCode(3, true), 0x200400u);
    // Code 0 gets 0x20000 + 0x400, the smallest stride in this list.
    EXPECT_EQ(RowStrideForCode(0, false), 0x20400u);
}

} // namespace
} // namespace laj818
