#include "scopecore/streamed_store.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace scopecore {

#if defined(__x86_64__)

namespace {

inline constexpr std::size_t kLine = 64;

bool StreamingUsable() {
    static const bool usable =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return usable;
}

[[gnu::target("avx512f,avx512bw")]] void StreamedLines(uint8_t* dst, const uint8_t* src,
                                                       std::size_t lines) {
    for (std::size_t k = 0; k < lines; ++k)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(dst + kLine * k),
                            _mm512_loadu_si512(src + kLine * k));
}

} // namespace

void StreamedCopy(uint8_t* dst, const uint8_t* src, std::size_t n) {
    const std::size_t head =
        std::min(n, (kLine - reinterpret_cast<std::uintptr_t>(dst) % kLine) % kLine);
    if (!StreamingUsable() || n - head < kLine) {
        std::memcpy(dst, src, n);
        return;
    }
    std::memcpy(dst, src, head);
    const std::size_t lines = (n - head) / kLine;
    StreamedLines(dst + head, src + head, lines);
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
