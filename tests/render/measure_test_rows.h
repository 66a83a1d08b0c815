// Synthesized sample rows for the measurement tests.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace outr5::test {

// A result array as large as the program's, every element set to kUnset, so that a test sees
// which elements a measurement wrote.
inline constexpr double kUnset = -7;
inline std::array<double, 56> FreshResults() {
    std::array<double, 56> r{};
    r.fill(kUnset);
    return r;
}

// A byte row of `length` samples at `base`, with `value` from each edge for `width` samples.
inline std::vector<std::uint8_t> PulseRow(int length, std::uint8_t base, std::uint8_t value,
                                          const std::vector<int>& edges, int width) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(length), base);
    for (int e : edges) {
        for (int i = e; i < e + width && i < length; ++i) {
            row[static_cast<std::size_t>(i)] = value;
        }
    }
    return row;
}

inline std::vector<int> EvenEdges(int first, int period, int count) {
    std::vector<int> edges;
    for (int i = 0; i < count; ++i) {
        edges.push_back(first + i * period);
    }
    return edges;
}

} // namespace outr5::test
