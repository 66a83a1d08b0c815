#include "dsodriver/row_compose.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dsodriver/correction_lookup.h"
#include "platform/hot_loop.h"
#include "scopecore/smoothing.h"

namespace dsow3 {

namespace {

// Positions per tile: with the two raw stretches it feeds on, a tile stays in the first-level
// cache. Tiles end on the row's cache lines.
inline constexpr std::size_t kTile = 4096;
inline constexpr std::uintptr_t kCacheLine = 64;

// One past the last position the half writes.
std::size_t HalfEnd(const HalfBlock& h) {
    return h.fits == 0 ? 0 : h.start + 2 * h.fits - 1;
}

// The half's writes that fall in positions [q0, q1), into buf (buf[0] is position q0).
void Scatter(uint8_t* buf, std::size_t q0, std::size_t q1, const HalfBlock& h) {
    if (h.fits == 0 || q1 <= h.start)
        return;
    std::size_t i = q0 <= h.start ? 0 : (q0 - h.start + 1) / 2;
    const std::size_t end = std::min(h.fits, (q1 - h.start + 1) / 2);
    const std::size_t looked = std::min(end, h.delivered);
    for (; i < looked; ++i)
        buf[h.start + 2 * i - q0] = h.table[h.raw[i]];
    for (; i < end; ++i)
        buf[h.start + 2 * i - q0] = 0;
}

struct Composer {
    uint8_t* row;
    const HalfBlock& first;
    const HalfBlock& second;
    // Positions [fullBegin, fullEnd) alternate between the halves' looked-up bytes: a tile
    // inside needs nothing of the row.
    std::size_t fullBegin = 0;
    std::size_t fullEnd = 0;

    Composer(uint8_t* r, const HalfBlock& f, const HalfBlock& s) : row(r), first(f), second(s) {
        if (f.delivered == 0 || s.delivered == 0 || (f.start - s.start) % 2 == 0)
            return;
        fullBegin = std::max(f.start, s.start);
        const std::size_t end = std::min(f.start + 2 * f.delivered, s.start + 2 * s.delivered) - 1;
        fullEnd = std::max(end, fullBegin);
    }

    // The composed bytes of positions [q0, q1) into buf.
    void Compose(uint8_t* buf, std::size_t q0, std::size_t q1) const {
        if (fullBegin <= q0 && q1 <= fullEnd) {
            const bool firstLeads = (q0 - first.start) % 2 == 0;
            const HalfBlock& a = firstLeads ? first : second;
            const HalfBlock& b = firstLeads ? second : first;
            InterleaveLookup(buf, q1 - q0, a.raw + (q0 - a.start) / 2, a.table,
                             b.raw + (q0 + 1 - b.start) / 2, b.table);
            return;
        }
        std::memcpy(buf, row + q0, q1 - q0);
        Scatter(buf, q0, q1, first);
        Scatter(buf, q0, q1, second);
    }
};

} // namespace

void ComposeRow(uint8_t* row, std::size_t size, const HalfBlock& first, const HalfBlock& second,
                const ComposedSmoothing& smoothing) {
    if (row == nullptr)
        return;
    // The smoothing's outputs [smoothFirst, smoothEnd), each from its composed neighbours
    // one before and two after.
    std::size_t smoothFirst = 0;
    std::size_t smoothEnd = 0;
    if (smoothing.on && smoothing.base < size) {
        const std::size_t end = std::min(size, smoothing.base + smoothing.length + 3);
        if (smoothing.base + 3 < end) {
            smoothFirst = smoothing.base + 1;
            smoothEnd = end - 2;
        }
    }
    std::size_t begin = size;
    std::size_t end = 0;
    for (const HalfBlock* h : {&first, &second}) {
        if (h->fits > 0) {
            begin = std::min(begin, h->start);
            end = std::max(end, HalfEnd(*h));
        }
    }
    if (smoothEnd > smoothFirst) {
        begin = std::min(begin, smoothFirst);
        end = std::max(end, smoothEnd);
    }
    end = std::min(end, size);
    const Composer composer(row, first, second);
    // Positions p0 - 1 .. p1 + 1 of the tile [p0, p1).
    std::array<uint8_t, kTile + 3> buf;
    uint8_t carry = 0;
    const auto rowAt = reinterpret_cast<std::uintptr_t>(row);
    for (std::size_t p0 = begin, p1; p0 < end; p0 = p1) {
        const std::uintptr_t tileEnd = (rowAt + p0 + kTile) & ~(kCacheLine - 1);
        p1 = std::min<std::size_t>(end, tileEnd - rowAt);
        const std::size_t q0 = p0 == 0 ? 0 : p0 - 1;
        const std::size_t q1 = std::min(size, p1 + 2);
        composer.Compose(buf.data(), q0, q1);
        // The byte before the tile is written already: its composed value is carried over.
        if (p0 > begin)
            buf[0] = carry;
        const uint8_t* composed = buf.data() + (p0 - q0);
        const std::size_t a = std::clamp(smoothFirst, p0, p1);
        const std::size_t b = std::clamp(smoothEnd, a, p1);
        std::memcpy(row + p0, composed, a - p0);
        if (b > a)
            scopecore::FinalSmoothing(row + a, composed + (a - p0) - 1, b - a, smoothing.fast);
        std::memcpy(row + b, composed + (b - p0), p1 - b);
        carry = composed[p1 - 1 - p0];
    }
}

} // namespace dsow3

