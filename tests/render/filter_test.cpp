// The smoothing filter on steps and single pulses.
#include "render/api/measure.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace outr5 {
namespace {

using Row = std::vector<std::uint8_t>;

// One row before and after smoothing. Bytes 1 to n change, each to (smoothed left + 2 * own +
// right) / 4, rounded down; byte 0 and byte n + 1 are only read.
struct SmoothCase {
    const char* name;
    Row row;
    // Zero or a negative count must leave the row as it was.
    std::int32_t n;
    Row expected;
};

class FilterSmoothing : public ::testing::TestWithParam<SmoothCase> {};

TEST_P(FilterSmoothing, SmoothsInPlaceThroughTheSmoothedByte) {
    const SmoothCase& c = GetParam();
    Row a1 = c.row;
    Row a2 = c.row;
    // Model 34 is among those for which FilterModels expects the last two rows untouched, so null
    // can stand in for them here. The last argument is the row length that limits n.
    Filter(a1.data(), a2.data(), nullptr, nullptr, c.n, 34, static_cast<std::int32_t>(a1.size()));
    EXPECT_EQ(a1, c.expected);
    EXPECT_EQ(a2, c.expected);
}

// In Step, byte 3 becomes (0 + 0 + 200) / 4 = 50, then byte 4 (50 + 400 + 200) / 4 = 162, so the
// edge spreads to the right.
INSTANTIATE_TEST_SUITE_P(
    Rows, FilterSmoothing,
    ::testing::Values(
        // Byte 2 uses the smoothed byte 1: (63 + 510 + 0) / 4.
        SmoothCase{"Pulse", {0, 0, 255, 0, 0}, 3, {0, 63, 143, 35, 0}},
        SmoothCase{"Step", {0, 0, 0, 0, 200, 200, 200, 200}, 6, {0, 0, 0, 50, 162, 190, 197, 200}},
        SmoothCase{"ZeroLength", {9, 0, 255, 0}, 0, {9, 0, 255, 0}},
        SmoothCase{"NegativeLength", {9, 0, 255, 0}, -4, {9, 0, 255, 0}},
        // n would read past the row: it stops so that byte n + 1 is the row's last byte.
        SmoothCase{"CutAtRowEnd", {0, 0, 0, 200, 200}, 5, {0, 0, 50, 162, 200}}),
    [](const auto& info) { return info.param.name; });

struct ModelCase {
    std::uint8_t model;
    bool smoothsA3A4;
};

class FilterModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(FilterModels, SmoothsA3AndA4OnlyWhereTheModelHasThem) {
    const Row pulse = {0, 0, 255, 0, 0};
    const Row smoothed = {0, 63, 143, 35, 0};
    // Four separate copies, so that a write to one row cannot show up in another.
    std::array<Row, 4> rows = {pulse, pulse, pulse, pulse};
    Filter(rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data(), 3, GetParam().model, 5);
    EXPECT_EQ(rows[0], smoothed);
    EXPECT_EQ(rows[1], smoothed);
    // Models without the extra rows must return them unchanged, so a stray write fails as surely
    // as a missing one.
    const Row& expected = GetParam().smoothsA3A4 ? smoothed : pulse;
    EXPECT_EQ(rows[2], expected);
    EXPECT_EQ(rows[3], expected);
}

INSTANTIATE_TEST_SUITE_P(Models, FilterModels,
                         ::testing::Values(ModelCase{34, false}, ModelCase{38, false},
                                           ModelCase{44, false}, ModelCase{45, false},
                                           ModelCase{48, false}, ModelCase{29, true},
                                           ModelCase{35, true}, ModelCase{39, true},
                                           ModelCase{43, true}, ModelCase{46, true},
                                           ModelCase{47, true}, ModelCase{49, true},
                                           ModelCase{50, true}));

} // namespace
} // namespace outr5
