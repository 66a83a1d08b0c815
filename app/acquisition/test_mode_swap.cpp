/*
 * Copies each second sample over its right-hand neighbour at the start of four rows, so one phase
 * of the samples appears twice. The long version checks the access code, the row addresses and the
 * row length before it changes a byte; the short one hands it the program-wide records.
 */
#include "app/acquisition/test_mode_swap.h"

#include <cstddef>

namespace acquisition {

namespace {

constexpr int kFirstRow = 4; // rows 4..7 of the slot
constexpr int kRows = 4;
constexpr std::size_t kLastStart = 1000; // i = 0, 2, .. 1000

} // namespace

void ApplyTestModeSwap(state::DataBuffer& data, const state::HardwareTest& test,
                       const std::uint8_t* dsoShadow, int slot) {
    if (!state::TestCodeAccepted(test.TestCodeText)) {
        return;
    }
    std::uint8_t* rows[kRows] = {};
    for (int r = 0; r < kRows; ++r) {
        rows[r] = state::RowAddress(data, kFirstRow + r, slot);
        if (rows[r] == nullptr) {
            return;
        }
    }
    const std::size_t d = dsoShadow[dsow3::shadow::kTestSampleOffset];
    // The odd phase writes up to index 1000 + d + 2. With d = 3 that is 1005, so a row needs at
    // least 1006 samples.
    if (kLastStart + d + 2 >= data.geometry.SamplesPerRow()) {
        return;
    }
    for (std::size_t i = 0; i <= kLastStart; i += 2) {
        for (std::uint8_t* row : rows) {
            // TestMode is read at every step, as the debug window may change it meanwhile.
            if (test.TestMode == kTestEvenPhase) {
                row[i + d + 1] = row[i + d];
            } else if (test.TestMode == kTestOddPhase) {
                row[i + d + 2] = row[i + d + 1];
            }
        }
    }
}

void ApplyTestModeSwap(int slot) {
    state::ProgramState& p = state::Program();
    ApplyTestModeSwap(p.data, p.hardwareTest, p.driver.DsoShadow, slot);
}

} // namespace acquisition
