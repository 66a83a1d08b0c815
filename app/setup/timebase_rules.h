#pragma once
// What the time-base half of the Parameters window computes without its controls.

#include <cstdint>

namespace setup {

// Index stored for the rate list's selection: no selection counts as item 11, and an index
// beyond the strip's rate bar is cut to its maximum.
std::uint8_t StoredRateIndex(int listIndex, int barMax);

// Highest depth-list index an equivalent-time rate allows.
inline constexpr int kLastEquivalentTimeDepth = 2;
inline constexpr int kEquivalentTimeDepthRefused = 3;

// FFT points index allowed at a depth index: the first depth takes at most 1024 points (index 2),
// the second 8192 (index 5); deeper records take any.
int CappedFftPoints(int depthIndex, int points);

// The trigger-delay settings of normal and one-channel mode.
struct DelayMode {
    std::int32_t delayMax; // HScroll7 maximum and value, Cursor(v, 7)
    const char* toolTip;
    std::int32_t delayScale; // DelayScale and HScroll7's small change
    std::int32_t delayBase;
};
const DelayMode& DelayModeOf(bool oneChannel);

// In one-channel mode the second channel of each pair is not sampled: A2 (1) gives A1 (0), A4 (3)
// gives A3 (2); other items stay.
int OneChannelSource(int sourceItem);

// Trace boxes 1, 3, 5, 7 (A2, A4, B1A2, B1A4), which one-channel mode hides: whether the model's
// channel count shows one in normal mode.
inline constexpr int kPairedTraceBoxes[] = {1, 3, 5, 7};
bool PairedTraceBoxShown(int box, int analogCount);

} // namespace setup
