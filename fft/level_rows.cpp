// Screen rows of spectral lines, from the FFT window's level readouts.
#include "fft/level_rows.h"
#include "fft/per_bin_loop.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace fft {
namespace {

// Magnitude: the level cursor reads (228 - row) sample steps.
constexpr double kMagnitudeZeroRow = 228;
// Logarithm: it reads 1000^((253 - row) x 0.00666666666 + 1) / 200000 sample steps, a factor of
// 1000 (60 dB) every 150 rows.
constexpr double kLogZeroRow = 253;
constexpr double kLogThousandfoldPerRow = 0.00666666666;
constexpr double kLogFullScale = 200000;
// Power spectrum: it reads (offset - row + 28) x dB per row, in dBmV of the line's RMS voltage.
constexpr double kPowerRowBias = 28;
constexpr std::array<double, kDbDivCount> kDbPerDivision = {5, 10, 20, 50};
constexpr double kRowsPerDivision = 25;
// Volts/div list in units of 10 mV at probe x1; each probe step multiplies by ten.
constexpr std::array<double, kVdivCount> kTenMvPerDivision = {1, 2, 5, 10, 20, 40, 100, 200, 400};
constexpr float kBottomRow = 255;

// log2 of a non-negative float to about 1e-6, without a library call so the loop vectorises:
// exponent plus ln(m) / ln 2 of the mantissa m in [1, 2) by the series of atanh. Zero gives -127.
// Always inlined: the AVX2 copy of the row loop would otherwise call the plain function per bin.
[[gnu::always_inline]] inline float Log2(float x) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const auto exponent = static_cast<float>(static_cast<int>(bits >> 23) - 127);
    const float m = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F800000u);
    const float t = (m - 1) / (m + 1);
    const float t2 = t * t;
    const float series =
        t * (2 + t2 * (2.0f / 3 + t2 * (2.0f / 5 + t2 * (2.0f / 7 + t2 * 2.0f / 9))));
    return exponent + series * std::numbers::log2e_v<float>;
}

[[gnu::always_inline]] inline std::uint8_t NearestRow(float y) {
    return static_cast<std::uint8_t>(std::clamp(y, 0.0f, kBottomRow) + 0.5f);
}

} // namespace

RowMapper::RowMapper(Gain gain, std::uint8_t probeIndex, std::uint8_t vdivIndex,
                     std::uint8_t dbDivIndex, std::uint8_t offset)
    : linear_(gain == Gain::Magnitude), zero_(0), perLog2_(0) {
    // With a = sqrt(power), log10(a) = log2(power) x log10(2) / 2.
    const double halfLog10Of2 = std::numbers::ln2 / std::numbers::ln10 / 2;
    switch (gain) {
    case Gain::Magnitude:
        zero_ = static_cast<float>(kMagnitudeZeroRow);
        break;
    case Gain::Logarithm: {
        // row = 253 - (log10(a x 200000) / 3 - 1) / 0.00666666666
        const double rowsPerDecade = 1 / (3 * kLogThousandfoldPerRow);
        zero_ = static_cast<float>(kLogZeroRow + 1 / kLogThousandfoldPerRow -
                                   std::log10(kLogFullScale) * rowsPerDecade);
        perLog2_ = static_cast<float>(halfLog10Of2 * rowsPerDecade);
        break;
    }
    case Gain::PowerSpectrum: {
        // row = offset + 28 - 20 log10(a x mV per step / sqrt 2) / (dB per row)
        const double mvPerStep =
            kTenMvPerDivision[vdivIndex] * 10 * std::pow(10.0, probeIndex) / kRowsPerDivision;
        const double dbPerRow = kDbPerDivision[dbDivIndex] / kRowsPerDivision;
        zero_ = static_cast<float>(offset + kPowerRowBias -
                                   20 * std::log10(mvPerStep / std::numbers::sqrt2) / dbPerRow);
        perLog2_ = static_cast<float>(20 * halfLog10Of2 / dbPerRow);
        break;
    }
    }
}

FFT_PER_BIN_LOOP void RowMapper::Rows(std::span<const float> powers,
                                      std::span<std::uint8_t> rows) const {
    const std::size_t n = powers.size();
    if (linear_) {
        for (std::size_t k = 0; k < n; ++k) {
            rows[k] = NearestRow(zero_ - std::sqrt(powers[k]));
        }
    } else {
        for (std::size_t k = 0; k < n; ++k) {
            rows[k] = NearestRow(zero_ - perLog2_ * Log2(powers[k]));
        }
    }
}

} // namespace fft
