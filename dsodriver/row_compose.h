// One channel's two half-blocks written into its row in a single pass over cache-sized tiles:
// each byte is looked up through its half's correction table, the halves interleave by their
// start positions, and where asked the final smoothing pass runs on the composed bytes on their
// way into the row, so the row is written once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dsow3 {

// One half-block as read: raw byte i, corrected through `table` (256 entries), lands at row
// position start + 2 i for i < delivered; positions for i in [delivered, fits) take the fill 0.
// A half that was not read has fits 0.
struct HalfBlock {
    const uint8_t* raw = nullptr;
    const uint8_t* table = nullptr;
    std::size_t start = 0;
    std::size_t delivered = 0;
    std::size_t fits = 0;
};

// The shared smoothing's final pass over the record of `length` samples from `base`, run on the
// composed bytes; off when `on` is false.
struct ComposedSmoothing {
    bool on = false;
    std::size_t base = 0;
    std::size_t length = 0;
    bool fast = false;
};

// The row as if `first` and then `second` were written into it and the smoothing's final pass
// then ran over it. Positions neither half writes keep their bytes (and feed the smoothing as
// they are). Every write lies inside [0, size); `fits` must keep a half inside the row.
void ComposeRow(uint8_t* row, std::size_t size, const HalfBlock& first, const HalfBlock& second,
                const ComposedSmoothing& smoothing);

} // namespace dsow3
