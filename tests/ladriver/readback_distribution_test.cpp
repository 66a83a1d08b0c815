// The read-back's operations on their own: the fast bank distribution against its per-sample form
// on generated banks (every mode, bank, clock phase, and rows cut short), the stretch and the
// search.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ladriver/readback.h"

namespace laj818 {
namespace {

// Five rows prefilled with 0xC3, so bytes that a distribution leaves alone can be recognised. The
// slot holds raw pointers into storage, so a copy of this struct would still write into the
// original's rows.
struct Rows {
    explicit Rows(std::size_t length) : storage(5, std::vector<uint8_t>(length, 0xC3)) {
        for (int x = 0; x < 5; ++x)
            slot.bank[x] = Row{storage[x].data(), length};
    }
    std::vector<std::vector<uint8_t>> storage;
    SlotRows slot;
};

// The fixed seed makes a failing case repeat with the same bytes on the next run.
std::vector<uint8_t> RandomBank(std::size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> bank(count);
    for (uint8_t& b : bank)
        b = static_cast<uint8_t>(gen());
    return bank;
}

TEST(DistributeBankSet, MatchesThePerSampleFormEverywhere) {
    // Row lengths shorter than, equal to and longer than what the modes write, odd ones included.
    for (std::size_t count : {std::size_t{1}, std::size_t{37}, std::size_t{8192}})
        for (std::size_t length : {count / 2 + 3, count, 2 * count + 1, 4 * count + 1024})
            for (uint8_t mode : {0, 1, 2, 3})
                for (uint8_t clockCode : {0, 1, 5}) {
                    std::vector<std::vector<uint8_t>> banks;
                    BankSet set{};
                    for (int b = 0; b < 5; ++b) {
                        // The seed includes b, so the five banks differ and two banks stored in
                        // each other's place are noticed. Growing the outer vector moves the inner
                        // ones without moving their bytes, so pointers already put in the set stay
                        // valid.
                        banks.push_back(
                            RandomBank(count, static_cast<unsigned>(count + length + mode + b)));
                        set[b] = banks[b].data();
                    }
                    // For count 37 the lengths are 21, 37, 75 and 1172. The first cuts even mode 0
                    // short, the third is one byte more than the 74 of mode 1, and the last
                    // exceeds the 148 of mode 2.
                    Rows fast(length);
                    Rows reference(length);
                    DistributeBankSet(fast.slot, mode, clockCode, set, count);
                    // The reference takes one bank per call where the fast form takes the whole
                    // set, so all five calls must finish before the rows are compared.
                    for (int b = 0; b < 5; ++b)
                        DistributeBankReference(reference.slot, b, mode, clockCode, banks[b].data(),
                                                count);
                    // Comparing whole rows, filler included, catches bytes written where none
                    // belong as well as wrong or absent samples.
                    ASSERT_EQ(fast.storage, reference.storage)
                        << count << " " << length << " " << int(mode) << " " << int(clockCode);
                }
}

TEST(DistributeBankSet, PhasesByModeAndClock) {
    // Bank b holds 0xB0 + 0x10 b + k at sample k.
    std::vector<std::vector<uint8_t>> banks;
    BankSet set{};
    for (int b = 0; b < 5; ++b) {
        // The high digit is the bank and the low digit the sample, so 0x21 in an expected row is
        // sample 1 of bank 2.
        banks.push_back({static_cast<uint8_t>(0x00 + 0x10 * b),
                         static_cast<uint8_t>(0x01 + 0x10 * b),
                         static_cast<uint8_t>(0x02 + 0x10 * b)});
        set[b] = banks[b].data();
    }
    struct Case {
        uint8_t mode;
        uint8_t clockCode;
        int row;
        std::vector<uint8_t> expected; // the row's first 12 bytes
    };
    // Must equal the filler of Rows; the bank bytes end at 0x42, so none can be mistaken for it.
    constexpr uint8_t z = 0xC3;
    // Mode 1 gives each sample 2 places in a row and mode 2 gives it 4. Clock code 0 shifts the
    // banks by half a group: in mode 2, sample 1 of bank 0 lands at 4 * 1 + 2 = 6. Bank 4 has row
    // 4 to itself and repeats each sample to fill the group.
    const std::vector<Case> cases{
        {0, 5, 3, {0x30, 0x31, 0x32, z, z, z, z, z, z, z, z, z}},
        // 16 channels, clock code 0: bank 0 the odd samples of row 0, bank 2 the even ones.
        {1, 0, 0, {0x20, 0x00, 0x21, 0x01, 0x22, 0x02, z, z, z, z, z, z}},
        {1, 5, 0, {0x00, 0x20, 0x01, 0x21, 0x02, 0x22, z, z, z, z, z, z}},
        // Channels D8-15 (banks 1 and 3) in row 1, their own row; rows 2 and 3 are not written.
        {1, 1, 1, {0x30, 0x10, 0x31, 0x11, 0x32, 0x12, z, z, z, z, z, z}},
        {1, 1, 2, {z, z, z, z, z, z, z, z, z, z, z, z}},
        {1, 5, 3, {z, z, z, z, z, z, z, z, z, z, z, z}},
        {1, 5, 4, {0x40, 0x40, 0x41, 0x41, 0x42, 0x42, z, z, z, z, z, z}},
        // 8 channels, clock code 0: banks 2, 3, 0, 1 fill phases 0..3.
        {2, 0, 0, {0x20, 0x30, 0x00, 0x10, 0x21, 0x31, 0x01, 0x11, 0x22, 0x32, 0x02, 0x12}},
        {2, 5, 0, {0x00, 0x10, 0x20, 0x30, 0x01, 0x11, 0x21, 0x31, 0x02, 0x12, 0x22, 0x32}},
        {2, 5, 4, {0x40, 0x40, 0x40, 0x40, 0x41, 0x41, 0x41, 0x41, 0x42, 0x42, 0x42, 0x42}},
        {3, 5, 0, {z, z, z, z, z, z, z, z, z, z, z, z}},
    };
    for (const Case& c : cases) {
        // Twelve bytes are exactly 3 samples times the 4 places of mode 2; the narrower modes
        // leave filler at the end.
        Rows rows(12);
        DistributeBankSet(rows.slot, c.mode, c.clockCode, set, 3);
        EXPECT_EQ(rows.storage[c.row], c.expected)
            << int(c.mode) << " " << int(c.clockCode) << " " << c.row;
    }
}

TEST(StretchRow, DoublesTheFirstHalfInPlace) {
    std::vector<uint8_t> row{10, 11, 12, 13, 14, 15};
    // The work runs from the top down: samples 4 and 3 take sample 2, then samples 2 and 1 take
    // sample 1. Going upwards would overwrite sample 2 before it was read.
    StretchRow(Row{row.data(), row.size()}, 4);
    EXPECT_EQ(row, (std::vector<uint8_t>{10, 11, 11, 12, 12, 15}));
}

TEST(StretchRow, CutsAtTheRowsEnd) {
    for (int32_t n : {5, 6, 7, 1000, INT32_MAX}) {
        std::vector<uint8_t> row{0, 1, 2, 3, 4, 5, 0xEE};
        // The row is declared one byte shorter than its vector, so the 0xEE behind it shows a
        // write past the end.
        StretchRow(Row{row.data(), 6}, n);
        EXPECT_EQ(row[6], 0xEE) << n;
        EXPECT_EQ(row[0], 0) << n;
    }
    std::vector<uint8_t> row{0, 1, 2, 3, 4, 5};
    StretchRow(Row{row.data(), row.size()}, 7); // m = 5: samples 5, 4 := 2; m = 3; m = 1
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 1, 1, 2, 2}));
}

