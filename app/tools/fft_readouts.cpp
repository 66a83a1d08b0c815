/*
 * Turns the FFT state into texts, pixel columns and row numbers without touching a window.
 * ApplyFftZoomGeometry derives the zoom factor from its index and limits the start bin, and
 * SpectrumColumn then works from both. The two unit formatters scale the caller's variable in
 * place, so a caller that still needs the original value has to pass a copy.
 */
#include "app/tools/fft_readouts.h"

#include <algorithm>
#include <cmath>

#include "app/model/readout_format.h"
#include "app/model/state/data_buffer.h"
#include "toolkit/text/number_picture.h"

namespace tools {

namespace {

constexpr const char* kPicture = "###.###";

// Per band of sample-clock indexes: the unit of f >= 1 and of f x 1000 below it.
struct FreqLadder {
    std::int32_t lastRateIdx;
    const char* unit;
    const char* milliUnit;
};
constexpr std::array<FreqLadder, 3> kFreqLadders{{
    {18, "MHz", "KHz"},
    {32, "KHz", " Hz"},
    {41, " Hz", "mHz"},
}};
constexpr std::int32_t kDoubledDepth = 8; // depth codes 8 and 9 read at twice the frequency

struct DbStep {
    double limit;
    double divisor;
    const char* unit;
};
constexpr std::array<DbStep, 2> kDbSteps{{{999.999, 1, "dBmV"}, {999999.999, 1000, "dBV"}}};

constexpr int kMagnitudeZeroRow = 228;
constexpr int kLogTopRow = 253;
constexpr double kLogRowStep = 0.00666666666; // 60 dB every 150 rows
constexpr double kLogScale = 200000;
constexpr int kPowerRowShift = 28;

// Rows count downwards, so each formula subtracts y from a reference row. Magnitude at y = 128
// with s = 2 gives (228 - 128) x 2 = 200. Logarithm gives s / 200 at row 253 and about 5 x s at
// row 103, a thousand times more for 150 rows. Power is zero at row FftOffset[0] + 28.
double LevelValue(const state::FftState& fft, std::uint8_t gain, int y, double s) {
    switch (gain) {
    case kGainMagnitude:
        return (kMagnitudeZeroRow - y) * s;
    case kGainLogarithm:
        return std::pow(1000.0, (kLogTopRow - y) * kLogRowStep + 1) * s / kLogScale;
    default:
        return (fft.FftOffset[0] - y + kPowerRowShift) * fft.FftDbPerPixel;
    }
}

} // namespace

std::string FFtFreqStr(double& f, std::int32_t rateIdx, std::int32_t depth) {
    if (depth >= kDoubledDepth) {
        f *= 2;
    }
    // The search leaves out the last entry, so an index above every limit ends on that entry and
    // the result can always be dereferenced.
    const auto ladder = std::find_if(kFreqLadders.begin(), kFreqLadders.end() - 1,
                                     [&](const FreqLadder& l) { return rateIdx <= l.lastRateIdx; });
    if (f >= 1) {
        return tk::FormatNumber(f, kPicture) + ladder->unit;
    }
    // With f = 0.25, index 18 and depth code 8, f doubles to 0.5 and is printed as 500 KHz, and
    // the caller's f is left at 500.
    f *= 1000;
    return tk::FormatNumber(f, kPicture) + ladder->milliUnit;
}

std::string DbmStr(double& x) {
    // The smaller limit is tried first: 500 stays in dBmV, while 1500 becomes 1.5 dBV. A value
    // beyond both limits matches no step and leaves x unchanged.
    for (const DbStep& step : kDbSteps) {
        if (x >= -step.limit && x <= step.limit) {
            x /= step.divisor;
            return tk::FormatNumber(x, kPicture) + step.unit;
        }
    }
    return {};
}

std::array<std::string, 3> FftLevelTexts(const state::FftState& fft, std::uint8_t gain,
                                         double chanScale) {
    const int y1 = fft.FftLevelPos[0];
    const int y2 = fft.FftLevelPos[1];
    const double v1 = LevelValue(fft, gain, y1, chanScale);
    const double v2 = LevelValue(fft, gain, y2, chanScale);
    if (gain == kGainPower) {
        // Copies are passed because DbmStr overwrites its argument. The difference needs only the
        // rows, as offset and shift cancel out in v1 - v2.
        double a = v1;
        double b = v2;
        double d = (y2 - y1) * fft.FftDbPerPixel;
        return {DbmStr(a), DbmStr(b), DbmStr(d)};
    }
    return {views::CalStr(v1), views::CalStr(v2), views::CalStr(v1 - v2)};
}

std::int32_t FftBins(std::int32_t fftLen) {
    return std::max(fftLen, 1);
}

double FftBinsPerPixel(const state::FftState& fft) {
    return fft.FftZoom > 0 ? fft.FftZoom : 1;
}

// With a start of 100 and 5 bins per pixel, bin 350 falls on column 50. The result is not clipped,
// so a bin off the screen gives a column outside the picture.
std::int32_t SpectrumColumn(std::int32_t bin, const state::FftState& fft) {
    return static_cast<std::int32_t>(
        std::nearbyint((static_cast<double>(bin) - fft.FftStart) / FftBinsPerPixel(fft)));
}

// The product is formed in 64 bits because a large bin times 250 could overflow 32. Bin 8192 of
// 16384 lands on column 125.
std::int32_t StripColumn(std::int32_t bin, std::int32_t fftLen) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(bin) * kFftStripWidth /
                                     FftBins(fftLen));
}

void ApplyFftZoomGeometry(state::FftState& fft, std::int32_t fftLen) {
    const double bins = FftBins(fftLen);
    fft.FftZoom =
        kFftZoomFactors[std::min<std::size_t>(fft.FftZoomIdx, kFftZoomFactors.size() - 1)];
    fft.FftMarkWidth = static_cast<std::int32_t>(
        std::nearbyint(kFftPictureWidth / bins * kFftStripWidth * fft.FftZoom));
    // With 16384 bins and zoom 5 the mark is 34 pixels wide and the last start is 16384 - 2250 - 1
    // = 14133. At zoom 200 the picture spans more than the record, the result is negative, and the
    // start becomes 0.
    auto last =
        static_cast<std::int32_t>(std::nearbyint(bins - kFftPictureWidth * fft.FftZoom - 1));
    if (last < 1) {
        last = 0;
    }
    if (fft.FftStart > last) {
        fft.FftStart = last;
    }
}

// Source 3 means the fourth analog row with four channels but the second math row with two; source
// 5 exists only with eight channels, on the second board's second row. Combinations that fit no
// case give an empty result.
std::optional<FftSourceRow> FftSourceFor(std::uint8_t analogCount, std::uint8_t source) {
    using state::kRowAnalogA1;
    using state::kRowSecondBoard;
    constexpr int kChannelsPerBoard = 4;
    if (source < 2 || (analogCount > 2 && source < kChannelsPerBoard)) {
        return FftSourceRow{kRowAnalogA1 + source, false, source};
    }
    if (analogCount == 2 && source < kChannelsPerBoard) {
        // M1, M2: the view's own math rows, with the probe and volts/div of A3, A4.
        return FftSourceRow{kRowSecondBoard + source - 2, true, source};
    }
    if (analogCount == 8 && source < 2 * kChannelsPerBoard) {
        return FftSourceRow{kRowSecondBoard + source - kChannelsPerBoard, false,
                            source - kChannelsPerBoard};
    }
    return std::nullopt;
}

} // namespace tools
