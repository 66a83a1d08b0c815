// The real FFT of one frame with its window, over FFTW plans made once per size and kept.
#pragma once

#include "fft/api/fft0.h"

#include <cstdint>
#include <span>

namespace fft {

// Squared peak amplitudes, in sample steps, of bins 0 .. points / 2 of the windowed frame
// samples[0 .. points - 1] (a byte's distance from the centre line 128 is its value), written to
// powers. points is a power of two from 256 to 65536; powers holds points / 2 + 1.
void FramePowers(const std::uint8_t* samples, int points, Window window, std::span<float> powers);

} // namespace fft