TEST(ReadBackCount, ShortRecordsReadShortBanks) {
    // 69000 is the last record length that reads a short bank, whatever the code's full size; a
    // negative length counts as short too.
    EXPECT_EQ(ReadBackCount(69000, 3), 8192u);
    EXPECT_EQ(ReadBackCount(69001, 3), 0x100000u);
    EXPECT_EQ(ReadBackCount(69001, 2), 0x80000u);
    EXPECT_EQ(ReadBackCount(69001, 4), 0x40000u);
    EXPECT_EQ(ReadBackCount(69001, 5), 0x20000u);
    EXPECT_EQ(ReadBackCount(-1, 3), 8192u);
}

TEST(RowTables, SlotRowsNeedEvenSpacing) {
    std::vector<uint8_t> buffer(100);
    uint8_t* b = buffer.data();
    // The spacing of 10 comes from the four pointers, and the fifth row is placed one more step
    // on, at b + 40. The caller's buffer must therefore reach beyond the four rows it names.
    const RowTable even = RowsFromSlot(b, b + 10, b + 20, b + 30);
    EXPECT_EQ(even[4].data, b + 40);
    EXPECT_EQ(even[4].length, 10u);
    EXPECT_FALSE(even[5].Exists());
    // Steps of 10, 15 and 5 give no common spacing, so even row 0 is refused rather than guessed.
    EXPECT_FALSE(RowsFromSlot(b, b + 10, b + 25, b + 30)[0].Exists());
    EXPECT_FALSE(RowsFromSlot(b, b, b, b)[0].Exists());
    EXPECT_FALSE(RowsFromSlot(nullptr, b, b, b)[0].Exists());
}

TEST(RowTables, WorkerStrideFollowsMemoryCode) {
    // The stride is the bank size plus 0x400. The flag doubles the bank but not the extra: 2 *
    // 0x40000 + 0x400 = 0x80400.
    EXPECT_EQ(RowStrideForCode(4, false), 0x40400u);
    EXPECT_EQ(RowStrideForCode(2, false), 0x80400u);
    EXPECT_EQ(RowStrideForCode(3, false), 0x100400u);
    EXPECT_EQ(RowStrideForCode(4, true), 0x80400u);
    EXPECT_EQ(RowStrideForCode(2, true), 0x100400u);
    EXPECT_EQ(RowStrideForCode(3, true), 0x200400u);
    EXPECT_EQ(RowStrideForCode(0, false), 0x20400u);
}

} // namespace
} // namespace laj818
