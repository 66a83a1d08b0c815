// Board detection: opening the bridge device, probing the eight board slots and the expansion
// board, and the link speed.
#pragma once

#include <cstdint>

namespace laj818 {

// Board kind of the selected slot (0, 2, 3, 4 or 5); `probe` receives bit 7 of the second status.
uint8_t ProbeBoardKind(uint8_t& probe);

// The worker of FindBoard1; see the export.
uint8_t FindBoards(uint8_t* present, uint8_t* kinds, uint8_t* infos, uint8_t* probeByte,
                   int16_t* settings, uint8_t* status, int16_t driverKind);
uint8_t ProbeSelectedBoard(int16_t* settings, uint8_t* status, int16_t driverKind);
int OpenWithoutProbe(uint16_t port, int32_t* out);

} // namespace laj818
