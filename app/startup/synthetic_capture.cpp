/*
 * Writes an artificial capture into slot 0: a flat line for the analog rows and a byte that counts
 * upwards for the logic rows. Both fill functions ask RowAddress for each row and pass over a row
 * it refuses, so they do no harm when there is no buffer. The model code affects only the length
 * of the counter's steps.
 */
#include "app/startup/synthetic_capture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace startup {

namespace {

constexpr std::uint8_t kMidScale = 128;
constexpr int kAnalogRowsPerBoard = 4;
constexpr int kFourChannels = 4;
constexpr std::array<std::uint8_t, 5> kShortPeriodModels{27, 28, 34, 38, 42};
constexpr int kShortPeriod = 64;
constexpr int kLongPeriod = 128;
constexpr int kStaircaseEnd = 4096; // the last pass starts here
constexpr int kFirstStep = 40;
constexpr int kLogicRows = 5;
constexpr int kRowShift = 50; // row r starts r x 50 samples later
constexpr int kSlot = 0;

} // namespace

int StaircasePeriod(std::uint8_t modelCode) {
    const bool shortPeriod = std::find(kShortPeriodModels.begin(), kShortPeriodModels.end(),
                                       modelCode) != kShortPeriodModels.end();
    return shortPeriod ? kShortPeriod : kLongPeriod;
}

void FillAnalogMidScale(state::DataBuffer& data, int analogCount) {
    const int rows = analogCount > kFourChannels ? 2 * kAnalogRowsPerBoard : kAnalogRowsPerBoard;
    // Takes the shorter of one block and one row, so that memset cannot run past a short row.
    const std::size_t length =
        std::min<std::size_t>(state::kBlockSamples, data.geometry.SamplesPerRow());
    for (int r = state::kRowAnalogA1; r < state::kRowAnalogA1 + rows; ++r) {
        if (std::uint8_t* row = state::RowAddress(data, r, kSlot)) {
            std::memset(row, kMidScale, length);
        }
    }
}

// With period 128 the start positions 0, 128, ..., 4096 make 33 passes and the bytes 40 to 72;
// with period 64 there are 65 passes and the bytes 40 to 104.
void FillLogicStaircase(state::DataBuffer& data, std::uint8_t modelCode) {
    const int period = StaircasePeriod(modelCode);
    const std::size_t rowLength = data.geometry.SamplesPerRow();
    int value = kFirstStep;
    // Each pass writes P + 1 positions, so it overlaps the next pass's first position by one.
    for (int i = 0; i <= kStaircaseEnd; i += period) {
        for (int r = 0; r < kLogicRows; ++r) {
            std::uint8_t* row = state::RowAddress(data, state::kRowLogic0 + r, kSlot);
            if (row == nullptr) {
                continue;
            }
            for (int j = 0; j <= period; ++j) {
                const auto position = static_cast<std::size_t>(i + j + r * kRowShift);
                // The row shift carries the last passes up to 200 samples further, so each
                // position is checked against the row's end.
                if (position < rowLength) {
                    row[position] = static_cast<std::uint8_t>(value);
                }
            }
        }
        value = value == 255 ? 0 : value + 1;
    }
}

} // namespace startup
