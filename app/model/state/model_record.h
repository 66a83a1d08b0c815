#pragma once
// What is known about the attached (or demo) instrument. Zero at program start.

#include <cstdint>

namespace state {

struct ModelRecord {
    std::uint8_t ModelCode = 0;     // 34, 35, 38, 39, 44..50; 0 = nothing answered, no demo model
    std::uint8_t HardwareFound = 0; // model reported by the last detection, 0 = none
    std::uint8_t AnalogCount = 0;   // 2, 4 or 8; written only by the model table
    std::uint8_t MemCode = 0;       // memory code handed to the drawing library: 17, 18 or 21
    std::int32_t MemLen = 0;        // samples per memory code (pattern-generator depth)
    std::int32_t DepthK = 0;        // capture-buffer row length in 1024-sample blocks, minus one
    std::int32_t laJ313mode = 0;    // 1 while the 32-channel logic-analyzer expansion is in use
    std::uint8_t Mode32ch = 0;      // Parameters window's 32-channel choice
};

} // namespace state
