// The hardware-debug test modes of the trigger poll. Modes 2, 3 and 4 OR a read-back selection
// into the mode shadows of all four banks and write them; mode 5 writes the test pattern 0x55 to
// the pattern family's four banks, then the mode registers, then the pattern 0xAA. Nothing is
// flushed: the next status read sends the writes.
#pragma once

#include <cstdint>

#include "scopecore/shadow_registers.h"

namespace scopecore {

inline constexpr uint8_t kTestPatternMode = 5;
inline constexpr uint8_t kTestPatternFirst = 0x55;
inline constexpr uint8_t kTestPatternSecond = 0xAA;

// Runs test mode `mode` on the `modeFamily` registers, the patterns going to `patternFamily`,
// or to the mode registers themselves when it is null (the first pattern then goes out with the
// mode writes). False, and nothing written, when `mode` is no test mode.
bool RunTestMode(ShadowRegisters& regs, uint8_t mode, const RegisterFamily& modeFamily,
                 const RegisterFamily* patternFamily);

} // namespace scopecore
