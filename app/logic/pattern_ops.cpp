/*
 * Reads, writes and rearranges pattern samples through PatternLane, so the same loops serve single
 * channel bits and whole bytes. A lane only refers to its row, so writes through a lane passed by
 * value reach the caller's memory. The text functions stop at the first address outside the lane,
 * the channel copy wraps around, and the block copy refuses bad ranges. Both copies take a
 * snapshot of their source before writing.
 */
#include "app/logic/pattern_ops.h"

#include <algorithm>
#include <vector>

namespace logic {

namespace {

constexpr std::uint8_t kBitMask = 1;
constexpr std::uint8_t kByteMask = 0xFF;
constexpr int kHexBase = 16;
constexpr char kDigits[] = "0123456789ABCDEF";

// The lane's samples as they are now, so that writes never feed later reads.
std::vector<std::uint8_t> Snapshot(const PatternLane& lane, std::size_t from, std::size_t count) {
    // Does no range check: the caller must keep from + count within the lane.
    std::vector<std::uint8_t> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = lane.Get(from + i);
    }
    return values;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

PatternLane ChannelLane(std::span<std::uint8_t> row, int channel, bool hex) {
    if (hex) {
        return {row, 0, kByteMask};
    }
    // Channel 13 gives bit 13 % 8 = 5; the caller has to pass the row that holds the channel.
    return {row, static_cast<std::uint8_t>(channel % kChannelsPerRow), kBitMask};
}

std::size_t PatternLength(std::int32_t memLen, std::size_t rowLength) {
    // The sign is tested before the cast, since a negative length would turn into a huge unsigned
    // one and yield the full row.
    return memLen <= 0 ? 0 : std::min(static_cast<std::size_t>(memLen), rowLength);
}

std::string PatternRowText(const PatternLane& lane, std::int64_t first, int step, bool hex) {
    std::string text;
    for (int k = 0; k < step; ++k) {
        const std::int64_t a = first + k;
        // Addresses stay signed until this test. A negative `first` ends the loop at once, giving
        // an empty text; in a lane of 100 samples, `first` 96 gives only four.
        if (a < 0 || static_cast<std::size_t>(a) >= lane.size()) {
            break;
        }
        const std::uint8_t v = lane.Get(static_cast<std::size_t>(a));
        if (hex) {
            // Value 58 gives 58 / 16 = 3 and 58 % 16 = 10, so "3A".
            text += kDigits[v / kHexBase];
            text += kDigits[v % kHexBase];
        } else {
            text += v != 0 ? '1' : '0';
        }
    }
    return text;
}

std::uint8_t LeadingHexByte(std::string_view pair) {
    int value = 0;
    for (const char c : pair) {
        const int d = HexDigit(c);
        if (d < 0) {
            break;
        }
        value = value * kHexBase + d;
    }
    return static_cast<std::uint8_t>(value);
}

void StorePatternRowText(PatternLane lane, std::int64_t first, std::string_view text, int step,
                         bool hex) {
    for (int k = 0; k < step; ++k) {
        const std::int64_t a = first + k;
        if (a < 0 || static_cast<std::size_t>(a) >= lane.size()) {
            break;
        }
        const auto at = static_cast<std::size_t>(a);
        if (hex) {
            const std::size_t pos = static_cast<std::size_t>(k) * 2;
            // The position test is needed because substr throws when it starts past the end. A
            // lone last digit counts as the low one: "A" stores 10.
            lane.Set(at, LeadingHexByte(pos < text.size() ? text.substr(pos, 2) : ""));
        } else {
            const auto pos = static_cast<std::size_t>(k);
            lane.Set(at, pos < text.size() && text[pos] == '0' ? 0 : 1);
        }
    }
}

void CopyPatternChannel(const PatternLane& source, PatternLane destination, std::int64_t offset) {
    const std::size_t len = std::min(source.size(), destination.size());
    // Also keeps the remainder below from dividing by zero.
    if (len == 0) {
        return;
    }
    const std::vector<std::uint8_t> values = Snapshot(source, 0, len);
    const auto n = static_cast<std::int64_t>(len);
    // The remainder of a negative number is negative in C++, hence the second step: offset -3 in a
    // length of 8 gives (-3 + 8) % 8 = 5.
    auto p = static_cast<std::size_t>(((offset % n) + n) % n);
    for (std::size_t d = 0; d < len; ++d) {
        destination.Set(p, values[d]);
        p = p + 1 == len ? 0 : p + 1;
    }
}

void MagnifyPattern(PatternLane lane) {
    // Working downwards, sample j = i / 2 is read before anything at or below it is written.
    for (std::size_t i = lane.size(); i >= 2; i -= 2) {
        const std::size_t top = i - 1;
        const std::uint8_t v = lane.Get(top / 2);
        lane.Set(top, v);
        lane.Set(top - 1, v);
    }
}

bool CopyPatternBlock(PatternLane lane, std::int64_t s, std::int64_t l, std::int64_t d,
                      std::int64_t e) {
    const auto len = static_cast<std::int64_t>(lane.size());
    e = std::min(e, len - 1);
    const auto inside = [&](std::int64_t a) { return a >= 0 && a < len; };
    // Tested after `e` is cut and before any write; an empty lane fails here too.
    if (!inside(s) || !inside(l) || !inside(d) || d > e) {
        return false;
    }
    const std::int64_t blockLen = s > l ? 1 : l - s + 1;
    const std::vector<std::uint8_t> block =
        Snapshot(lane, static_cast<std::size_t>(s), static_cast<std::size_t>(blockLen));
    std::size_t q = 0;
    for (std::int64_t a = d; a <= e; ++a) {
        lane.Set(static_cast<std::size_t>(a), block[q]);
        // In a lane of 10 with s = 2, l = 4, d = 5, e = 20, addresses 5..9 take samples 2, 3, 4,
        // 2, 3.
        q = q + 1 == block.size() ? 0 : q + 1;
    }
    return true;
}

bool PatternRowTextClean(std::string_view text, bool hex) {
    // An empty text passes.
    return text.find_first_not_of(hex ? "0123456789ABCDEFabcdef" : "01") == std::string_view::npos;
}

} // namespace logic
