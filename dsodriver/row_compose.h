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

namespace dsow3 {

// A row whose two halves are written in the same pass that reads its samples.
struct HalvesRow {
    uint8_t* row = nullptr;
    std::size_t size = 0;
    HalfBlock first;
    HalfBlock second;
};

// The samples [0, held) of a stream; samples past them read as 0. With `composed` set the
// samples are that row's from the pair's base as ComposeRow would leave it (without smoothing),
// and the row is left so as well: the whole range its halves write.
struct SampleStream {
    const uint8_t* data = nullptr;
    std::size_t held = 0;
    const HalvesRow* composed = nullptr;
};

// Where a channel pair's samples go in the row of its first member: place lead + 2 i takes sample
// i of the first stream and lead + 2 i + 1 sample i of the second, for i < n; place 0 takes
// leadByte when lead is 1; places [0, count) are written, those past the samples take 0.
struct PairLayout {
    std::size_t count = 0;
    std::size_t lead = 0;
    uint8_t leadByte = 0;
    std::size_t n = 0;
    bool ownFirst = false; // the row's own samples are the first stream
};

// One-channel mode: the row's own samples (its two halves composed as ComposeRow would, over its
// bytes from `base`) and the other member's samples laid alternately into the row from `base`,
// and the smoothing's final pass run on the result, in one pass. The row is filled from the end
// in tiles, each tile's samples read before it is written, so no sample is overwritten before
// it is read. `other` (and the row it composes) must not overlap the row.
void InterleavePairInPlace(uint8_t* row, std::size_t size, std::size_t base, const HalfBlock& h0,
                           const HalfBlock& h1, const SampleStream& other, const PairLayout& layout,
                           const ComposedSmoothing& smoothing);

} // namespace dsow3

namespace dsow3 {

// A row's own samples spread in place: row[j] := e[j + shift] for j < count, where e repeats
// each of the first n samples `factor` times (sample i read as 0 at or past `held`) and is 0
// past them. Filled from the end in tiles, so every sample is read before its place is written.
void SpreadInPlace(uint8_t* row, std::size_t count, std::size_t held, std::size_t factor,
                   std::size_t shift, std::size_t n);
// The same in tiles alone, without the vector form the processor may have.
void SpreadInPlacePortable(uint8_t* row, std::size_t count, std::size_t held, std::size_t factor,
                           std::size_t shift, std::size_t n);

} // namespace dsow3
