// Level times: nanoseconds to a count of decade units, fine (three digits) and coarse (two).
#include "app/setup/serial_level_time.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using setup::TimeScale;

// Table tests for two converters that write a time in nanoseconds into one level of a trigger
// program, as a count and a unit code. A row picks the fine or coarse scale, gives a time and
// names the expected result. The loop seeds the level's fields, runs the matching converter and
// checks that count and unit came out as expected and the other seeded fields kept their values. A
// second test passes levels off the table and compares the count and unit tables with an earlier
// copy.
struct TimeCase {
    TimeScale scale;
    double ns;
    std::int32_t count;
    std::int32_t unit; // -1: the unit stays
};

constexpr std::int32_t kKept = -1;
constexpr std::int32_t kEarlierUnit = 17; // "5ms", left by an earlier program

TEST(LevelTime, CountAndUnitOfATime) {
    using namespace setup;
    // A fine 13020 ns is 130.2 units of 100 ns, so 130. Below 1000 ns six units come off: a fine
    // 999 ns rounds to 100 tens, less 6 gives 94, and a coarse 700 ns is 7 hundreds, less 6 gives
    // 1. A time outside the ranges still stores a count of 1 but leaves the unit.
    const TimeCase cases[] = {
        {TimeScale::Fine, 4340, 434, kUnit10ns}, // 230400 baud
        {TimeScale::Fine, 6510, 651, kUnit10ns}, // 1.5 bit periods
        {TimeScale::Fine, 13020, 130, kUnit100ns},
        {TimeScale::Fine, 104000, 104, kUnit1us}, // 9600 baud
        {TimeScale::Fine, 156000, 156, kUnit1us},
        {TimeScale::Fine, 832000, 832, kUnit1us},
        {TimeScale::Fine, 100, 4, kUnit10ns}, // tens of ns less 60 ns
        {TimeScale::Fine, 50, 1, kUnit10ns},  // 5 - 6 is held at 1
        {TimeScale::Fine, 999, 94, kUnit10ns},
        {TimeScale::Fine, 1, 1, kUnit10ns},
        {TimeScale::Fine, 1005, 100, kUnit10ns}, // halves to even
        {TimeScale::Fine, 1015, 102, kUnit10ns},
        {TimeScale::Fine, 99999, 1000, kUnit100ns}, // 999.99 rounds up to four digits
        {TimeScale::Fine, 5e11, 500, kUnit1s},
        {TimeScale::Fine, 5e12, 4095, kUnit1s}, // 5000 s: held at the twelve-bit count
        {TimeScale::Fine, 1e13 - 1, 4095, kUnit1s},
        {TimeScale::Fine, 0, 1, kKept},
        {TimeScale::Fine, 0.5, 1, kKept},
        {TimeScale::Fine, 9.5, 1, kKept}, // between two ranges
        {TimeScale::Fine, 999.5, 1, kKept},
        {TimeScale::Fine, 2e13, 1, kKept},
        {TimeScale::Fine, -104000, 1, kKept},
        {TimeScale::Coarse, 832000, 83, kUnit10us},
        {TimeScale::Coarse, 5e7, 50, kUnit1ms},
        {TimeScale::Coarse, 5e8, 50, kUnit10ms},
        {TimeScale::Coarse, 700, 1, kUnit100ns},
        {TimeScale::Coarse, 999, 4, kUnit100ns},
        {TimeScale::Coarse, 50, 1, kUnit10ns},
        {TimeScale::Coarse, 4340, 43, kUnit100ns},
        {TimeScale::Coarse, 5e12, 4095, kUnit1s},
        {TimeScale::Coarse, 999.5, 1, kKept},
    };
    auto program = std::make_unique<state::TriggerProgram>();
    constexpr int kLevel = 9;
    for (const TimeCase& c : cases) {
        // One program serves all the rows, so the level is seeded again each time. No row expects
        // a count of 77, so a converter that stored nothing would fail even where the unit stays.
        program->LvUnit[kLevel] = kEarlierUnit;
        program->LvCount[kLevel] = 77;
        program->LvMode[kLevel] = 1;
        program->LvEdge[kLevel] = 1;
        program->trigseq[kLevel] = 4;
        program->LvElse[kLevel] = 1;
        if (c.scale == TimeScale::Fine) {
            setup::SetLevelTime(*program, kLevel, c.ns);
        } else {
            setup::SetLevelTimeLa(*program, kLevel, c.ns);
        }
        const auto scale = c.scale == TimeScale::Fine ? "fine " : "coarse ";
        EXPECT_EQ(program->LvCount[kLevel], c.count) << scale << c.ns;
        EXPECT_EQ(program->LvUnit[kLevel], c.unit == kKept ? kEarlierUnit : c.unit)
            << scale << c.ns;
        // Only count and unit belong to the conversion.
        EXPECT_EQ(program->LvMode[kLevel], 1);
        EXPECT_EQ(program->LvEdge[kLevel], 1);
        EXPECT_EQ(program->trigseq[kLevel], 4);
        EXPECT_EQ(program->LvElse[kLevel], 1);
    }
}

TEST(LevelTime, LevelOutsideTheTableIsLeftAlone) {
    auto program = std::make_unique<state::TriggerProgram>();
    auto before = std::make_unique<state::TriggerProgram>(*program);
    // At a valid level 4340 ns would store 434, so a stray write shows up when the whole tables
    // are compared below.
    for (int level : {-1, state::kTrigWords, state::kTrigTableLen}) {
        setup::SetLevelTime(*program, level, 4340);
        setup::SetLevelTimeLa(*program, level, 4340);
    }
    EXPECT_EQ(program->LvCount, before->LvCount);
    EXPECT_EQ(program->LvUnit, before->LvUnit);
}

} // namespace
