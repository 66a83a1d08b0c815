// The [1 2 1] / 4 smoothing pass.
#include "render/smoothing.h"

namespace outr5 {

void SmoothRow(std::uint8_t* row, std::int32_t n) {
    // The recursion through the already smoothed byte is what the traces were tuned with; keeping
    // the previous output in a register lets the loop read each byte once.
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
