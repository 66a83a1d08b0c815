// Display bins from transform bins: the spectrum bytes the FFT window draws, and the sweep mode's
// peak record.
#pragma once

#include <cstdint>
#include <span>

namespace fft {

// display[b] := rows[k] for every display bin b, where display bin b stands for the frequency
// b / (2 fftLen) of the sample rate and k = (b x points + fftLen) / (2 fftLen) is the nearest
// transform bin. points is a power of two from 256 to 65536 with points <= fftLen, rows holds
// points / 2 + 1 bytes and display at most fftLen + 1 (so k never passes points / 2).
void ShowBins(std::span<const std::uint8_t> rows, int points, int fftLen,
              std::span<std::uint8_t> display);

// peak[b] := min(peak[b], display[b]) and display[b] := peak[b] for every b of display (peak as
// long): the highest line seen since the record was last filled with 255 is what is drawn.
void MergePeaks(std::span<std::uint8_t> display, std::span<std::uint8_t> peak);

} // namespace fft
