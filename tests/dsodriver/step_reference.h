// The step toward the 8-point mean written out plainly, for the tests that check the smoothing.
#pragma once

#include <cstdint>
#include <vector>

namespace dso_test {

// Each sample from base + 4 while three follow it before `end`, one step toward the rounded
// mean of the eight around it, in place, left to right.
inline void ReferenceStep(std::vector<uint8_t>& row, std::size_t end, std::size_t base) {
    for (std::size_t k = base + 4; k + 3 < end; ++k) {
        int s = 0;
        for (std::size_t j = k - 4; j < k + 4; ++j)
            s += row[j];
        const int m = (s >> 3) + ((s & 4) ? 1 : 0);
        row[k] = static_cast<uint8_t>(row[k] + (row[k] < m) - (row[k] > m));
    }
}

} // namespace dso_test
