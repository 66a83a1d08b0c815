// Conversion of a spectral line's amplitude to a screen row.
#include "fft/level_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace fft {
namespace {

// Magnitude: zero amplitude sits on row 228 and each row is one sample step.
constexpr double kMagnitudeZeroRow = 228;
// Logarithm: the level cursor reads 1000^((253 - row) x 0.00666666666 + 1) x mV/pixel / 200000,
// a factor of 1000 (60 dB) every 150 rows.
constexpr double kLogZeroRow = 253;
constexpr double kLogThousandfoldPerRow = 0.00666666666;
constexpr double kLogFullScale = 200000;
// Power spectrum: the level cursor reads (offset - row + 28) x dB per row, in dBmV.
constexpr double kPowerRowBias = 28;
constexpr std::array<double, kDbDivCount> kDbPerDivision = {5, 10, 20, 50};
constexpr double kRowsPerDivision = 25;
// Volts/div list in units of 10 mV at probe x1; each probe step multiplies by ten.
constexpr std::array<double, kVdivCount> kTenMvPerDivision = {1, 2, 5, 10, 20, 40, 100, 200, 400};
constexpr double kBottomRow = 255;

std::uint8_t ToRow(double row) {
    if (!(row < kBottomRow)) { // also NaN
        return static_cast<std::uint8_t>(kBottomRow);
    }
    return static_cast<std::uint8_t>(std::lround(std::max(row, 0.0)));
}

} // namespace

RowScale MakeRowScale(Gain gain, std::uint8_t probeIndex, std::uint8_t vdivIndex,
                      std::uint8_t dbDivIndex, std::uint8_t offset) {
    const double mvPerDivision = kTenMvPerDivision[vdivIndex] * 10 * std::pow(10.0, probeIndex);
    return RowScale{gain, mvPerDivision / kRowsPerDivision,
                    kDbPerDivision[dbDivIndex] / kRowsPerDivision, offset};
}

std::uint8_t AmplitudeRow(const RowScale& scale, float amplitude) {
    switch (scale.gain) {
    case Gain::Magnitude:
        return ToRow(kMagnitudeZeroRow - amplitude);
    case Gain::Logarithm: {
        if (amplitude <= 0) {
            return ToRow(kBottomRow);
        }
        const double thousandfolds = std::log10(amplitude * kLogFullScale) / 3;
        return ToRow(kLogZeroRow - (thousandfolds - 1) / kLogThousandfoldPerRow);
    }
    case Gain::PowerSpectrum: {
        // The RMS level of the line in dB relative to 1 mV.
        const double rmsMv = amplitude * scale.mvPerPixel / std::numbers::sqrt2;
        if (rmsMv <= 0) {
            return ToRow(kBottomRow);
        }
        const double dbmv = 20 * std::log10(rmsMv);
        return ToRow(scale.offset + kPowerRowBias - dbmv / scale.dbPerRow);
    }
    }
    return ToRow(kBottomRow);
}

} // namespace fft
