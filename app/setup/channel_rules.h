#pragma once
// What the channel half of the Parameters window computes without its controls.

#include <optional>

#include "app/model/state/channel_settings.h"

namespace setup {

inline constexpr int kLastPair = 3; // pairs A1/A2, A3/A4, B1A1/B1A2, B1A3/B1A4

// Channel code of the left (side 0) or right (side 1) channel of a pair; none for a pair outside
// 0..3 (a settings file's), which names no channel.
std::optional<int> PairChannel(int chPair, int side);

// S_val and VdivText of the eight analog channels from their probe and volts/div indexes. A
// channel whose probe or volts/div index is off its list keeps its code and caption.
void RefreshScaleCodes(state::ChannelSettings& ch);

} // namespace setup
