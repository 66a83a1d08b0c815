// FFT0: the spectrum of one sample row as screen rows, with the sweep mode's peak record.
#include "fft/api/fft0.h"
#include "fft/display_bins.h"
#include "fft/level_rows.h"
#include "fft/transform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <mutex>
#include <new>
#include <span>

namespace fft {
namespace {

// The shortest record each record-depth code gives (normal mode; one-channel mode doubles it).
constexpr std::array<std::int32_t, kDepthIndexCount> kShortestRecord = {1024, 16384, 131072,
                                                                        262144};
constexpr std::uint8_t kNormal = 0;
constexpr std::uint8_t kSweep = 1;
constexpr std::int32_t kFailed = -1;
constexpr std::size_t kMaxBins = (kMinPoints << (kPointsIndexCount - 1)) / 2 + 1;

bool ArgumentsValid(const std::uint8_t* samples, const std::uint8_t* buffer,
                    std::uint8_t depthIndex, std::uint8_t probeIndex, std::uint8_t vdivIndexPlusOne,
                    std::uint8_t sweep, std::uint8_t pointsIndex, std::uint8_t window,
                    std::uint8_t dbDivIndex, std::uint8_t gain, const std::uint8_t* offset) {
    return samples != nullptr && buffer != nullptr && offset != nullptr &&
           depthIndex < kDepthIndexCount && probeIndex < kProbeCount && vdivIndexPlusOne >= 1 &&
           vdivIndexPlusOne <= kVdivCount && (sweep == kNormal || sweep == kSweep) &&
           pointsIndex < kPointsIndexCount && window < kWindowCount && dbDivIndex < kDbDivCount &&
           gain < kGainCount;
}

} // namespace

std::int32_t FFT0(const std::uint8_t* samples, std::uint8_t* buffer, std::int32_t recordLength,
                  std::uint8_t depthIndex, std::uint8_t probeIndex, std::uint8_t vdivIndexPlusOne,
                  std::uint8_t sweep, std::uint8_t pointsIndex, std::uint8_t window,
                  std::uint8_t dbDivIndex, std::uint8_t gain, const std::uint8_t* offset) noexcept {
    if (!ArgumentsValid(samples, buffer, depthIndex, probeIndex, vdivIndexPlusOne, sweep,
                        pointsIndex, window, dbDivIndex, gain, offset)) {
        return kFailed;
    }
    const std::int32_t record = recordLength > 0 ? recordLength : kShortestRecord[depthIndex];
    if (record < kMinPoints) {
        return kFailed;
    }
    // The frame never reaches past the record: the chosen points, cut to the record.
    const int points = std::min(kMinPoints << pointsIndex,
                                static_cast<int>(std::bit_floor(static_cast<unsigned>(record))));
    const std::int32_t fftLen = std::min(record, kMaxFftLen);
    const std::int32_t displayBins = std::min(fftLen + 1, kSpectrumSize);
    const RowMapper mapper(static_cast<Gain>(gain), probeIndex,
                           static_cast<std::uint8_t>(vdivIndexPlusOne - 1), dbDivIndex, offset[0]);

    static std::mutex mutex; // the plan cache and the scratch arrays are shared by all callers
    static std::array<float, kMaxBins> powers;
    static std::array<std::uint8_t, kMaxBins> rows;
    const std::lock_guard lock(mutex);
    const auto bins = static_cast<std::size_t>(points / 2 + 1);
    try {
        FramePowers(samples, points, static_cast<Window>(window), std::span(powers).first(bins));
    } catch (const std::bad_alloc&) {
        return kFailed; // no plan or window for this size: the buffer stays as it was
    }
    mapper.Rows(std::span(powers).first(bins), std::span(rows).first(bins));
    const std::span display(buffer, static_cast<std::size_t>(displayBins));
    ShowBins(std::span(rows).first(bins), points, fftLen, display);
    if (sweep == kSweep) {
        MergePeaks(display, std::span(buffer + kPeakRecordOffset, display.size()));
    }
    return 0;
}

} // namespace fft
