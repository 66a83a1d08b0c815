// Conversion of a spectral line's amplitude to the screen row the FFT window draws it at. The
// rows are the inverse of the level cursors' readouts, so a cursor on a line reads its level.
#pragma once

#include "fft/api/fft0.h"

#include <cstdint>

namespace fft {

struct RowScale {
    Gain gain;
    double mvPerPixel; // millivolts of one sample step on the channel's scale
    double dbPerRow;   // power spectrum: decibels per row
    int offset;        // power spectrum: the offset scroll bar's value
};

RowScale MakeRowScale(Gain gain, std::uint8_t probeIndex, std::uint8_t vdivIndex,
                      std::uint8_t dbDivIndex, std::uint8_t offset);

// The row (0 top .. 255 bottom) of a line whose peak amplitude is `amplitude` sample steps.
std::uint8_t AmplitudeRow(const RowScale& scale, float amplitude);

} // namespace fft