namespace dsow3 {

namespace {

// Samples per tile of the pair interleave.
inline constexpr std::size_t kPairTile = 2048;

// The stream's samples [i0, i1) into buf, 0 past the held ones.
void TakeSamples(uint8_t* buf, const SampleStream& s, std::size_t i0, std::size_t i1) {
    const std::size_t held = std::clamp(s.held, i0, i1);
    if (held > i0)
        std::memcpy(buf, s.data + i0, held - i0);
    std::memset(buf + (held - i0), 0, i1 - held);
}

DSO_HOT_LOOP void Alternate(uint8_t* __restrict out, const uint8_t* __restrict a,
                            const uint8_t* __restrict b, std::size_t k) {
    for (std::size_t i = 0; i < k; ++i) {
        out[2 * i] = a[i];
        out[2 * i + 1] = b[i];
    }
}

} // namespace

void InterleavePair(uint8_t* dst, std::size_t count, std::size_t lead, uint8_t leadByte,
                    const SampleStream& first, const SampleStream& second, std::size_t n) {
    if (dst == nullptr || count == 0)
        return;
    // Samples whose places fall inside dst[0, count).
    const std::size_t used = count <= lead ? 0 : std::min(n, (count - lead + 1) / 2);
    std::array<uint8_t, kPairTile> a;
    std::array<uint8_t, kPairTile> b;
    std::array<uint8_t, 2 * kPairTile> out;
    for (std::size_t i1 = used; i1 > 0;) {
        const std::size_t i0 = (i1 - 1) / kPairTile * kPairTile;
        const std::size_t k = i1 - i0;
        TakeSamples(a.data(), first, i0, i1);
        TakeSamples(b.data(), second, i0, i1);
        Alternate(out.data(), a.data(), b.data(), k);
        const std::size_t at = lead + 2 * i0;
        std::memcpy(dst + at, out.data(), std::min(2 * k, count - at));
        i1 = i0;
    }
    // Places past the last sample: the fill 0.
    const std::size_t filled = std::min(count, lead + 2 * n);
    if (filled < count && filled >= lead)
        std::memset(dst + filled, 0, count - filled);
    if (lead == 1)
        dst[0] = leadByte;
}

} // namespace dsow3

namespace dsow3 {

namespace {

// Places per tile of the spread; with the shift below a tile's length, a tile's samples lie
// before its end or past the spread's end.
inline constexpr std::size_t kSpreadTile = 4096;

// out[j] := samples[(first + j) / F]; the repeat count is fixed per form so that the loop runs
// without a division.
template <std::size_t F>
DSO_HOT_LOOP void Repeat(uint8_t* __restrict out, const uint8_t* __restrict samples,
                         std::size_t first, std::size_t count) {
    std::size_t j = 0;
    // Up to the first whole group of F places.
    for (; j < count && (first + j) % F != 0; ++j)
        out[j] = samples[(first + j) / F];
    const uint8_t* from = samples + (first + j) / F;
    const std::size_t groups = (count - j) / F;
    uint8_t* to = out + j;
    for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t r = 0; r < F; ++r)
            to[F * g + r] = from[g];
    for (j += F * groups; j < count; ++j)
        out[j] = samples[(first + j) / F];
}

} // namespace

void SpreadInPlace(uint8_t* row, std::size_t count, std::size_t held, std::size_t factor,
                   std::size_t shift, std::size_t n) {
    if (row == nullptr || count == 0 || factor == 0)
        return;
    std::array<uint8_t, kSpreadTile + 64> samples;
    std::array<uint8_t, kSpreadTile> out;
    const std::size_t placed = factor * n;
    for (std::size_t j1 = count; j1 > 0;) {
        const std::size_t j0 = (j1 - 1) / kSpreadTile * kSpreadTile;
        // Places [j0, j1) take e[j0 + shift .. j1 + shift), from samples [i0, i1).
        const std::size_t k0 = j0 + shift;
        const std::size_t k1 = std::min(j1 + shift, placed);
        std::size_t filled = 0;
        if (k0 < k1) {
            const std::size_t i0 = k0 / factor;
            const std::size_t i1 = (k1 - 1) / factor + 1;
            const std::size_t h = std::clamp(held, i0, i1);
            std::memcpy(samples.data(), row + i0, h - i0);
            std::memset(samples.data() + (h - i0), 0, i1 - h);
            filled = k1 - k0;
            const std::size_t first = k0 - i0 * factor;
            if (factor == 2)
                Repeat<2>(out.data(), samples.data(), first, filled);
            else if (factor == 4)
                Repeat<4>(out.data(), samples.data(), first, filled);
            else
                for (std::size_t j = 0; j < filled; ++j)
                    out[j] = samples[(first + j) / factor];
        }
        std::memset(out.data() + filled, 0, (j1 - j0) - filled);
        std::memcpy(row + j0, out.data(), j1 - j0);
        j1 = j0;
    }
}

} // namespace dsow3
