// Stores past the caches for rows written once and read again only after much else: the row's
// bytes do not evict the working data, and no line is read before it is overwritten. The
// writer fences once when the row is complete.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scopecore {

// dst[0, n) := src[0, n), the whole 64-byte lines of dst stored past the caches where the
// processor allows, the rest as a plain copy. The ranges must not overlap.
void StreamedCopy(uint8_t* dst, const uint8_t* src, std::size_t n);

// Orders every streamed store before the stores that follow it, so that a thread that sees the
// later stores sees the row.
void StreamFence();

} // namespace scopecore
