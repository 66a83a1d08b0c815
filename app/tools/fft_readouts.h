#pragma once
// What the FFT window computes without its controls: the frequency and level texts, the level
// cursors' values, the zoom's screen geometry and the source row of each source list entry.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/model/state/analysis_records.h"

namespace tools {

inline constexpr int kFftPictureWidth = 450; // spectrum picture, pixels
inline constexpr int kFftPictureHeight = 265;
inline constexpr int kFftStripWidth = 250;     // overview strip pixels for bins 0..FftLen
inline constexpr int kFftOpenStartMax = 65085; // screen start allowed when the window opens
inline constexpr int kFftOpenCursorMax = 65535;
inline constexpr std::array<double, 8> kFftZoomFactors{1, 2, 5, 10, 20, 50, 100, 200};
inline constexpr std::array<double, 4> kFftDbPerPixel{5.0 / 25, 10.0 / 25, 20.0 / 25, 2};
inline constexpr int kShortestDepth = 6; // record-depth code with its own zoom and points caps
inline constexpr std::uint8_t kShortDepthZoomCap = 3;   // "/10"
inline constexpr std::uint8_t kShortDepthPointsCap = 5; // "8192", by the zoom step
inline constexpr std::uint8_t kShortDepthListCap = 3;   // "2048", by the points list

enum FftGainType : std::uint8_t { kGainMagnitude = 0, kGainLogarithm = 1, kGainPower = 2 };

// A frequency in the unit of the rate caption, doubled at record-depth codes 8 and 9, with the
// unit of the sample-clock index's ladder. `f` is left scaled as printed.
std::string FFtFreqStr(double& f, std::int32_t rateIdx, std::int32_t depth);
// A level in dB: "dBmV" within +-999.999, "dBV" (x / 1000, stored back) within +-999999.999,
// else empty.
std::string DbmStr(double& x);

// The readouts of H1, H2 and H1 - H2 for a gain type; `chanScale` is the source channel's
// millivolts per pixel.
std::array<std::string, 3> FftLevelTexts(const state::FftState& fft, std::uint8_t gain,
                                         double chanScale);

// Bins of the frequency axis, never below 1 so that no position is divided by zero.
std::int32_t FftBins(std::int32_t fftLen);
// Bins per pixel, never 0 so that no position is divided by it.
double FftBinsPerPixel(const state::FftState& fft);
// Pixel column of a bin in the spectrum picture and in the overview strip.
std::int32_t SpectrumColumn(std::int32_t bin, const state::FftState& fft);
std::int32_t StripColumn(std::int32_t bin, std::int32_t fftLen);
// The zoom factor, the window mark's width and the screen start clamped to the last start that
// fills the screen.
void ApplyFftZoomGeometry(state::FftState& fft, std::int32_t fftLen);

// The row of the capture buffer that a source list entry computes from, and the channel code
// whose probe and volts/div are handed to the FFT.
struct FftSourceRow {
    int row;
    bool mathRow; // taken from the view's own slot (the view index), not its data slot
    int channelCode;
};
std::optional<FftSourceRow> FftSourceFor(std::uint8_t analogCount, std::uint8_t source);

} // namespace tools
