#pragma once
// Arming the logic analyzer for a capture: the channel mode and sample-clock code from the
// oscilloscope's clock, the record lengths and option bytes, the trigger program's edge flag and
// NOT flags, the pod levels, and the call that hands all of it to the logic-analyzer library.

#include <cstdint>

#include "app/model/state/program_state.h"

namespace acquisition {

// The analyzer's largest sample-clock code.
inline constexpr std::uint8_t kLaClockCodeMax = 34;
// The largest pod level whose threshold DAC code (level x 128, high byte sent) does not wrap.
inline constexpr std::int16_t kPodLevelMax = 511;
// The pod level of a pod in logic-analyzer mode.
inline constexpr std::int16_t kAnalyzerPodLevel = 100;
// The range of a sequencer count the boards take.
inline constexpr std::int32_t kLevelCountMin = 1;
inline constexpr std::int32_t kLevelCountMax = 4095;

struct LaClock {
    std::uint8_t clockCode;   // LaCapFlags element 0
    std::uint8_t channelMode; // LaStatus element 25: 0 = 32, 1 = 16, 2 = 8 channels
};

// The clock code and channel mode for the oscilloscope's sample-clock index; `previousMode` is
// kept when neither the rate, the 32-channel choice nor one-channel mode decides it.
LaClock LaClockFor(std::uint8_t rateIdx, std::uint8_t mode32ch, std::int32_t onechannel,
                   std::uint8_t previousMode);

// The edge flag of the trigger program: 1 when the last Event level with a word has edge 0,
// 0 when it has edge 1, `previous` without such a level.
std::uint8_t LaEdgeFlag(const state::TriggerProgram& program, std::uint8_t previous);

// Every step of the arming but the library call: LaStatus element 25, LaCapFlags, LaRecLen,
// the LvBits rows and edges, PodLevel.
void PrepareLaCapture(state::ProgramState& p);

// PrepareLaCapture, then StartCapture1 with the rows of data slot 0. The library's result is not
// used. Does nothing to the library while the capture buffer has no slot 0.
void StartLaCapture(state::ProgramState& p);
void StartLaCapture();

} // namespace acquisition
