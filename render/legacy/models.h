// Model groups of the older boards and the capture lengths and equivalent-time parameters that
// depend on them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace outr5::legacy {

// The model table, in the order detection applies it, a later match overriding an earlier one:
// 27 by default, 28 when status bit 0 is set, a probe result of its own, then, when status bit 1
// was kept, the rows below.
// The rows whose condition starts with status bit 1 set; each needs bits 3, 2 and 0 as given
// (-1: either) and gives `model`, or `modelFourPairs` when the probe finds four pairs.
struct BitOneRow {
    int8_t bit3, bit2, bit0;
    uint8_t model, modelFourPairs;
};
inline constexpr std::array<BitOneRow, 5> kBitOneRows{{
    {0, 0, 0, 42, 43},
    {-1, -1, 1, 28, 29},
    {1, 0, 0, 28, 29},
    {0, 1, 0, 38, 39},
    {1, 1, 0, 34, 35},
}};
// Probe results that give a model on their own.
struct ProbeRow {
    int pairs;
    uint8_t model;
};
inline constexpr std::array<ProbeRow, 3> kProbeRows{{{4, 29}, {6, 30}, {8, 31}}};
inline constexpr uint8_t kDefaultModel = 27;
inline constexpr uint8_t kStatusBitZeroModel = 28;

inline constexpr std::array<uint8_t, 5> kTwoChannelGroup{27, 28, 34, 38, 42};
inline constexpr std::array<uint8_t, 2> kGroupG2{42, 43};

template <std::size_t N> constexpr bool IsIn(const std::array<uint8_t, N>& set, int32_t model) {
    for (uint8_t m : set)
        if (m == model)
            return true;
    return false;
}
inline bool IsG2(int32_t model) {
    return IsIn(kGroupG2, model);
}
// The two-channel group works on positions 0 and 1; every other model on positions 0..3 (the
// four-channel group, and models 30 and 31, whose further positions have no rows).
inline int GroupPositions(int32_t model) {
    return IsIn(kTwoChannelGroup, model) ? 2 : 4;
}

// Equivalent-time parameters of one sample-clock index: record-length addition, interleave
// factor f, phase step s and passes P.
struct EtParams {
    int32_t addition;
    int32_t factor;
    int32_t step;
    int32_t passes;
};
// nullopt at a real-time index.
std::optional<EtParams> EquivalentTime(int32_t model, bool oneChannel, int32_t rateIdx);

// Block length of a capture set-up (without the equivalent-time addition).
int32_t CaptureBlockLength(int32_t recLen, int32_t model, bool oneChannel);
// The poll's own length from the same record length (without the addition).
int32_t PollBlockLength(int32_t recLen, bool oneChannel);
// Block length of a read-back.
int32_t ReadbackBlockLength(int32_t recLen, int32_t model, bool oneChannel);

} // namespace outr5::legacy
