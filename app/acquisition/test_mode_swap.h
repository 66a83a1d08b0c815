#pragma once
// The factory test of the acquisition converters: while the hardware-debug window holds the
// access code, each capture read back keeps only the samples of one converter phase at the start
// of four rows of its slot.

#include <cstdint>

#include "app/model/state/program_state.h"

namespace acquisition {

// The converter tests of HardwareTest::TestMode; any other value is no test.
inline constexpr std::uint8_t kTestEvenPhase = 0;
inline constexpr std::uint8_t kTestOddPhase = 1;

// Runs the swap on data slot `slot` when the code box holds exactly the access code
// (state::TestCodeAccepted). A slot that the capture buffer does not hold is left alone.
void ApplyTestModeSwap(state::DataBuffer& data, const state::HardwareTest& test,
                       const std::uint8_t* dsoShadow, int slot);
void ApplyTestModeSwap(int slot);

} // namespace acquisition
