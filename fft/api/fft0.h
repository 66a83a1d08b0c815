// FFT0: the spectrum of one sample row as screen rows for the FFT window.
#pragma once

#include "fft/api/export.h"

#include <cstdint>

namespace fft {

// The spectrum buffer the program hands over (FftBuf): five columns of 65536 bytes.
inline constexpr std::int32_t kBufferSize = 5 * 65536;
// Byte b (b below this) is the screen row of display bin b; display bins 0 .. FftLen span the
// frequency axis from 0 to half the sample rate.
inline constexpr std::int32_t kSpectrumSize = 0x20000;
// The sweep mode's peak record: one byte per display bin, the smallest row (highest level) seen
// since the program last filled it with 255. It spans the two columns at 0x20000 and 0x30000.
inline constexpr std::int32_t kPeakRecordOffset = 0x20000;
inline constexpr std::int32_t kPeakRecordSize = 0x20000;
// Display bins never reach past this many (FftLen is the record length capped here).
inline constexpr std::int32_t kMaxFftLen = 131072;

inline constexpr std::int32_t kMinPoints = 256;
inline constexpr std::uint8_t kPointsIndexCount = 9; // 256 .. 65536 points
inline constexpr std::uint8_t kDepthIndexCount = 4;  // record-depth code 6..9, minus 6
inline constexpr std::uint8_t kProbeCount = 4;       // x1, x10, x100, x1000
inline constexpr std::uint8_t kVdivCount = 9;        // volts/div index 0..8, handed over plus 1
inline constexpr std::uint8_t kDbDivCount = 4;       // 5, 10, 20, 50 dB per division

// The FFT window's list of window functions, in list order.
enum class Window : std::uint8_t {
    Triangular,
    Hanning,
    Hamming,
    Blackman,
    Rectangular,
    Welch,
    Parzen,
};
inline constexpr std::uint8_t kWindowCount = 7;

enum class Gain : std::uint8_t {
    Magnitude,     // row 228 - amplitude in pixels
    Logarithm,     // 60 dB every 150 rows
    PowerSpectrum, // dBmV (RMS) on the dB/div scale, moved by the offset
};
inline constexpr std::uint8_t kGainCount = 3;

// Computes the spectrum of samples[0 .. points - 1] into buffer[0 .. min(FftLen, 131071)].
// recordLength is the number of samples the row holds for this record; 0 or less means unknown,
// and then the shortest record of the depth code is assumed (1024, 16384, 131072, 262144
// samples), so no sample past the record is ever read. The points are cut to the record's
// length (largest power of two within it); FftLen is the record length capped at 131072.
// offset points at FftOffset (byte 0: the power-spectrum offset). Returns 0, or -1 with the
// buffer untouched when an argument is out of range.
FFT_API std::int32_t FFT0(const std::uint8_t* samples, std::uint8_t* buffer,
                          std::int32_t recordLength, std::uint8_t depthIndex,
                          std::uint8_t probeIndex, std::uint8_t vdivIndexPlusOne,
                          std::uint8_t sweep, std::uint8_t pointsIndex, std::uint8_t window,
                          std::uint8_t dbDivIndex, std::uint8_t gain,
                          const std::uint8_t* offset) noexcept;

} // namespace fft
