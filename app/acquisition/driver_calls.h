// The oscilloscope and logic-analyzer library calls of a capture, with their long argument lists
// built in one place from the program's records: the capture loop, the software-paced capture
// and the auto set-up's trials all call the libraries through these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "app/model/state/program_state.h"

namespace acquisition {

// Row addresses as the oscilloscope calls take them: A1..A4, rows 9..12 (the second board's
// channels or math rows), logic rows 0 and 1.
inline constexpr int kDsoRowCount = 10;
using DsoRows = std::array<std::uint8_t*, kDsoRowCount>;

// The rows of data slot `slot`; none when the buffer has no such slot or a row is shorter than
// RecLen (the library writes up to RecLen samples into each row).
std::optional<DsoRows> SlotRows(state::ProgramState& p, int slot);
// Rows 4..11, 0 and 1 of RawBuf, for the software-paced capture's arming; none without RawBuf.
std::optional<DsoRows> RawRows(state::ProgramState& p);

// Marks the analog channels 0..7 and the logic groups 36..39 as changed, so the next arming
// programs every channel.
void MarkChannelsChanged(state::DriverParams& d);

// Sequencer counts as the boards take them (1..4095); the trigger program keeps what was typed.
std::array<std::int32_t, state::kTrigTableLen> BoardLevelCounts(const state::TriggerProgram& t);

// `slot` selects the trigger position TrigPosAdj and the slot record Adjaddr the call receives;
// `rows` are where the samples land.
void Capture1(state::ProgramState& p, const DsoRows& rows, int slot, int rateIdx);
std::uint8_t PollCapture(state::ProgramState& p, const DsoRows& rows, int slot, int rateIdx);
void EndCapture11(state::ProgramState& p, const DsoRows& rows, int slot, int rateIdx);
void ForceTrigger1(state::ProgramState& p);
void ForceComplete1(state::ProgramState& p);

// The logic analyzer's poll (result unused by the program) and its read-back into rows 0..3 of
// `slot`; the read-back does nothing when the slot has no such rows.
void PollLaCapture(state::ProgramState& p);
void EndLaCapture(state::ProgramState& p, int slot);

} // namespace acquisition
