/*
 * Turns a duration in nanoseconds into a sequencer count and time unit by finding its decade
 * range, then writes them into the trigger program. Two tables hold the same ranges; from 100 ns
 * to just under 100 s the coarse one picks a unit ten times larger, so its counts are a tenth as
 * long. The two setters differ only in the table they choose and share one writer that checks the
 * level.
 */
#include "app/setup/serial_level_time.h"

#include <algorithm>
#include <array>
#include <span>

#include "toolkit/text/conversions.h"

namespace setup {

namespace {

// One closed range [from, to] of times in nanoseconds: count = t / divisor - offset.
struct TimeRow {
    double from;
    double to;
    std::int32_t unit;
    double divisor;
    double offset;
};

// Below 1 us the count is in tens (fine) or hundreds (coarse) of nanoseconds less 60 ns (600 ns).
constexpr double kShortOffset = 6;

// 5000 ns gives 500 units of 10 ns; 250 ns gives 25 - 6 = 19.
constexpr std::array<TimeRow, 13> kFineRows{{
    {1, 9, kUnit10ns, 1e1, kShortOffset},
    {10, 99, kUnit10ns, 1e1, kShortOffset},
    {100, 999, kUnit10ns, 1e1, kShortOffset},
    {1e3, 1e4 - 1, kUnit10ns, 1e1, 0},
    {1e4, 1e5 - 1, kUnit100ns, 1e2, 0},
    {1e5, 1e6 - 1, kUnit1us, 1e3, 0},
    {1e6, 1e7 - 1, kUnit10us, 1e4, 0},
    {1e7, 1e8 - 1, kUnit100us, 1e5, 0},
    {1e8, 1e9 - 1, kUnit1ms, 1e6, 0},
    {1e9, 1e10 - 1, kUnit10ms, 1e7, 0},
    {1e10, 1e11 - 1, kUnit100ms, 1e8, 0},
    {1e11, 1e12 - 1, kUnit1s, 1e9, 0},
    {1e12, 1e13 - 1, kUnit1s, 1e9, 0},
}};

// Here 5000 ns gives 50 units of 100 ns, while 250 ns gives 2.5 - 6, a negative value that ends up
// as count 1.
constexpr std::array<TimeRow, 13> kCoarseRows{{
    {1, 9, kUnit10ns, 1e1, kShortOffset},
    {10, 99, kUnit10ns, 1e1, kShortOffset},
    {100, 999, kUnit100ns, 1e2, kShortOffset},
    {1e3, 1e4 - 1, kUnit100ns, 1e2, 0},
    {1e4, 1e5 - 1, kUnit1us, 1e3, 0},
    {1e5, 1e6 - 1, kUnit10us, 1e4, 0},
    {1e6, 1e7 - 1, kUnit100us, 1e5, 0},
    {1e7, 1e8 - 1, kUnit1ms, 1e6, 0},
    {1e8, 1e9 - 1, kUnit10ms, 1e7, 0},
    {1e9, 1e10 - 1, kUnit100ms, 1e8, 0},
    {1e10, 1e11 - 1, kUnit1s, 1e9, 0},
    {1e11, 1e12 - 1, kUnit1s, 1e9, 0},
    {1e12, 1e13 - 1, kUnit1s, 1e9, 0},
}};

std::span<const TimeRow> RowsOf(TimeScale scale) {
    return scale == TimeScale::Fine ? std::span<const TimeRow>(kFineRows)
                                    : std::span<const TimeRow>(kCoarseRows);
}

void Store(state::TriggerProgram& program, int level, const LevelTime& time) {
    // Tested before the cast, since a negative level would wrap to a huge index.
    if (level < 0 || level >= state::kTrigWords) {
        return;
    }
    const auto at = static_cast<std::size_t>(level);
    program.LvCount[at] = time.count;
    // With no matching range the count is still written, as 1, and the level's earlier unit stays
    // in force.
    if (time.unit) {
        program.LvUnit[at] = *time.unit;
    }
}

} // namespace

LevelTime ConvertLevelTime(double ns, TimeScale scale) {
    LevelTime time;
    for (const TimeRow& row : RowsOf(scale)) {
        if (ns >= row.from && ns <= row.to) {
            // Halves go to the even neighbour: 85 ns gives 8.5 - 6 = 2.5, which becomes 2.
            const double count = tk::RoundHalfEven(ns / row.divisor - row.offset);
            time.unit = row.unit;
            // Clamped while still a double: 9 ns gives about -5 and is raised to 1, 5e12 ns gives
            // 5000 and is held at 4095.
            time.count = static_cast<std::int32_t>(std::clamp(count, 1.0, 1.0 * kMaxLevelCount));
            break;
        }
    }
    return time;
}

void SetLevelTime(state::TriggerProgram& program, int level, double ns) {
    Store(program, level, ConvertLevelTime(ns, TimeScale::Fine));
}

void SetLevelTimeLa(state::TriggerProgram& program, int level, double ns) {
    Store(program, level, ConvertLevelTime(ns, TimeScale::Coarse));
}

} // namespace setup
