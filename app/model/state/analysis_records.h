#pragma once
// Measurements, frequency counter, search, FFT and math settings of the analysis tools.

#include <array>
#include <cstdint>
#include <string>

namespace state {

struct MeasureState {
    std::array<double, 56> MeasResult{};
    std::array<std::int32_t, 8> MeasLevel{}; // per analog channel
    std::array<double, 51> JitterBuf{};      // 50: the jitter mode
    std::array<std::int32_t, 4> JitterOn{};  // per clock-jitter item: -1 when ticked
};

inline constexpr std::int16_t kPpmIdxDefault = 5;

struct CounterState {
    std::array<std::int16_t, 6> CountAvg{}; // 0 resolution, 1 runs to average, 2..5 runs done
    std::int16_t PpmIdx = 0;                // correction index 0..10
    double FreqVal = 0;                     // the number a frequency readout last showed
};

struct SearchState {
    std::array<std::int32_t, 8> SearchWords{};
    std::array<std::string, 4> SearchText{};   // pattern per board, D31 first ("1", "0", "X")
    std::array<std::uint8_t, 4> SearchGroup{}; // group of each group-edit row
    std::array<std::string, 4> SearchEdit{};   // value typed per group-edit row
    std::array<std::uint8_t, 1> SearchRadix{}; // 0 hex, 1 decimal
};

struct FftState {
    std::uint8_t FftOn = 0;
};

struct MathState {
    std::array<std::uint8_t, 2> XySource{};
};

} // namespace state
