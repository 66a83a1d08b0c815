#pragma once
// Level times of the serial-trigger compiler: a time in nanoseconds becomes a sequencer level's
// count of decade time units. The fine conversion keeps three significant digits, the coarse one
// two (for the idle pulse width of a frame on the logic-analyzer channels).

#include <cstdint>
#include <optional>

#include "app/model/state/trigger_records.h"

namespace setup {

// Positions of the decade units in the sequencer's time-unit list ("10ns", "20ns", ...).
inline constexpr std::int32_t kUnit10ns = 0;
inline constexpr std::int32_t kUnit100ns = 3;
inline constexpr std::int32_t kUnit1us = 6;
inline constexpr std::int32_t kUnit10us = 9;
inline constexpr std::int32_t kUnit100us = 12;
inline constexpr std::int32_t kUnit1ms = 15;
inline constexpr std::int32_t kUnit10ms = 18;
inline constexpr std::int32_t kUnit100ms = 21;
inline constexpr std::int32_t kUnit1s = 24;

// The largest count a sequencer level takes: twelve bits in the trigger memory.
inline constexpr std::int32_t kMaxLevelCount = 4095;

enum class TimeScale { Fine, Coarse };

struct LevelTime {
    std::int32_t count = 1;           // 1..kMaxLevelCount
    std::optional<std::int32_t> unit; // none when no range holds the time: the unit stays
};

// The count and unit of `ns` nanoseconds. A time below 1 ns, above 10^13 - 1 ns or in a gap
// between two ranges (999.5) gives count 1 and no unit. The seconds rows would count up to 9999;
// the count is held at kMaxLevelCount, which the trigger memory still encodes.
LevelTime ConvertLevelTime(double ns, TimeScale scale);

// LvCount and, when a range holds the time, LvUnit of `level` from `ns`; nothing else of the
// level. A level outside the table is left alone.
void SetLevelTime(state::TriggerProgram& program, int level, double ns);
void SetLevelTimeLa(state::TriggerProgram& program, int level, double ns);

} // namespace setup
