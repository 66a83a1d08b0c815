#include "dsodriver/row_compose.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dsodriver/correction_lookup.h"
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
