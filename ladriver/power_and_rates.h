// The power calls and the sample-period table.
#pragma once

#include <cstdint>

namespace laj818 {

// Power byte on or off, then 120 writes of it to register port + 2; `wait` adds the 300 ms the
// pods need to settle.
void SetPodPower(uint16_t port, bool on, bool wait);

double SamplePeriodNs(int32_t type, int32_t code);

} // namespace laj818
