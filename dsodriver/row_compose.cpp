#include "dsodriver/row_compose.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dsodriver/correction_lookup.h"
#include "dsodriver/shared_work.h"
#include "dsodriver/spread_lanes.h"
#include "platform/hot_loop.h"
#include "scopecore/smoothing.h"
#include "scopecore/streamed_store.h"

namespace dsow3 {

namespace {

// Positions per tile: with the two raw stretches it feeds on, a tile stays in the first-level
// cache. Tiles end on the row's cache lines.
inline constexpr std::size_t kTile = 4096;
inline constexpr std::uintptr_t kCacheLine = 64;

// Rows are composed on helper threads a stretch at a time, each stretch long enough that
// taking it costs nothing beside composing it; rows with fewer places than kSharedMinPlaces to
// share are composed on the calling thread alone, as starting the helpers would cost more than
// they save.
inline constexpr std::size_t kSharedStretch = 256 * 1024;
inline constexpr std::size_t kSharedMinPlaces = 1024 * 1024;
// Threads a row is composed on, the calling one included, where the processor has the cores.
inline constexpr std::size_t kComposeThreads = 4;

// Helpers a row is shared with: none where the byte-permute forms run, which compose a row
// about as fast as memory takes it, so that waking helpers (late on a busy machine) costs
// more than it saves.
std::size_t SharingHelpers() {
    static const std::size_t helpers =
        LookupVbmiUsable() ? 0 : std::min(Cores(), kComposeThreads) - 1;
    return helpers;
}

// One past the last position the half writes.
std::size_t HalfEnd(const HalfBlock& h) {
    return h.fits == 0 ? 0 : h.start + 2 * h.fits - 1;
}

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The positions the two halves write, cut at the row's end; empty when neither writes.
Span HalvesSpan(const HalfBlock& first, const HalfBlock& second, std::size_t size) {
    Span span{size, 0};
    for (const HalfBlock* h : {&first, &second}) {
        if (h->fits > 0) {
            span.begin = std::min(span.begin, h->start);
            span.end = std::max(span.end, HalfEnd(*h));
        }
    }
    span.end = std::min(span.end, size);
    return span;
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

    // Whether a half writes every position in [q0, q1), so that none is read from the row.
    bool Covers(std::size_t q0, std::size_t q1) const {
        if (q0 >= q1)
            return true;
        if (first.fits == 0 || second.fits == 0 || (first.start - second.start) % 2 == 0)
            return false;
        const std::size_t coverBegin = std::max(first.start, second.start) - 1;
        const std::size_t coverEnd =
            std::min(first.start + 2 * first.fits, second.start + 2 * second.fits) - 1;
        return coverBegin <= q0 && q1 <= coverEnd;
    }

    // Whether positions [q0, q1) alternate between the halves' looked-up bytes.
    bool Full(std::size_t q0, std::size_t q1) const { return fullBegin <= q0 && q1 <= fullEnd; }

    // The composed byte of position p, where the positions alternate (Full).
    uint8_t At(std::size_t p) const {
        const HalfBlock& h = (p - first.start) % 2 == 0 ? first : second;
        return h.table[h.raw[(p - h.start) / 2]];
    }

    // Positions [p0, p1) smoothed straight from the halves' raw bytes, the composed byte before
    // them given: needs positions up to p1 + 1 full. Returns the composed byte of p1 - 1.
    uint8_t ComposeSmoothed(std::size_t p0, std::size_t p1, uint8_t before, bool fast) const {
        const bool firstLeads = (p0 - first.start) % 2 == 0;
        const HalfBlock& a = firstLeads ? first : second;
        const HalfBlock& b = firstLeads ? second : first;
        return LookupSmooth(row + p0, p1 - p0, before, a.raw + (p0 - a.start) / 2, a.table,
                            b.raw + (p0 + 1 - b.start) / 2, b.table, fast);
    }

    // The composed bytes of positions [q0, q1) into buf.
    void Compose(uint8_t* buf, std::size_t q0, std::size_t q1) const {
        if (Full(q0, q1)) {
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

// The smoothing's outputs [first, end), each from its neighbours one before and two after.
struct Smoothed {
    std::size_t first = 0;
    std::size_t end = 0;
};

Smoothed SmoothedRegion(std::size_t size, const ComposedSmoothing& smoothing) {
    if (!smoothing.on || smoothing.base >= size)
        return {};
    const std::size_t end = std::min(size, smoothing.base + smoothing.length + 3);
    if (smoothing.base + 3 >= end)
        return {};
    return {smoothing.base + 1, end - 2};
}

// Row positions [p0, p1) from their composed values (composed[0] is position p0; the values one
// before and two after are there too): smoothed inside the region, as they are outside.
void WriteTile(uint8_t* row, std::size_t p0, std::size_t p1, const uint8_t* composed,
               const Smoothed& region, bool fast) {
    const std::size_t a = std::clamp(region.first, p0, p1);
    const std::size_t b = std::clamp(region.end, a, p1);
    scopecore::StreamedCopy(row + p0, composed, a - p0);
    if (b > a)
        scopecore::FinalSmoothingStreamed(row + a, composed + (a - p0) - 1, b - a, fast);
    scopecore::StreamedCopy(row + b, composed + (b - p0), p1 - b);
}

} // namespace

namespace {

// The tiles of one row, composed (and smoothed where asked) over a range of positions.
struct RowTiles {
    uint8_t* row;
    std::size_t size;
    const Composer& composer;
    Smoothed region;
    bool fast;
    // The first position written: the tile there has no composed byte before it.
    std::size_t begin;

    // Positions [from, to) in tiles that end on the row's cache lines; `carry` is the composed
    // byte of from - 1 where from > begin. Returns the composed byte of to - 1.
    uint8_t Run(std::size_t from, std::size_t to, uint8_t carry) const {
        // Positions p0 - 1 .. p1 + 1 of the tile [p0, p1).
        std::array<uint8_t, kTile + 3> buf;
        const auto rowAt = reinterpret_cast<std::uintptr_t>(row);
        for (std::size_t p0 = from, p1; p0 < to; p0 = p1) {
            const std::uintptr_t tileEnd = (rowAt + p0 + kTile) & ~(kCacheLine - 1);
            p1 = std::min<std::size_t>(to, tileEnd - rowAt);
            // Inside the record, where the bytes before and after the tile are composed too,
            // the tile is smoothed as it is composed, in registers.
            if (p0 > begin && region.first <= p0 && p1 <= region.end && composer.Full(p0, p1 + 2)) {
                carry = composer.ComposeSmoothed(p0, p1, carry, fast);
                continue;
            }
            const std::size_t q0 = p0 == 0 ? 0 : p0 - 1;
            const std::size_t q1 = std::min(size, p1 + 2);
            composer.Compose(buf.data(), q0, q1);
            // The byte before the tile is written already: its composed value is carried over.
            if (p0 > begin)
                buf[0] = carry;
            const uint8_t* composed = buf.data() + (p0 - q0);
            WriteTile(row, p0, p1, composed, region, fast);
            carry = composed[p1 - 1 - p0];
        }
        return carry;
    }
};

// Whole cache lines of the row, after `begin`, whose tiles (with the positions one before and
// two after them) the halves compose on their own: nothing there reads the row, so stretches
// of it can be composed on several threads at once. Empty when too short to be worth it.
Span SharedLines(const uint8_t* row, std::size_t begin, std::size_t end, const Composer& composer) {
    if (composer.fullEnd < composer.fullBegin + 3)
        return {};
    const auto rowAt = reinterpret_cast<std::uintptr_t>(row);
    const std::size_t from = std::max(begin + 1, composer.fullBegin + 1);
    const std::size_t to = std::min(end, composer.fullEnd - 2);
    const std::size_t lo = ((rowAt + from + kCacheLine - 1) & ~(kCacheLine - 1)) - rowAt;
    const std::size_t hi = ((rowAt + to) & ~(kCacheLine - 1)) - rowAt;
    if (to < from || hi < lo + kSharedMinPlaces)
        return {};
    return {lo, hi};
}

} // namespace

void ComposeRow(uint8_t* row, std::size_t size, const HalfBlock& first, const HalfBlock& second,
                const ComposedSmoothing& smoothing) {
    if (row == nullptr)
        return;
    const Smoothed region = SmoothedRegion(size, smoothing);
    const Span span = HalvesSpan(first, second, size);
    std::size_t begin = span.begin;
    std::size_t end = span.end;
    if (region.end > region.first) {
        begin = std::min(begin, region.first);
        end = std::max(end, region.end);
    }
    end = std::min(end, size);
    const Composer composer(row, first, second);
    const RowTiles tiles{row, size, composer, region, smoothing.fast, begin};
    const Span shared = SharingHelpers() > 0 ? SharedLines(row, begin, end, composer) : Span{};
    if (shared.end == 0) {
        tiles.Run(begin, end, 0);
        scopecore::StreamFence();
        return;
    }
    // The lines before the shared ones first, as they may read the row there; the stretches
    // then, each from the composed byte before it; the rest once they are written.
    tiles.Run(begin, shared.begin, 0);
    const std::size_t stretches = (shared.end - shared.begin + kSharedStretch - 1) / kSharedStretch;
    RunShared(stretches, SharingHelpers(), [&](std::size_t i) {
        const std::size_t from = shared.begin + i * kSharedStretch;
        tiles.Run(from, std::min(shared.end, from + kSharedStretch), composer.At(from - 1));
        scopecore::StreamFence();
    });
    tiles.Run(shared.end, end, composer.At(shared.end - 1));
    scopecore::StreamFence();
}

} // namespace dsow3

namespace dsow3 {

namespace {

// Places per tile of the pair interleave, and tiles per stretch composed on a helper thread.
inline constexpr std::size_t kPairTile = 4096;
inline constexpr std::size_t kPairStretchTiles = kSharedStretch / kPairTile;

DSO_HOT_LOOP void Alternate(uint8_t* __restrict out, const uint8_t* __restrict a,
                            const uint8_t* __restrict b, std::size_t pairs) {
    for (std::size_t i = 0; i < pairs; ++i) {
        out[2 * i] = a[i];
        out[2 * i + 1] = b[i];
    }
}

// The other member's samples: copied from its stream, or composed from its row's halves and
// written back there as they are read.
class OtherMember {
  public:
    // Samples [stored.begin, stored.end) are the ones this reader stores into the row.
    OtherMember(const SampleStream& stream, std::size_t base, Span stored = {0, SIZE_MAX})
        : stream_(stream), base_(base), row_(stream.composed != nullptr ? *stream.composed : kNone),
          composer_(row_.row, row_.first, row_.second),
          span_(HalvesSpan(row_.first, row_.second, row_.size)), stored_(Positions(stored, base)) {}

    // Whether samples [i0, i1) come without reading the row: from the stream, or from the
    // halves alone.
    bool Composes(std::size_t i0, std::size_t i1) const {
        return stream_.composed == nullptr || composer_.Full(base_ + i0, base_ + i1);
    }

    // Samples from 0 up to `i` were read and stored by other readers.
    void Reach(std::size_t i) { top_ = std::max(top_, base_ + i); }

    // Samples [i0, i1) into `into`; i1 at most the stream's held samples. The calls' ranges
    // together cover the samples from 0 up, each touching or overlapping another.
    void Read(uint8_t* into, std::size_t i0, std::size_t i1) {
        if (stream_.composed == nullptr) {
            std::memcpy(into, stream_.data + i0, i1 - i0);
            return;
        }
        composer_.Compose(into, base_ + i0, base_ + i1);
        Store(into, base_ + i0, base_ + i1);
        top_ = std::max(top_, base_ + i1);
    }

    // Writes the part of the row's range no read covered, through `buffer` of `tile` bytes.
    void Finish(uint8_t* buffer, std::size_t tile) {
        if (stream_.composed == nullptr)
            return;
        for (std::size_t q0 = std::max(span_.begin, top_); q0 < span_.end; q0 += tile) {
            const std::size_t q1 = std::min(span_.end, q0 + tile);
            composer_.Compose(buffer, q0, q1);
            Store(buffer, q0, q1);
        }
    }

  private:
    // Samples [s.begin, s.end) as the row's positions from `base`; an end past every position
    // stays past them.
    static Span Positions(Span s, std::size_t base) {
        return {base + s.begin, s.end > SIZE_MAX - base ? SIZE_MAX : base + s.end};
    }

    // Composed positions [q0, q1) into the row, inside the range its halves write and the
    // positions this reader stores.
    void Store(const uint8_t* composed, std::size_t q0, std::size_t q1) const {
        const std::size_t a = std::clamp(std::max(span_.begin, stored_.begin), q0, q1);
        const std::size_t b = std::clamp(std::min(span_.end, stored_.end), a, q1);
        scopecore::StreamedCopy(row_.row + a, composed + (a - q0), b - a);
    }

    static inline const HalvesRow kNone{};
    const SampleStream& stream_;
    std::size_t base_;
    const HalvesRow& row_;
    Composer composer_;
    Span span_;
    Span stored_;
    // Reads covered the row from the base up to here.
    std::size_t top_ = 0;
};

} // namespace

void InterleavePairInPlace(uint8_t* row, std::size_t size, std::size_t base, const HalfBlock& h0,
                           const HalfBlock& h1, const SampleStream& other, const PairLayout& layout,
                           const ComposedSmoothing& smoothing) {
    if (row == nullptr || base >= size)
        return;
    const Smoothed region = SmoothedRegion(size, smoothing);
    const std::size_t room = size - base;
    const std::size_t count = std::min(layout.count, room);
    // Places [0, end) change: the samples' and the smoothing's.
    const std::size_t end =
        std::min(room, std::max(count, region.end > base ? region.end - base : 0));
    const Composer own(row, h0, h1);
    OtherMember theirs(other, base);
    const std::size_t ownHeld = std::min(layout.n, room);
    const std::size_t lead = layout.lead;
    // The values the tile before (upward) or after (downward) leaves the next one.
    std::array<uint8_t, 2> serialCarry{};
    const std::size_t samplesEnd = std::min(count, lead + 2 * layout.n);
    // Tiles run upward, the order the processor reads ahead in, when no tile past the first
    // reads one of the row's own samples from the row (its halves give every one of them), so
    // no sample is read after a lower tile overwrote it. Else downward: each tile's samples lie
    // at or below its places, read before they are written.
    // Tiles after the first start on the row's cache lines, so that their stores can bypass
    // the caches.
    const std::size_t skew = reinterpret_cast<std::uintptr_t>(row + base) % kCacheLine;
    const std::size_t tiles = end == 0 ? 0 : (end + skew + kPairTile - 1) / kPairTile;
    const auto boundary = [&](std::size_t t) {
        return t == 0 ? 0 : std::min(end, t * kPairTile - skew);
    };
    const bool upward = tiles <= 1 || own.Covers(base + kPairTile / 2 - kCacheLine, base + ownHeld);
    // One tile, its other member's samples read through `reader`. Without `carryKnown` (a tile
    // whose place before is a sample the halves give) the place before is composed again.
    const auto composeTile = [&](std::size_t tile, OtherMember& reader,
                                 std::array<uint8_t, 2>& carry, bool carryKnown) {
        // Tile values e(j) for places j0 - 1 .. j1 + 1; samples of both streams for them.
        std::array<uint8_t, kPairTile + 3> e;
        std::array<uint8_t, kPairTile / 2 + 4> ownSamples;
        std::array<uint8_t, kPairTile / 2 + 4> otherSamples;
        const std::size_t j0 = boundary(tile);
        const std::size_t j1 = boundary(tile + 1);
        const std::size_t e0 = j0 == 0 ? 0 : j0 - 1;
        const std::size_t e1 = std::min(j1 + 2, room);
        // Downward, the places from j1 on are written already: their values come from the tile
        // above. Upward, the place before j0 is: its value comes from the tile below.
        const std::size_t computed = upward || j1 == end ? e1 : j1;
        // A tile of samples inside the smoothing, whose place before is a sample too and whose
        // two places after are samples (or written already), is smoothed as it is
        // interleaved, in registers.
        const bool inside = lead < j0 && j1 + 2 <= room &&
                            (upward ? j1 + 2 <= samplesEnd : j1 < end && j1 <= samplesEnd) &&
                            region.first <= base + j0 && base + j1 <= region.end;
        uint8_t* values = e.data();
        // Places before the lead, of samples, and past the samples.
        const std::size_t s0 = std::clamp(lead, e0, computed);
        const std::size_t s1 = std::clamp(samplesEnd, s0, computed);
        for (std::size_t j = e0; j < s0; ++j)
            values[j - e0] = j < count ? layout.leadByte : row[base + j];
        if (s1 > s0) {
            const std::size_t i0 = (s0 - lead) / 2;
            const std::size_t i1 = (s1 - 1 - lead) / 2 + 1;
            const std::size_t ownEnd = std::clamp(ownHeld, i0, i1);
            if (ownEnd > i0)
                own.Compose(ownSamples.data(), base + i0, base + ownEnd);
            std::memset(ownSamples.data() + (ownEnd - i0), 0, i1 - ownEnd);
            const std::size_t otherEnd = std::clamp(other.held, i0, i1);
            if (otherEnd > i0)
                reader.Read(otherSamples.data(), i0, otherEnd);
            std::memset(otherSamples.data() + (otherEnd - i0), 0, i1 - otherEnd);
            const uint8_t* first = layout.ownFirst ? ownSamples.data() : otherSamples.data();
            const uint8_t* second = layout.ownFirst ? otherSamples.data() : ownSamples.data();
            // The sample at place j of the tile's samples.
            const auto at = [first, second, lead, i0](std::size_t j) -> uint8_t {
                const uint8_t* stream = (j - lead) % 2 == 0 ? first : second;
                return stream[(j - lead) / 2 - i0];
            };
            if (inside) {
                const bool firstLeads = (j0 - lead) % 2 == 0;
                const std::size_t from = (j0 - lead) / 2 - i0;
                const uint8_t* a = firstLeads ? first + from : second + from;
                const uint8_t* b = firstLeads ? second + from : first + from + 1;
                const std::array<uint8_t, 2> after =
                    upward ? std::array<uint8_t, 2>{at(j1), at(j1 + 1)} : carry;
                const uint8_t last =
                    InterleaveSmooth(row + base + j0, j1 - j0, at(e0), a, b, after, smoothing.fast);
                carry =
                    upward ? std::array<uint8_t, 2>{last, 0} : std::array<uint8_t, 2>{a[0], b[0]};
                return;
            }
            std::size_t j = s0;
            if ((j - lead) % 2 != 0)
                values[j++ - e0] = second[0];
            const std::size_t pairs = (s1 - j) / 2;
            const std::size_t from = (j - lead) / 2 - i0;
            Alternate(values + (j - e0), first + from, second + from, pairs);
            j += 2 * pairs;
            if (j < s1)
                values[j - e0] = first[from + pairs];
        }
        for (std::size_t j = s1; j < computed; ++j)
            values[j - e0] = j < count ? 0 : row[base + j];
        for (std::size_t j = computed; j < e1; ++j)
            values[j - e0] = carry[j - computed];
        if (upward) {
            if (j0 > 0 && carryKnown)
                values[0] = carry[0];
            carry = {values[j1 - 1 - e0], 0};
        } else {
            carry = {values[j0 - e0], j0 + 1 < e1 ? values[j0 + 1 - e0] : uint8_t{0}};
        }
        WriteTile(row, base + j0, base + j1, values + (j0 - e0), region, smoothing.fast);
    };
    // Upward, the tiles whose places and the places around them are all samples the halves (or
    // the other member's stream) give read nothing of the row: a run of them is composed on
    // several threads at once, a stretch of tiles each.
    const auto apart = [&](std::size_t tile) {
        const std::size_t j0 = boundary(tile);
        const std::size_t j1 = boundary(tile + 1);
        if (!upward || tile == 0 || j0 <= lead || j1 + 2 > std::min(room, samplesEnd))
            return false;
        const std::size_t i0 = (j0 - 1 - lead) / 2;
        const std::size_t i1 = (j1 + 1 - lead) / 2 + 1;
        const std::size_t ownEnd = std::clamp(ownHeld, i0, i1);
        const std::size_t otherEnd = std::clamp(other.held, i0, i1);
        return (ownEnd == i0 || own.Full(base + i0, base + ownEnd)) &&
               (otherEnd == i0 || theirs.Composes(i0, otherEnd));
    };
    std::size_t sharedBegin = 1;
    std::size_t sharedEnd = sharedBegin;
    while (sharedEnd < tiles && apart(sharedEnd))
        ++sharedEnd;
    if ((sharedEnd - sharedBegin) * kPairTile < kSharedMinPlaces || SharingHelpers() == 0)
        sharedEnd = sharedBegin;
    for (std::size_t t = 0; t < tiles; ++t) {
        if (t == sharedBegin && sharedEnd > sharedBegin) {
            const std::size_t stretches =
                (sharedEnd - sharedBegin + kPairStretchTiles - 1) / kPairStretchTiles;
            // The other member's samples each stretch stores: from the one at its first place,
            // so that no two threads store the same byte.
            const auto firstSample = [&](std::size_t tile) { return (boundary(tile) - lead) / 2; };
            RunShared(stretches, SharingHelpers(), [&](std::size_t i) {
                const std::size_t from = sharedBegin + i * kPairStretchTiles;
                const std::size_t to = std::min(sharedEnd, from + kPairStretchTiles);
                OtherMember reader(other, base, {firstSample(from), firstSample(to)});
                std::array<uint8_t, 2> stretchCarry{};
                for (std::size_t tile = from; tile < to; ++tile)
                    composeTile(tile, reader, stretchCarry, tile > from);
                if (to == sharedEnd)
                    serialCarry = stretchCarry;
                scopecore::StreamFence();
            });
            theirs.Reach(firstSample(sharedEnd));
            t = sharedEnd - 1;
            continue;
        }
        composeTile(upward ? t : tiles - 1 - t, theirs, serialCarry, true);
    }
    std::array<uint8_t, kPairTile> buffer;
    theirs.Finish(buffer.data(), kPairTile);
    scopecore::StreamFence();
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
    // A group is the sample times 0x01..01: one multiply per group in lanes of F bytes.
    using Group = std::conditional_t<F == 2, uint16_t, uint32_t>;
    static_assert(sizeof(Group) == F, "groups of two or four places");
    constexpr Group kSpread = static_cast<Group>(0x01010101u);
    for (std::size_t g = 0; g < groups; ++g) {
        const Group value = static_cast<Group>(from[g] * kSpread);
        std::memcpy(to + F * g, &value, F);
    }
    for (j += F * groups; j < count; ++j)
        out[j] = samples[(first + j) / F];
}

} // namespace

namespace {

// Places [lo, hi) of the spread in tiles from the top down, each tile's samples copied aside
// before its places are written.
void SpreadTiles(uint8_t* row, std::size_t lo, std::size_t hi, std::size_t held, std::size_t factor,
                 std::size_t shift, std::size_t n) {
    std::array<uint8_t, kSpreadTile + 64> samples;
    std::array<uint8_t, kSpreadTile> out;
    const std::size_t placed = factor * n;
    for (std::size_t j1 = hi; j1 > lo;) {
        const std::size_t j0 = std::max(lo, (j1 - 1) / kSpreadTile * kSpreadTile);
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
        scopecore::StreamedCopy(row + j0, out.data(), j1 - j0);
        j1 = j0;
    }
}

} // namespace

namespace {

// Bytes past a vector's first sample that a spread form's vector reads.
inline constexpr std::size_t kSampleReach = 64;

// Places [lo, hi) (whole lines) by `lanes`, from the top down in levels: a level's places read
// only samples below it, so its stretches are spread on the helpers rows are shared with, and
// the level below waits for it. The last level, too short to share, is spread on the calling
// thread.
void SpreadLevels(uint8_t* row, std::size_t lo, std::size_t hi, std::size_t factor,
                  std::size_t shift, SpreadLanesForm lanes) {
    const auto rowAt = reinterpret_cast<std::uintptr_t>(row);
    std::size_t top = hi;
    while (SharingHelpers() > 0) {
        const std::size_t reach = (top + shift) / factor + kSampleReach;
        const std::size_t bottom =
            std::max(lo, ((rowAt + reach + kCacheLine - 1) & ~(kCacheLine - 1)) - rowAt);
        if (bottom >= top || top - bottom < kSharedMinPlaces)
            break;
        const std::size_t stretches = (top - bottom + kSharedStretch - 1) / kSharedStretch;
        RunShared(stretches, SharingHelpers(), [&](std::size_t i) {
            const std::size_t from = bottom + i * kSharedStretch;
            lanes(row, from, std::min(top, from + kSharedStretch), factor, shift);
            scopecore::StreamFence();
        });
        top = bottom;
    }
    if (top > lo)
        lanes(row, lo, top, factor, shift);
}

} // namespace

void SpreadInPlacePortable(uint8_t* row, std::size_t count, std::size_t held, std::size_t factor,
                           std::size_t shift, std::size_t n) {
    if (row == nullptr || count == 0 || factor == 0)
        return;
    SpreadTiles(row, 0, count, held, factor, shift, n);
    scopecore::StreamFence();
}

void SpreadInPlace(uint8_t* row, std::size_t count, std::size_t held, std::size_t factor,
                   std::size_t shift, std::size_t n) {
    if (row == nullptr || count == 0 || factor == 0)
        return;
    // The middle, whose places all take held samples, in vectors where the processor has
    // them: from the row's first whole line past the shift to its last whole line before the
    // places past the held samples. The parts above and below it in tiles, the top first.
    std::size_t lo = 0;
    std::size_t hi = 0;
    const std::size_t takenEnd = factor * std::min(held, n);
    static const SpreadLanesForm lanes = WidestSpreadLanes();
    if (lanes != nullptr && (factor == 2 || factor == 4) && takenEnd > shift) {
        const auto at = reinterpret_cast<std::uintptr_t>(row);
        const std::size_t end = std::min(count, takenEnd - shift);
        hi = ((at + end) & ~(kCacheLine - 1)) - at;
        lo = ((at + shift + kCacheLine - 1) & ~(kCacheLine - 1)) - at;
        if (end < kCacheLine || lo >= hi)
            lo = hi = 0;
    }
    SpreadTiles(row, hi, count, held, factor, shift, n);
    if (hi > lo)
        SpreadLevels(row, lo, hi, factor, shift, lanes);
    SpreadTiles(row, 0, lo, held, factor, shift, n);
    scopecore::StreamFence();
}

} // namespace dsow3
