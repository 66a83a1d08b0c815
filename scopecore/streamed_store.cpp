/*
 * Copies a row as a plain head up to dst's first 64-byte boundary, whole lines by streaming
 * stores, and a plain tail. The line loop is picked once per process from the usable vector level;
 * without one, or without a full line, memcpy does it all. Streaming stores are weakly ordered and
 * the copy does not fence them, so several copies can share one StreamFence.
 */
#include "scopecore/streamed_store.h"

#include <algorithm>
#include <cstring>

#include "scopecore/vector_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace scopecore {

#if defined(__x86_64__)

namespace {

inline constexpr std::size_t kLine = 64;

[[gnu::target("avx512f,avx512bw")]] void StreamedLines512(uint8_t* dst, const uint8_t* src,
                                                          std::size_t lines) {
    for (std::size_t k = 0; k < lines; ++k)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(dst + kLine * k),
                            _mm512_loadu_si512(src + kLine * k));
}

// A line in two halves.
[[gnu::target("avx2")]] void StreamedLines256(uint8_t* dst, const uint8_t* src, std::size_t lines) {
    constexpr std::size_t kHalf = kLine / 2;
    for (std::size_t k = 0; k < 2 * lines; ++k)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + kHalf * k),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + kHalf * k)));
    // The code that runs next may be SSE: the upper register halves are cleared for it.
    _mm256_zeroupper();
}

using StreamedLinesForm = void (*)(uint8_t* dst, const uint8_t* src, std::size_t lines);

// The widest form of the processor; none without AVX2.
StreamedLinesForm WidestStreamedLines() {
    if (VectorLevelUsable(VectorLevel::kAvx512))
        return StreamedLines512;
    if (VectorLevelUsable(VectorLevel::kAvx2))
        return StreamedLines256;
    return nullptr;
}

} // namespace

void StreamedCopy(uint8_t* dst, const uint8_t* src, std::size_t n) {
    // Streaming stores fault on a misaligned address, so dst alone sets the head; src is loaded
    // unaligned. With dst 16 bytes past a boundary and n = 200, head is 48, two lines follow and
    // 24 bytes remain. The outer remainder turns 64 into 0 for an aligned dst.
    const std::size_t head =
        std::min(n, (kLine - reinterpret_cast<std::uintptr_t>(dst) % kLine) % kLine);
    static const StreamedLinesForm streamedLines = WidestStreamedLines();
    // The cap of head at n keeps this subtraction from wrapping.
    if (streamedLines == nullptr || n - head < kLine) {
        std::memcpy(dst, src, n);
        return;
    }
    std::memcpy(dst, src, head);
    const std::size_t lines = (n - head) / kLine;
    streamedLines(dst + head, src + head, lines);
    const std::size_t done = head + kLine * lines;
    std::memcpy(dst + done, src + done, n - done);
}

void StreamFence() {
    _mm_sfence();
}

#else

void StreamedCopy(uint8_t* dst, const uint8_t* src, std::size_t n) {
    std::memcpy(dst, src, n);
}

void StreamFence() {}

#endif

} // namespace scopecore
