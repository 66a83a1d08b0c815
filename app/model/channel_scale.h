#pragma once
// Volts/div captions and screen scales of the channels, on the channel records.

#include <cstdint>

namespace model {

// VdivCaption and VdivCode of a probe and volts/div index; other indexes leave both unchanged.
void SetVdivCaption(int& probe, int& div);

// PairVdiv and VdivCode / VdivCode2 of the Parameters window's pair from PairAttn and PairDiv.
void ShowPairVdiv();

// UvPerPixel of a channel code (a negative code is replaced by 0, in the caller's variable too);
// the logic groups 36..39 get 50000. A scale code off the ladder or a channel code beyond the
// tables leaves UvPerPixel as it was.
void CalUvPerPixel(int& ch);

// ChanScale of a channel code: millivolts per pixel of its scale code, 0 off the ladder. A code
// outside the tables changes nothing.
void SetChannelScale(std::int16_t& ch);

} // namespace model
