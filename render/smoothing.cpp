// The [1 2 1] / 4 smoothing pass.
#include "render/smoothing.h"

namespace outr5 {

void SmoothRow(std::uint8_t* row, std::int32_t n) {
    // Recursive: byte i - 1 enters already smoothed. The previous output and the current input
    // stay in registers, so each byte is read once.
    if (n < 1) {
        return;
    }
    unsigned previous = row[0];
    unsigned current = row[1];
    for (std::int32_t i = 1; i <= n; ++i) {
        const unsigned next = row[i + 1];
        previous = (previous + 2 * current + next) / 4;
        row[i] = static_cast<std::uint8_t>(previous);
        current = next;
    }
}

} // namespace outr5
