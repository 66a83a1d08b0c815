// The part of a caller's row that a routine may touch: start .. start + n - 1, cut at the row's
// end, so that no read or write of a measurement leaves the row it was given.
#pragma once

#include <algorithm>
#include <cstdint>

namespace outr5 {

// Samples that may be read from start on: n cut to rowLen - start, 0 when start lies outside the
// row or n is not positive.
inline std::int32_t SamplesInRow(std::int32_t start, std::int32_t n, std::int32_t rowLen) {
    if (start < 0 || start >= rowLen || n <= 0) {
        return 0;
    }
    return std::min(n, rowLen - start);
}

} // namespace outr5
