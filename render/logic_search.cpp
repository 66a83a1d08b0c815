// Search of the logic rows for the next or previous sample that matches a masked pattern.
#include "render/api/measure.h"

#include <algorithm>
#include <array>
#include <optional>

namespace outr5 {
namespace {

constexpr std::uint64_t kQuarterMask = 0xFFFF;
constexpr int kQuarterBits = 16;
constexpr int kWordQuarters = 4;

// Channel modes of the logic analyzer (LaStatus element 25) and the rows and byte places that
// make up a sample word in each: mode 0 64 channels, mode 1 16 per board, mode 2 8 per board.
// Byte k of the word is row k, as the capture buffer's logic-row layout places channel c in row
// c \ 8 in every mode.
struct ChannelLayout {
    std::uint64_t unusedBits; // pattern bits that do not count, set in value and mask
    std::array<int, search::kLogicRowCount> rowOfByte; // -1: the byte stays 0
};
constexpr std::array<ChannelLayout, 3> kLayouts = {{
    {0, {0, 1, 2, 3, 4, 5, 6, 7}},
    {~std::uint64_t{0xFFFF}, {0, 1, -1, -1, 4, 5, -1, -1}},
    {~std::uint64_t{0xFF}, {0, -1, -1, -1, 4, -1, -1, -1}},
}};

// Positions run 0 .. last; stepping past either end wraps as the search window expects: at or
// above last to 0, below 0 to last.
std::int32_t Wrap(std::int64_t p, std::int32_t last) {
    if (p >= last) {
        return 0;
    }
    return p < 0 ? last : static_cast<std::int32_t>(p);
}

struct SearchStart {
    std::int32_t position;
    std::int32_t dir;
    std::int32_t offset; // the slot's time offset: position p reads sample offset + p
};

std::optional<SearchStart> ReadStart(std::int8_t cursor, std::uint8_t direction,
                                     const std::int32_t* slotRecord, const std::int32_t* cursors) {
    if (cursor < 0 || cursor >= search::kCursorCount || slotRecord == nullptr ||
        cursors == nullptr) {
        return std::nullopt;
    }
    return SearchStart{cursors[cursor], direction == 0 ? 1 : -1,
                       slotRecord[search::kSlotTimeOffset]};
}

// The sample index of position p in a row, or nothing when it lies outside the row.
std::optional<std::int64_t> SampleIndex(std::int32_t p, std::int32_t offset, std::int32_t rowLen) {
    const std::int64_t index = std::int64_t{offset} + p;
    if (index < 0 || index >= rowLen) {
        return std::nullopt;
    }
    return index;
}

// The positions whose samples lie in the row, lo .. hi; empty when lo > hi. Positions outside
// never match, so the walk steps over them at once instead of one by one: a long record over a
// short row costs what the row costs.
struct RowWindow {
    std::int64_t lo;
    std::int64_t hi;

    // A forward walk never stands on `last` (it wraps to 0 there); a backward one does.
    RowWindow(std::int32_t offset, std::int32_t rowLen, std::int32_t last, std::int32_t dir)
        : lo(std::max<std::int64_t>(0, -std::int64_t{offset})),
          hi(std::min<std::int64_t>(dir > 0 ? last - 1 : last, std::int64_t{rowLen} - 1 - offset)) {
    }

    bool empty() const { return lo > hi; }
    bool Holds(std::int32_t p) const { return p >= lo && p <= hi; }

    // The steps from position p (outside, as Wrap leaves it) to the window's first position in
    // direction dir. Forward the walk runs up to last - 1 and wraps to 0; backward it wraps from
    // 0 to last.
    std::int64_t StepsFrom(std::int32_t p, std::int32_t dir, std::int32_t last) const {
        if (dir > 0)
            return p < lo ? lo - p : (std::int64_t{last} - p) + lo;
        return p > hi ? p - hi : std::int64_t{p} + 1 + (last - hi);
    }
    std::int32_t Entry(std::int32_t dir) const {
        return static_cast<std::int32_t>(dir > 0 ? lo : hi);
    }

