/*
 * Sorts phases into slots, locates a segment among crossings, and repairs and smooths a row in
 * place. The functions share no state; in a row, a zero byte counts as an empty position.
 */
#include "dsodriver/et_merge.h"

#include <algorithm>

namespace dsow3 {

// Slot w covers w * step plus or minus half a step. With step 5, range 20 and 4 phases, phase 7
// falls in 3..7 and gives 3; phase 18 fits none and gives 0. The step must be positive.
int SlotOfPhase(int phase, int phases, int step, int phaseRange) {
    const int half = step / 2;
    for (int w = 0; w * step < phaseRange; ++w)
        if (w * step - half <= phase && phase <= w * step + half)
            return phases - w;
    return 0;
}

std::size_t FirstSegment(const int32_t* crossings, std::size_t count, int32_t t, int32_t limit) {
    // Widened to 64 bits so the difference cannot overflow.
    for (std::size_t k = 0; k < count; ++k)
        if (static_cast<int64_t>(crossings[k]) - t >= limit)
            return k;
    return count;
}

void FillGaps(uint8_t* row, std::size_t size, std::size_t from, std::size_t to) {
    if (row == nullptr)
        return;
    to = std::min(to, size);
    std::size_t zeros = 0;
    for (std::size_t x = from; x < to; ++x) {
        if (row[x] == 0) {
            ++zeros;
            continue;
        }
        // Between 10 and 50, three zeros become 20, 30 and 40. A run at index 0 starts from 0, and
        // zeros with no later sample before `to` stay.
        if (zeros > 0) {
            const std::size_t runStart = x - zeros;
            const int a = runStart > 0 ? row[runStart - 1] : 0;
            const int v = row[x];
            const int step = (v - a) / static_cast<int>(zeros + 1); // truncated toward zero
            for (std::size_t k = 1; k <= zeros; ++k)
                row[runStart + k - 1] = static_cast<uint8_t>(a + static_cast<int>(k) * step);
            zeros = 0;
        }
    }
}

void AverageThreePoints(uint8_t* row, std::size_t length, int times) {
    if (row == nullptr || length < 3)
        return;
    // The left neighbour is already averaged when used; both end bytes stay unchanged.
    for (int n = 0; n < times; ++n)
        for (std::size_t i = 1; i + 1 < length; ++i)
            row[i] = static_cast<uint8_t>((row[i - 1] + row[i] + row[i + 1]) / 3);
}

} // namespace dsow3
