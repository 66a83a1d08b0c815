// One logic channel's levels over a stretch of its byte row, packed one bit per sample, so that a
// track asks of a column or a run of samples with a few word operations instead of a byte scan.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace outr5 {

namespace level_bits_detail {

// Bit 0 of each of eight bytes, times this, lands bit j of byte j in bit 56 + j and nothing
// else in the top byte: no two partial products share a bit, so no carry reaches it.
inline constexpr uint64_t kGatherBits = 0x0102040810204080;
inline constexpr uint64_t kLowBitOfEachByte = 0x0101010101010101;
inline constexpr int kGatheredShift = 56;

inline uint8_t GatherEight(const uint8_t* row, int bit) {
    uint64_t v;
    std::memcpy(&v, row, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        v = __builtin_bswap64(v);
    }
    return static_cast<uint8_t>((((v >> bit) & kLowBitOfEachByte) * kGatherBits) >> kGatheredShift);
}

} // namespace level_bits_detail

class LevelBits {
  public:
    // Samples one fill holds: the stretch of a few hundred columns at the widest zoom factor.
    static constexpr int64_t kCapacity = int64_t{1} << 16;

    // Bit k := bit `bit` of row[k] for k in [0, count); 0 < count <= kCapacity, and the caller
    // has checked that the `count` bytes are readable.
    void Fill(const uint8_t* row, int64_t count, int bit);

    bool Level(int64_t k) const { return ((bytes_[k >> 3] >> (k & 7)) & 1) != 0; }

    // Whether the samples lo..hi (lo <= hi, both filled) all have the level of sample lo.
    bool Uniform(int64_t lo, int64_t hi) const {
        const uint64_t against = Level(lo) ? ~uint64_t{0} : 0;
        int64_t n = hi - lo + 1;
        for (; n > kWindowBits; n -= kWindowBits, lo += kWindowBits) {
            if (((Window(lo) ^ against) & LowBits(kWindowBits)) != 0) {
                return false;
            }
        }
        return ((Window(lo) ^ against) & LowBits(n)) == 0;
    }

    // Calls onChange(k) in order for every k in [from, end) whose level differs from that of
    // k - 1 (from >= 1, end at most the filled count).
    template <typename OnChange>
    void ForEachChange(int64_t from, int64_t end, OnChange onChange) const {
        for (int64_t k = from; k < end; k += kWindowBits - 1) {
            // Bit j of the window is sample k - 1 + j; bit j of `changes` a change at k + j.
            const uint64_t w = Window(k - 1);
            const int64_t n = end - k < kWindowBits - 1 ? end - k : kWindowBits - 1;
            for (uint64_t changes = (w ^ (w >> 1)) & LowBits(n); changes != 0;
                 changes &= changes - 1) {
                onChange(k + std::countr_zero(changes));
            }
        }
    }

    // A window read from any bit offset holds at least this many valid bits.
    static constexpr int64_t kWindowBits = 57;

    static uint64_t LowBits(int64_t n) { return (uint64_t{1} << n) - 1; }

    // Bits k, k + 1, ... from bit 0 up; the first kWindowBits of them are samples k, k + 1, ..
    // where filled.
    uint64_t Window(int64_t k) const {
        uint64_t w;
        std::memcpy(&w, bytes_.data() + (k >> 3), sizeof w);
        if constexpr (std::endian::native == std::endian::big) {
            w = __builtin_bswap64(w);
        }
        return w >> (k & 7);
    }

  private:
    // Eight bytes past the last filled one, so that a window never reads beyond the array.
    std::array<uint8_t, kCapacity / 8 + 8> bytes_;
};

// Packing one bit of every byte: SSE2's byte-sign mask sixteen samples at a time where the target
// has it, else eight at a time through a multiply that gathers the bits into one byte.
inline void LevelBits::Fill(const uint8_t* row, int64_t count, int bit) {
    int64_t k = 0;
#if defined(__SSE2__)
    // The channel's bit shifted into each byte's sign bit (a 16-bit shift moves no bit across a
    // byte's top), then the sixteen sign bits at once; two vectors a turn.
    const __m128i shift = _mm_cvtsi32_si128(7 - bit);
    for (; k + 32 <= count; k += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k + 16));
        const uint32_t bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_sll_epi16(a, shift))) |
                              static_cast<uint32_t>(_mm_movemask_epi8(_mm_sll_epi16(b, shift)))
                                  << 16;
        std::memcpy(bytes_.data() + (k >> 3), &bits, sizeof bits); // x86: little-endian
    }
#endif
    for (; k + 8 <= count; k += 8) {
        bytes_[k >> 3] = level_bits_detail::GatherEight(row + k, bit);
    }
    if (k < count) {
        uint8_t last = 0;
        for (int j = 0; k + j < count; ++j) {
            last = static_cast<uint8_t>(last | (((row[k + j] >> bit) & 1) << j));
        }
        bytes_[k >> 3] = last;
        k += 8;
    }
    // The bytes a window may read past the last sample hold zeros, not whatever was there.
    std::memset(bytes_.data() + (k >> 3), 0, sizeof(uint64_t));
}

} // namespace outr5
