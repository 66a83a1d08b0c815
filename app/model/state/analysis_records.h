#pragma once
// Measurements, frequency counter, search, FFT and math settings of the analysis tools.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace state {

inline constexpr int kMeasItems = 12;

struct MeasureState {
    std::array<std::int16_t, 13> CheckA1{}; // 1 = item i listed for A1
    std::array<std::int16_t, 13> CheckA2{};
    std::array<std::string, kMeasItems> MeasName{"V_Max.", "V_Min.", "V_Avg.", "V_p-p.",
                                                 "DcRMS",  "AcRMS",  "Rise",   "Fall",
                                                 "+Width", "-Width", "Period", "Freq."};
    std::uint8_t MeasView = 0; // the view the measurements box measures
    std::array<double, 56> MeasResult{};
    std::array<std::int32_t, 8> MeasLevel{}; // per analog channel
    std::array<double, 51> JitterBuf{};      // 50: the jitter mode
    std::array<std::int32_t, 4> JitterOn{};  // per clock-jitter item: -1 when ticked
    std::array<double, 2> JitterRef{1, 1};   // reference period (ps) of A1, A2; 1 = none entered
    std::array<double, 4> JitterRefScale{};  // per item: reference x 10 (items 2, 3)
    std::int64_t JitterPeriodPs = 0;         // the period shown in the reference prompt (ps)
};

inline constexpr std::int16_t kPpmIdxDefault = 5;

struct CounterState {
    std::array<std::int16_t, 4> CountOn{};    // per channel A1..A4: -1 counting
    std::array<std::int16_t, 6> CountAvg{};   // 0 resolution, 1 runs to average, 2..5 runs done
    std::int16_t PpmIdx = 0;                  // correction index 0..10
    std::array<double, 8> CountRunSums{};     // per channel: running cycle sum, running span sum
    std::array<std::int32_t, 60> CountSums{}; // 52 + ch cycles, 56 + ch span of the last average
    std::array<double, 4> CountPeriod{};      // averaged period in samples per channel
    double FreqVal = 0;                       // the number a frequency readout last showed
};

struct SearchState {
    std::array<std::string, 4> SearchText{};   // board patterns, D31 down to D0
    std::array<std::uint8_t, 4> SearchGroup{}; // group of each group-edit row
    std::array<std::string, 4> SearchEdit{};   // value typed for that group
    std::array<std::uint8_t, 4> SearchRadix{}; // entry 0: 0 hex, 1 decimal
    std::array<std::int32_t, 8> SearchWords{};
};

// The FFT window's settings; none of them is stored in the settings file, so each lasts for one
// run of the program.
inline constexpr int kFftBufBytes = 5 * 65536;

struct FftState {
    std::uint8_t FftOn = 0;                            // 1 while the FFT window is open
    std::uint8_t FftSweep = 0;                         // 0 Normal, 1 Sweep (peak record)
    std::uint8_t FftSource = 0;                        // source list index 0..7
    std::uint8_t FftDbDiv = 2;                         // dB/div list index 0..3
    std::uint8_t FftGain = 2;                          // 0 Magnitude, 1 Logarithm, 2 Powerspectrum
    std::uint8_t FftWindow = 1;                        // window function list index 0..6
    std::uint8_t FftPoints = 2;                        // 256 x 2^index points
    std::uint8_t FftZoomIdx = 2;                       // zoom list index 0..7
    double FftZoom = 5;                                // bins per pixel of FftZoomIdx
    double FftDbPerPixel = 0;                          // dB per picture row of the power spectrum
    std::array<std::uint8_t, 2> FftOffset{50, 50};     // current offset, offset at the last drawing
    std::int32_t FftStart = 0;                         // bin at the spectrum's left edge
    std::int32_t FftMarkWidth = 0;                     // overview window mark width, pixels
    std::array<std::int32_t, 2> FftFreqPos{500, 1500}; // cursors V1, V2 as bins
    std::array<std::int16_t, 2> FftLevelPos{28, 228};  // cursors H1, H2 as picture rows
    std::array<std::int16_t, 2> FftGrab{};             // what the last press took: spectrum, strip
    std::vector<std::uint8_t> FftBuf = std::vector<std::uint8_t>(kFftBufBytes);
};

inline constexpr int kMathChannels = 4;
inline constexpr int kMathViews = 10;
inline constexpr std::uint8_t kMathVdivDefault = 6; // "1 v/div"
inline constexpr std::uint8_t kMathOffsetDefault = 128;

// Math channels and the XY plot; they start afresh in every run.
struct MathState {
    // List indexes of the math window's lists: [0] the math channel, [1], [2] the sources on
    // two-channel models, [4], [5] on the others; [3] unused.
    std::array<std::uint8_t, 6> FuncSource{0, 1, 2, 0, 1, 2};
    // Volts/div list index per math channel and view.
    std::array<std::array<std::uint8_t, kMathViews>, kMathChannels> FuncVdiv = [] {
        std::array<std::array<std::uint8_t, kMathViews>, kMathChannels> v{};
        for (auto& row : v) {
            row.fill(kMathVdivDefault);
        }
        return v;
    }();
    std::array<std::uint8_t, kMathViews> FuncOffset = [] {
        std::array<std::uint8_t, kMathViews> v{};
        v.fill(kMathOffsetDefault);
        return v;
    }();
    std::uint8_t FuncView = 0;
    std::int16_t FuncOperator = 0; // 0 "+", 1 "-"
    std::array<std::uint8_t, 2> XySource{};
};

} // namespace state
