#pragma once
// The pattern generator's memory operations, on the logic rows of data slot 0 as spans. A lane
// is one channel (a bit of a row) in binary mode or a whole row byte (eight channels) in hex
// mode. Every operation works within the lane's span: it never reads or writes past a row,
// whatever the pattern memory's size, and reads its source before it writes where source and
// destination overlap.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace logic {

inline constexpr int kPatternRows = 5; // logic rows 0..4 hold channels 0..39
inline constexpr int kChannelsPerRow = 8;
inline constexpr int kBinaryStep = 16; // samples per text row in binary mode
inline constexpr int kHexStep = 8;     // samples per text row in hex mode
inline constexpr int kTextRows = 5;    // text rows shown

// One channel of a row (binary) or the whole row byte (hex).
struct PatternLane {
    std::span<std::uint8_t> row;
    std::uint8_t shift = 0; // bit of the channel; 0 for a byte
    std::uint8_t mask = 1;  // 1 for a channel, 0xFF for a byte

    std::size_t size() const { return row.size(); }
    std::uint8_t Get(std::size_t a) const {
        return static_cast<std::uint8_t>((row[a] >> shift) & mask);
    }
    void Set(std::size_t a, std::uint8_t v) {
        const auto field = static_cast<std::uint8_t>(mask << shift);
        row[a] = static_cast<std::uint8_t>((row[a] & ~field) | ((v << shift) & field));
    }
};

// The lane of channel n of `row` in binary mode, or of its whole byte in hex mode.
PatternLane ChannelLane(std::span<std::uint8_t> row, int channel, bool hex);

// The samples the pattern memory holds: MemLen, cut to the row length.
std::size_t PatternLength(std::int32_t memLen, std::size_t rowLength);

// One text row of `step` samples from address `first`: "1"/"0" per sample (binary) or two
// upper-case hex digits per sample (hex). Samples past the lane's end are not shown.
std::string PatternRowText(const PatternLane& lane, std::int64_t first, int step, bool hex);

// Stores a typed text row from address `first`: in binary a "0" clears the channel's bit and
// anything else, a missing character included, sets it; in hex each pair is read as a
// hexadecimal number up to its first character that is not a hex digit (0 when none).
void StorePatternRowText(PatternLane lane, std::int64_t first, std::string_view text, int step,
                         bool hex);

// True when a typed text row holds only what its mode shows: "0" and "1" (binary), hexadecimal
// digits in either case (hex). Other characters are stored by the rule above, never refused, and
// the row tells the user so.
bool PatternRowTextClean(std::string_view text, bool hex);

// The hexadecimal number at the start of a pair ("3G" gives 3, "G3" and "" give 0).
std::uint8_t LeadingHexByte(std::string_view pair);

// Source sample d goes to destination address (offset + d) taken around the lane's length, for
// every d; a copy within one row is a true circular shift.
void CopyPatternChannel(const PatternLane& source, PatternLane destination, std::int64_t offset);

// Stretches the first half of the lane over the whole of it by 2: sample j goes to 2j, 2j + 1.
void MagnifyPattern(PatternLane lane);

// A block copy: the destination range d..e (e cut to the lane's end) takes the samples of the
// source block s..l over and over (sample s alone when s > l), read as they were before the copy.
// False, and nothing changed, when s, l or d lies outside the lane or d > e.
bool CopyPatternBlock(PatternLane lane, std::int64_t s, std::int64_t l, std::int64_t d,
                      std::int64_t e);

} // namespace logic
