#pragma once
// The last stretch of start-up: the presets of the records, the views and the Parameters
// window, the synthetic picture in the capture buffer, the default settings file, the trigger
// set-up from the trigger program, the initialisation chain of readouts and the one redraw,
// the timers, and the main window placed by instance slot.

#include <optional>

#include "app/model/state/program_state.h"

namespace startup {

void SetPresetsAndInitialise(state::ProgramState& p);

// The word of the current sequencer level, or none when the level has no word (a settings file
// can leave it so) or names one outside the tables.
std::optional<int> CurrentLevelWord(const state::TriggerProgram& t);

// CurLevel from the trigger program: the last level with a word whose condition is not Delay,
// at most 1 on hardware with two trigger levels.
std::int32_t LastTriggerLevel(const state::TriggerProgram& t, std::int32_t triggerLevels);

// The trigger source of word w on a model: two-channel models take their logic source as 2.
std::int32_t TriggerSourceOf(const state::TriggerProgram& t, int word, std::uint8_t modelCode);

// Whether the word's source is an analog channel, whose level sets the level bars: sources
// 0..3 within the model's channels; 4 and above are the logic source on every model.
bool AnalogSource(const state::TriggerProgram& t, int word, int analogCount);

} // namespace startup
