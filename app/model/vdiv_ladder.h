#pragma once
// The 22-step volts/div ladder and the captions and scale codes of each probe and volts/div
// index.

#include <cstdint>
#include <optional>
#include <string_view>

namespace model {

inline constexpr int kLastScaleCode = 21;
inline constexpr int kLastProbe = 3;
inline constexpr int kLastDivIndex = 8;
inline constexpr double kPixelsPerVoltDiv = 25;
inline constexpr double kUvPerPixelPerFactor = 400;
inline constexpr double kLogicUvPerPixel = 50000;

// Millivolts per division of a scale code; none outside 0..21.
std::optional<double> MvPerDivOf(int scaleCode);

// Ladder factor (volts/div over 10 mV) of a scale code; none outside 0..21.
std::optional<double> LadderFactorOf(int scaleCode);

struct VdivChoice {
    std::string_view caption;
    std::int32_t code;
};

// Caption and scale code of a probe index 0..3 and volts/div index 0..8; none otherwise.
std::optional<VdivChoice> VdivChoiceOf(int probe, int div);

} // namespace model
