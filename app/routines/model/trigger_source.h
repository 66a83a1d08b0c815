#pragma once
// Applying a channel's new vertical position and the chosen trigger source.

namespace model {

// Moves channel 2 x ChPair + (side ? 1 : 0) of the Parameters window's pair to row `pos`,
// shifting its analog trigger levels with it, and redraws.
void ApplyChannelOffset(int& pos, int& side);

// Trigger channel, slope code and source name from Trigsource, the matching level or threshold
// control, and the level ranges of the model.
void SetTriggerSource();

} // namespace model
