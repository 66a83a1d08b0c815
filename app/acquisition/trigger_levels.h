#pragma once
// Turns the trigger program the user edits into the per-level values both acquisition libraries
// receive at the start of a capture: trigger channel and slope, level values, the last used
// level, effective edges and the trigger characters with the NOT flags applied.

#include <cstdint>

#include "app/model/state/program_state.h"

namespace acquisition {

// The largest level value the trigger-level DAC takes; a larger stored value is clamped.
inline constexpr std::int32_t kTriggerDacMax = 255;
// DsoState element 1018 on hardware with two trigger levels.
inline constexpr std::int32_t kTwoLevelHardware = 2;

// The inputs and outputs of the preparation, as references into the program-wide records.
struct TriggerLevelRecords {
    state::TriggerProgram& program;
    state::TriggerSetup& trigger;
    state::ChannelSettings& channels;
    std::uint8_t analogCount;       // 2, 4 or 8
    std::int32_t triggerLevelCount; // DsoState element 1018: 512 or 2
};

// Row i of LvBits from row i of TrigBits: "1" and "0" exchanged when WordNot(i) is set, every
// other character copied. Also sets LvEdgeEff(i) to the level's edge, inverted by the NOT flag,
// when `setEdge` is true.
void BuildLevelRow(state::TriggerProgram& program, int i, bool setEdge);

// A level's edge selection as the libraries take it: 0 or 1 (any value but 0 counts as 1).
std::int32_t EdgeOf(const state::TriggerProgram& program, int level);

// The word of level i (trigseq(i) - 1) when the level names one inside the word table, else -1.
int LevelWord(const state::TriggerProgram& program, int level);

void PrepareTriggerLevels(const TriggerLevelRecords& r);

// The same over the program-wide records.
void PrepareTriggerLevels();

} // namespace acquisition
