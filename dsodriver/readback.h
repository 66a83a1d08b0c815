// Reading the sample memory of every channel pair back over the bulk pipe: two half-blocks per
// channel, each byte corrected through its stream's table and interleaved into the channel's
// row; the logic stream read and aligned; in calibration form only the level sums.
#pragma once

#include <cstdint>

#include "dsodriver/capture_args.h"
#include "dsodriver/dso_context.h"

namespace dsow3 {

inline constexpr std::size_t kScratchSlack = 64;
// The longest record a read-back takes: 4 M samples, doubled in one-channel mode.
inline constexpr std::size_t kLongestRecord = 8 * 1024 * 1024;

// Working area for interleaving halves and aligning logic reads, over storage of a fixed size
// given once: a record that does not fit with the alignment slack is refused, never grown into.
class Scratch {
  public:
    Scratch(uint8_t* bytes, std::size_t capacity) : bytes_(bytes), capacity_(capacity) {}
    // The area for a record of `length` samples; nullptr when it does not fit.
    uint8_t* Reserve(std::size_t length) {
        return capacity_ >= kScratchSlack && length <= capacity_ - kScratchSlack ? bytes_ : nullptr;
    }
    std::size_t size() const { return capacity_; }

  private:
    uint8_t* bytes_;
    std::size_t capacity_;
};

// Where the samples of one read-back land.
struct ReadbackTarget {
    RowSpans rows;
    std::size_t base; // offset of sample 0 in every row
};

// The record length the calibration measurements read: half-blocks of 511 bytes whose level
// sums cover 432 samples (bytes 40..471).
inline constexpr int32_t kCalibrationLength = 1024;
inline constexpr int32_t kLevelSumSamples = 432;

// Whether the analog row of board position p (0..7) is smoothed after a read-back with
// `channels` channels: second positions of a pair hold no record of their own in one-channel
// mode, and the second board's rows are smoothed only with all eight channels.
constexpr bool PositionSmoothed(int p, int channels, bool oneChannel) {
    return p < 4 ? (p < 2 || channels >= 4) && (!oneChannel || p % 2 == 0) : channels == 8;
}

// Board positions whose smoothing already ran inside the read-back, one bit each.
struct SmoothedPositions {
    uint8_t bits = 0;
    bool Has(int p) const { return ((bits >> p) & 1) != 0; }
};

// Reads every channel pair back; false when a block read failed (the rows it would have filled
// keep their bytes) or the record is longer than the scratch area holds (nothing is read).
// Given `smoothed`, a row whose smoothing is only the final pass gets it while its bytes are
// written, and its position is noted there for PostProcessCapture to leave out.
bool ReadAllChannels(DsoContext& ctx, const CaptureArgs& args, const ReadbackTarget& target,
                     int32_t length, Scratch& scratch, SmoothedPositions* smoothed = nullptr);

// Offset of the samples in the rows: the raw pass offset in equivalent time outside a
// calibration, else 0. A raw pass offset outside the buffers is taken as 0.
std::size_t ReadbackBase(DsoContext& ctx, std::size_t bufferSize);

} // namespace dsow3