    // Moves a walk standing on p, `steps` taken, onto the window when p lies outside it,
    // counting the positions passed over; false when the walk would end before reaching it.
    bool StepIn(std::int32_t& p, std::int32_t& steps, std::int32_t dir, std::int32_t last) const {
        if (Holds(p))
            return true;
        if (empty())
            return false;
        const std::int64_t skipped = StepsFrom(p, dir, last);
        if (steps + skipped >= last)
            return false;
        steps += static_cast<std::int32_t>(skipped);
        p = Entry(dir);
        return true;
    }
};

} // namespace

void SearchVdata1(const std::uint8_t* logicRow0, const std::uint8_t* logicRow1,
                  const std::int32_t* words, std::int8_t cursor, std::uint8_t direction,
                  const std::int32_t* slotRecord, std::int32_t* cursors, std::int32_t recordLen,
                  std::int32_t rowLen) noexcept {
    const auto start = ReadStart(cursor, direction, slotRecord, cursors);
    if (!start || logicRow0 == nullptr || logicRow1 == nullptr || words == nullptr) {
        return;
    }
    // Word 0 is the whole value and word 1 the whole mask here.
    const auto value = static_cast<std::uint32_t>(words[0]);
    const auto mask = static_cast<std::uint32_t>(words[1]);
    const std::int32_t last = std::max(recordLen, 1) - 1;
    auto matches = [&](std::int32_t p) {
        const auto index = SampleIndex(p, start->offset, rowLen);
        if (!index) {
            return false; // outside the row: no sample, no match
        }
        const std::uint32_t w = logicRow1[*index] * 256u + logicRow0[*index];
        return (w | mask) == (value | mask);
    };
    std::int32_t p = start->position;
    std::int32_t steps = 0;
    // Leave the run the start lies in; the first read is at the start itself.
    bool current = true;
    while (current && steps < last) {
        p = Wrap(p, last);
        current = matches(p);
        p += start->dir;
        ++steps;
    }
    // Then read on until a word matches.
    const RowWindow window(start->offset, rowLen, last, start->dir);
    bool found = false;
    while (steps < last) {
        if (current) {
            found = true;
            break;
        }
        p = Wrap(p, last);
        if (!window.StepIn(p, steps, start->dir, last))
            break;
        current = matches(p);
        p += start->dir;
        ++steps;
    }
    cursors[search::kResultCursor] = found ? p - start->dir : start->position;
}

void SearchVdata(const std::uint8_t* logicRow0, const std::uint8_t* /*logicRow1*/,
                 const std::uint8_t* /*logicRow2*/, const std::uint8_t* /*logicRow3*/,
                 const std::int32_t* words, std::int8_t cursor, std::uint8_t direction,
                 const std::int32_t* slotRecord, std::int32_t* cursors, std::int32_t recordLen,
                 std::uint8_t /*memoryCode*/, const std::uint8_t* laStatus,
                 std::int32_t rowLen) noexcept {
    // Rows 1..3 are found from row 0 by the buffer's row length, as every reader of the capture
    // buffer finds them, rather than by a step of the memory code.
    const auto start = ReadStart(cursor, direction, slotRecord, cursors);
    if (!start || logicRow0 == nullptr || words == nullptr || laStatus == nullptr) {
        return;
    }
    const std::uint8_t mode = laStatus[search::kLaStatusChannelMode];
    // Any other mode value counts all 64 bits, as mode 0 does.
    const ChannelLayout& layout = mode < kLayouts.size() ? kLayouts[mode] : kLayouts[0];
    std::uint64_t value = 0;
    std::uint64_t mask = 0;
    for (int q = 0; q < kWordQuarters; ++q) {
        const int shift = kQuarterBits * q;
        value |= (static_cast<std::uint32_t>(words[search::kValueWord + q]) & kQuarterMask)
                 << shift;
        mask |= (static_cast<std::uint32_t>(words[search::kMaskWord + q]) & kQuarterMask) << shift;
    }
    mask |= layout.unusedBits;
    const std::uint64_t target = value | mask;
    auto sampleWord = [&](std::int64_t index) {
        std::uint64_t x = 0;
        for (int byte = 0; byte < search::kLogicRowCount; ++byte) {
            if (layout.rowOfByte[byte] >= 0) {
                const std::uint8_t* row = logicRow0 + std::int64_t{layout.rowOfByte[byte]} * rowLen;
                x |= std::uint64_t{row[index]} << (8 * byte);
            }
        }
        return x;
    };
    const std::int32_t last = std::max(recordLen, 1) - 1;
    const RowWindow window(start->offset, rowLen, last, start->dir);
    std::int32_t p = Wrap(std::int64_t{start->position} + start->dir, last);
    for (std::int32_t examined = 1; examined < last; ++examined) {
        p = Wrap(p, last);
        if (!window.StepIn(p, examined, start->dir, last))
            break;
        const auto index = SampleIndex(p, start->offset, rowLen);
        if (index && ((sampleWord(*index) | mask) == target)) {
            cursors[search::kResultCursor] = p;
            return;
        }
        p += start->dir;
    }
    // No match, or a match only at the last position examined: the cursor stays.
    cursors[search::kResultCursor] = start->position;
}

} // namespace outr5
