// The vectorized read-back kernels against short scalar references on generated records, byte
// for byte: the correction lookup in each instruction-set form, and the smoothing passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "dsodriver/correction_lookup.h"
#include "dsodriver/smoothing.h"

namespace {

using namespace dsow3;

using Bytes = std::vector<uint8_t>;

// Where two records first differ, or -1; a message that stays short for large records.
std::ptrdiff_t FirstDifference(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size())
        return static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    return at.first == a.end() ? -1 : at.first - a.begin();
}

Bytes RandomBytes(std::size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(gen());
    return b;
}

// Tables of the shapes calibration produces and a few that expose a wrong lane or half.
std::vector<Bytes> Tables() {
    std::vector<Bytes> t;
    Bytes identity(256), reversed(256), clipped(256), constant(256, 0x5A);
    for (int i = 0; i < 256; ++i) {
        identity[i] = static_cast<uint8_t>(i);
        reversed[i] = static_cast<uint8_t>(255 - i);
        clipped[i] = static_cast<uint8_t>(std::clamp(i * 9 / 8 - 12, 0, 255));
    }
    t.push_back(identity);
    t.push_back(reversed);
    t.push_back(clipped);
    t.push_back(constant);
    t.push_back(RandomBytes(256, 7));
    return t;
}

using CorrectForm = void (*)(uint8_t*, const uint8_t*, std::size_t, const uint8_t*);

struct Form {
    const char* name;
    CorrectForm run;
    bool usable;
};

std::vector<Form> Forms() {
    return {{"dispatched", CorrectInto, true},
            {"portable", CorrectIntoPortable, true},
            {"vbmi", CorrectIntoVbmi, CorrectIntoVbmiUsable()}};
}

// Lengths around the 64-byte step, odd ones, and a half-block of the largest record.
constexpr std::size_t kLengths[] = {0, 1, 2, 63, 64, 65, 127, 128, 129, 191, 1001, 2097152};

TEST(CorrectionLookup, EveryFormMatchesTheReference) {
    const std::vector<Bytes> tables = Tables();
    for (const Form& form : Forms()) {
        if (!form.usable)
            continue;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            for (std::size_t count : kLengths) {
                const Bytes raw = RandomBytes(count, static_cast<uint32_t>(count + t));
                // The row ends on the last result: anything written past it shows under the
                // sanitizer, and the odd bytes between must come back as they were.
                Bytes out = RandomBytes(count == 0 ? 0 : 2 * count - 1, 99);
                Bytes expected = out;
                for (std::size_t i = 0; i < count; ++i)
                    expected[2 * i] = tables[t][raw[i]];
                form.run(out.data(), raw.data(), count, tables[t].data());
                ASSERT_EQ(FirstDifference(out, expected), -1)
                    << form.name << " table " << t << " count " << count;
            }
        }
    }
}

// The passes written out one sample at a time, each from the bytes as the loops see them.
void ReferenceSmooth(Bytes& row, std::size_t base, std::size_t length, int rateIdx, int strength) {
    const std::size_t size = row.size();
    if (base >= size)
        return;
    const std::size_t end = std::min(size, base + length + 4);
    if (rateIdx >= 0 && rateIdx <= 9) {
        // Spike limiter on each parity: the two samples behind are carried as they were, and
        // start from those four and two places before the stream's first sample.
        for (std::size_t first = base + 4; first <= base + 5 && first + 8 < end; ++first) {
            int behind2 = row[first - 4], behind1 = row[first - 2];
            for (std::size_t k = first + 4; k + 4 < end; k += 2) {
                const int x = row[k];
                const int m = behind2 + behind1 + row[k + 2] + row[k + 4];
                int y = (4 * x + m) >> 3;
                const int a = m >> 2;
                if (a <= x && x - a > strength)
                    y = x >= 253 ? x - 1 : x - strength;
                if (a > x && a - x > strength)
                    y = x <= 3 ? x + 1 : x + strength;
                row[k] = static_cast<uint8_t>(y);
                behind2 = behind1;
                behind1 = x;
            }
        }
    }
    const std::size_t stepEnd = std::min(end, base + length + 3);
    if (rateIdx >= 0 && rateIdx <= 10) {
        // Step toward the 8-point mean, in place, left to right.
        for (std::size_t k = base + 4; k + 3 < stepEnd; ++k) {
            int s = 0;
            for (std::size_t j = k - 4; j < k + 4; ++j)
                s += row[j];
            const int m = (s >> 3) + ((s & 4) ? 1 : 0);
            row[k] = static_cast<uint8_t>(row[k] + (row[k] < m) - (row[k] > m));
        }
    }
    // Final 4-point pass: each output from the bytes as they were before it.
    const Bytes was = row;
    const bool fast = rateIdx <= 10;
    for (std::size_t q = base + 1; q + 2 < stepEnd; ++q) {
        const int p = was[q - 1], x = was[q], n1 = was[q + 1], n2 = was[q + 2];
        const int d = x - ((p + x + n1 + n2) >> 2);
        const int band = fast ? 13 : 4;
        const int smoothed = fast ? (p + n1 + 6 * x) >> 3 : (p + 2 * x + n1) >> 2;
        row[q] = static_cast<uint8_t>(d < band && d > -band ? smoothed : x);
    }
}

struct SmoothCase {
    std::size_t size, base, length;
};

TEST(Smoothing, MatchesTheReferenceAtEveryRate) {
    const SmoothCase cases[] = {
        {0, 0, 0},       {5, 0, 5},       {64, 0, 64},     {100, 3, 97},
        {4099, 1, 4098}, {8195, 7, 8100}, {4097, 0, 4200}, {20000, 5, 19995},
        {300, 299, 10},  {301, 292, 9},   {302, 292, 9},   {4194304 + 4, 0, 4194304},
    };
    const std::vector<Bytes> shapes = {
        RandomBytes(4194308, 3),
        [] {
            // A slow ramp with small noise: most samples fall inside the smoothing bands.
            Bytes b(4194308);
            std::mt19937 gen(5);
            for (std::size_t i = 0; i < b.size(); ++i)
                b[i] = static_cast<uint8_t>(128 + 100 * ((i / 50) % 2 ? 1 : -1) / 2 +
                                            static_cast<int>(gen() % 9) - 4);
            return b;
        }(),
    };
    for (const Bytes& shape : shapes) {
        for (const SmoothCase& c : cases) {
            for (int rateIdx : {0, 9, 10, 11, 20}) {
                // The largest record only at one rate of each pass set: it is slow to compare.
                if (c.size > 1000000 && rateIdx != 9 && rateIdx != 11)
                    continue;
                Bytes row(shape.begin(), shape.begin() + static_cast<std::ptrdiff_t>(c.size));
                Bytes expected = row;
                ReferenceSmooth(expected, c.base, c.length, rateIdx, 2);
                SmoothSamples(row.data(), row.size(), c.base, c.length, rateIdx, 2);
                ASSERT_EQ(FirstDifference(row, expected), -1)
                    << "size " << c.size << " base " << c.base << " rate " << rateIdx;
            }
        }
    }
}

} // namespace
