// Loading the boards' trigger memory: the value and care images of every sent sequencer level to
// each present board, then the sequencer step records to board 0.
#pragma once

#include <cstdint>

#include "ladriver/trigger_program.h"

namespace laj818 {

// Loads the levels whose mode is Delay or whose care row holds a bit; returns the number of
// levels sent.
int TriggerRamLoad(const uint8_t* present, const int32_t* levelWord, const uint8_t* levelBits,
                   const TriggerLevels& levels);

} // namespace laj818
