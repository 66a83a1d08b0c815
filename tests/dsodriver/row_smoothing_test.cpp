// The smoothing of several rows after a read-back: whether it runs on one thread or several, each
// row ends exactly as smoothing the rows one after the other leaves it, also where rows share
// bytes or a row is listed twice (those are smoothed in turn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "dsodriver/row_smoothing.h"
#include "dsodriver/smoothing.h"

namespace {

using namespace dsow3;

// Where each listed row lies in one buffer: its offset and size.
struct Placement {
    std::size_t offset, size;
};

struct RowsCase {
    const char* name;
    std::vector<Placement> rows;
    std::size_t base, length;
};

std::vector<uint8_t> Noisy(std::size_t n, uint32_t seed) {
    // A wandering trace with small steps and some spikes: every smoothing stage changes it.
    std::mt19937 gen(seed);
    std::vector<uint8_t> b(n);
    int v = 128;
    for (auto& x : b) {
        v = std::clamp(v + static_cast<int>(gen() % 9) - 4, 0, 255);
        x = static_cast<uint8_t>(gen() % 16 == 0 ? gen() : static_cast<uint32_t>(v));
    }
    return b;
}

TEST(RowSmoothing, EveryRowEndsAsSmoothingInTurnLeavesIt) {
    constexpr std::size_t kLong = kSpreadRowsMinLength + 1001; // ends mid-vector
    constexpr std::size_t kGap = 64;
    const RowsCase cases[] = {
        {"four rows apart",
         {{0, kLong},
          {kLong + kGap, kLong},
          {2 * (kLong + kGap), kLong},
          {3 * (kLong + kGap), kLong}},
         3,
         kLong - 10},
        {"two rows apart", {{0, kLong}, {kLong, kLong}}, 0, kLong},
        {"rows shorter than the record", {{0, kLong}, {kLong + kGap, kLong - 7}}, 0, kLong},
        {"short rows", {{0, 5000}, {6000, 5000}, {12000, 5000}}, 2, 4990},
        {"overlapping rows", {{0, kLong}, {kLong / 2, kLong}, {3 * kLong, kLong}}, 0, kLong},
        {"a row listed twice", {{0, kLong}, {2 * kLong, kLong}, {0, kLong}}, 1, kLong - 5},
    };
    for (const RowsCase& c : cases) {
        std::size_t extent = 0;
        for (const Placement& p : c.rows)
            extent = std::max(extent, p.offset + p.size);
        const std::vector<uint8_t> start = Noisy(extent + kGap, 17);
        for (int rateIdx : {9, 10, 12}) {
            std::vector<uint8_t> inTurn = start, together = start;
            std::vector<RowSpan> rows;
            for (const Placement& p : c.rows) {
                SmoothSamples(inTurn.data() + p.offset, p.size, c.base, c.length, rateIdx, 2);
                rows.push_back({together.data() + p.offset, p.size});
            }
            SmoothRows(rows, c.base, c.length, rateIdx, 2);
            ASSERT_EQ(together, inTurn) << c.name << " rate " << rateIdx;
        }
    }
}

TEST(RowSmoothing, RowsWithoutDataAreLeftAlone) {
    std::vector<uint8_t> a = Noisy(kSpreadRowsMinLength * 2, 3), b = a;
    const std::vector<RowSpan> rows = {{nullptr, 0}, {a.data(), a.size()}, {nullptr, 100}};
    SmoothRows(rows, 0, a.size(), 10, 2);
    SmoothSamples(b.data(), b.size(), 0, b.size(), 10, 2);
    EXPECT_EQ(a, b);
}

TEST(RowSmoothing, RowsApartOnlyWhenNoByteIsShared) {
    uint8_t buffer[100];
    struct Case {
        std::vector<RowSpan> rows;
        bool apart;
    };
    const Case cases[] = {
        {{{buffer, 50}, {buffer + 50, 50}}, true},
        {{{buffer, 51}, {buffer + 50, 50}}, false},
        {{{buffer + 50, 50}, {buffer, 51}}, false},
        {{{buffer, 10}, {buffer, 10}}, false},
        {{{buffer, 100}, {nullptr, 100}, {buffer + 99, 0}}, true},
        {{}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsApart(c.rows), c.apart);
}

} // namespace
