// The crossing search against a short one-sample-at-a-time reference on generated records: the
// crossing list, its order, every position and every phase must agree for every slope, level,
// mask, bound and row shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "dsodriver/crossing_search.h"

namespace {

using namespace dsow3;

using Bytes = std::vector<uint8_t>;

// The scan one sample at a time, as the driver has always done it.
std::vector<Crossing> ReferenceCrossings(const Bytes& row, std::size_t size, std::size_t base,
                                         const CrossingSearch& s) {
    std::vector<Crossing> found;
    const std::size_t end = std::min(s.end, size);
    const int level = s.level;
    auto value = [&](std::size_t t) { return s.maskLowBits ? (row[t] & ~0x03) : row[t]; };
    std::size_t t = s.start;
    while (found.size() < s.wanted && t < end) {
        if (s.rising) {
            while (t < end && value(t) > level)
                ++t;
            while (t < end && value(t) <= level)
                ++t;
        } else {
            while (t < end && value(t) <= level)
                ++t;
            while (t < end && value(t) >= level)
                ++t;
        }
        if (t < end && t >= 1 && t >= base + 1) {
            found.push_back({static_cast<int32_t>(t - base - 1),
                             CrossingPhase(row[t - 1], row[t], level, s.rising, s.phaseRange)});
            t += 30;
        }
        ++t;
    }
    return found;
}

struct Shape {
    const char* name;
    Bytes (*make)(std::size_t n, uint32_t seed);
};

Bytes Noise(std::size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(gen());
    return b;
}

// Small noise around mid-scale: many short runs, crossings of the levels near 128 everywhere.
Bytes NoiseNearMid(std::size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(124 + gen() % 9);
    return b;
}

// Square waves with long flat stretches, so whole vectors are skipped between edges that fall
// at every offset within a vector.
Bytes Square(std::size_t n, uint32_t seed) {
    const std::size_t period = 37 + seed % 211;
    const uint8_t low = static_cast<uint8_t>(seed % 7), high = static_cast<uint8_t>(250 + seed % 6);
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = (i / period) % 2 ? high : low;
    return b;
}

Bytes Ramp(std::size_t n, uint32_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * (1 + seed % 3));
    return b;
}

// Long flat runs at every level with rare single-sample spikes of either sign.
Bytes Flat(std::size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b(n, static_cast<uint8_t>(seed));
    for (std::size_t i = 0; i < n / 97; ++i)
        b[gen() % n] = static_cast<uint8_t>(gen());
    return b;
}

constexpr Shape kShapes[] = {
    {"noise", Noise}, {"noise near mid", NoiseNearMid}, {"square", Square}, {"ramp", Ramp},
    {"flat", Flat},
};

// Levels at both ends of the scale, at the masked steps and around mid-scale.
constexpr uint8_t kLevels[] = {0,   1,   3,   4,   5,   100, 124, 127,
                               128, 129, 131, 132, 251, 252, 254, 255};
constexpr int kPhaseRanges[] = {20, 40, 80};
constexpr std::size_t kWanted[] = {1, 4, 40, 255, 100000};
// Lengths around the vector and block widths, and a few longer ones.
constexpr std::size_t kLengths[] = {0, 1, 2, 15, 16, 17, 31, 63, 64, 65, 127, 129, 1000, 4099};

void ExpectSame(const Bytes& row, std::size_t size, std::size_t base, const CrossingSearch& s,
                const std::string& what) {
    std::vector<Crossing> want = ReferenceCrossings(row, size, base, s);
    // A search keeps at most what the pass table holds.
    if (want.size() > kMaxCrossings)
        want.resize(kMaxCrossings);
    const Crossings got = FindCrossings(row.data(), size, base, s);
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < want.size(); ++k) {
        ASSERT_EQ(got[k].position, want[k].position) << what << " crossing " << k;
        ASSERT_EQ(got[k].phase, want[k].phase) << what << " crossing " << k;
    }
}

TEST(CrossingSearchScan, MatchesTheReferenceOnGeneratedRows) {
    uint32_t seed = 1;
    for (const Shape& shape : kShapes) {
        for (std::size_t n : kLengths) {
            const Bytes row = shape.make(n, seed++);
            for (uint8_t level : kLevels) {
                for (int slope = 0; slope < 4; ++slope) {
                    const bool rising = slope & 1, masked = slope & 2;
                    const int range = kPhaseRanges[seed % 3];
                    const std::size_t wanted = kWanted[(seed + level) % 5];
                    // Whole row; a start inside it with the base before it; an end short of the
                    // row; an end past the row; a base past the start.
                    const std::size_t mid = n / 3;
                    const struct {
                        std::size_t start, end, base;
                    } bounds[] = {{0, n, 0},
                                  {mid, n, mid / 2},
                                  {0, n - n / 4, 0},
                                  {mid, n + 500, mid},
                                  {1, n, mid + 7}};
                    for (const auto& b : bounds) {
                        const CrossingSearch s{level,  rising,  masked, range,
                                               wanted, b.start, b.end};
                        ExpectSame(row, n, b.base, s,
                                   std::string(shape.name) + " n=" + std::to_string(n) + " level=" +
                                       std::to_string(level) + " rising=" + std::to_string(rising) +
                                       " masked=" + std::to_string(masked) + " start=" +
                                       std::to_string(b.start) + " end=" + std::to_string(b.end) +
                                       " base=" + std::to_string(b.base));
                    }
                }
            }
        }
    }
}

// A single edge at every offset near both ends of the row and of the search bounds, on either
// side of a long flat stretch, for every slope and mask.
TEST(CrossingSearchScan, EdgesAtTheRowEnds) {
    constexpr std::size_t n = 200;
    for (std::size_t edge = 0; edge <= n; ++edge) {
        for (int slope = 0; slope < 4; ++slope) {
            const bool rising = slope & 1, masked = slope & 2;
            Bytes row(n);
            for (std::size_t i = 0; i < n; ++i)
                row[i] = (i < edge) == rising ? 127 : 132;
            for (std::size_t end : {n, n - 1, edge, edge + 1}) {
                for (std::size_t start : {std::size_t{0}, edge > 0 ? edge - 1 : 0, edge}) {
                    const CrossingSearch s{128, rising, masked, 40, 4, start, end};
                    ExpectSame(row, n, 0, s,
                               "edge=" + std::to_string(edge) + " slope=" + std::to_string(slope) +
                                   " start=" + std::to_string(start) +
                                   " end=" + std::to_string(end));
                }
            }
        }
    }
}

// The largest record: flat with crossings only near its end, and a sawtooth searched for every
// crossing, each for both slopes.
TEST(CrossingSearchScan, LargestRecord) {
    constexpr std::size_t n = 8388608;
    Bytes flat(n, 20);
    flat[n - 40] = 230;
    flat[n - 2] = 230;
    Bytes saw(n);
    for (std::size_t i = 0; i < n; ++i)
        saw[i] = static_cast<uint8_t>(20 + (i * 7) % 200);
    for (const Bytes* row : {&flat, &saw}) {
        for (bool rising : {true, false}) {
            const CrossingSearch s{128, rising, false, 80, row == &saw ? 100000u : 255u, 0, n};
            ExpectSame(*row, n, 0, s, rising ? "rising" : "falling");
        }
    }
}

} // namespace
