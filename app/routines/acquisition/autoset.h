// The auto set-up: trial captures of the trigger channel that step its volts/div and the sample
// rate by fixed ladders until the signal fits the screen, centre the trace, and apply the result
// to the windows.
#pragma once

#include <functional>
#include <optional>

#include "app/model/state/program_state.h"

namespace acquisition {

// Elements of MeasResult the auto set-up reads and writes.
inline constexpr int kMeasAmplitude = 3;
inline constexpr int kMeasPeriod = 10; // samples, 0 = no period found
inline constexpr int kMeasMidpoint = 12;
inline constexpr int kMeasMinimum = 20;
inline constexpr int kMeasMaximum = 21;
inline constexpr int kMeasShift = 25;

// The adjusted channel, trigboardsource x 4 + TrigCh; none when that is not an analog channel of
// the model (a logic trigger source), which the auto set-up leaves alone.
std::optional<int> AutosetChannel(const state::ProgramState& p);

// The decisions of the auto set-up over the records, from the default rate on; `trial` runs one
// trial capture and measurement. Leaves Rate, Rate1ch, the channel's Div, Depth and RecLen as the
// ladders and clamps decide.
void RunAutosetLadders(state::ProgramState& p, int ch, const std::function<void()>& trial);

// Centres the trace of channel `ch` by the measured midpoint (MeasResult 12), keeping it in rows
// 3..250, and adjusts MeasResult 12 and 25 accordingly.
void CentreTrace(state::ProgramState& p, int ch);

// One trial: arms a capture of the view 0's data slot, waits at most 4 s for it (forcing the
// trigger once), reads it back, measures the channel and centres it.
void DoAutosetTrial(int ch);

// The toolbar key's auto set-up ("Autoset0").
void Autoset0();

} // namespace acquisition
