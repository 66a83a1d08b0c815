/*
 * Patches four entries of the caller's 256-byte table in place.
 */
#include "scopecore/correction_table.h"

#include <array>

namespace scopecore {

void SmoothTableSeams(uint8_t* table) {
    // No seam is another's neighbour, so order is free; entry 128 feeds two and stays unchanged.
    constexpr std::array<int, 4> kSeams{1, kCorrectionTableEntries - 2, 127, 129};
    for (int at : kSeams)
        table[at] = static_cast<uint8_t>((table[at - 1] + table[at + 1]) / 2);
}

} // namespace scopecore
