// The vectorized read-back kernels against short scalar references on generated records, byte
// for byte: the correction lookup in each instruction-set form, the one-pass row composition,
// and the smoothing passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dsodriver/correction_lookup.h"
#include "dsodriver/row_compose.h"
#include "dsodriver/smoothing.h"
#include "dsodriver/spread_lanes.h"
#include "tests/dsodriver/step_reference.h"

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

// A slow wave with noise of a code or two, as a captured trace is: most samples fall inside the
// smoothing's bands, so an output shows any wrong neighbour it was smoothed from.
Bytes Wave(std::size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(128 + (i / 40) % 64 + static_cast<int>(gen() % 3));
    return b;
}

// Raw half-blocks of both shapes: random bytes, which reach every table entry, and a wave.
enum class RawShape { kRandom, kWave };

Bytes RawBytes(RawShape shape, std::size_t n, uint32_t seed) {
    return shape == RawShape::kRandom ? RandomBytes(n, seed) : Wave(n, seed);
}

// The table a half of a raw shape is corrected through: any for random bytes, and for the wave
// the first (identity) table, so that interleaved halves stay one smooth trace.
const Bytes& TableFor(RawShape shape, const std::vector<Bytes>& tables, std::size_t i) {
    return tables[shape == RawShape::kRandom ? i % tables.size() : 0];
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

using LookupForm = void (*)(uint8_t*, std::size_t, const uint8_t*, const uint8_t*, const uint8_t*,
                            const uint8_t*);

// One instruction-set form of a kernel: the dispatched one, the portable loop, the byte-permute
// form and the byte-shuffle form (each run where the processor has it).
template <typename Run> struct NamedForm {
    const char* name;
    Run run;
    bool usable;
};

template <typename Run>
std::vector<NamedForm<Run>> FormsOf(Run dispatched, Run portable, Run vbmi, Run avx2) {
    return {{"dispatched", dispatched, true},
            {"portable", portable, true},
            {"vbmi", vbmi, LookupVbmiUsable()},
            {"avx2", avx2, LookupAvx2Usable()}};
}

template <typename Run> std::string FormName(const testing::TestParamInfo<NamedForm<Run>>& info) {
    return info.param.name;
}

using Form = NamedForm<LookupForm>;

// Output lengths around the 128-byte step, odd ones, and the halves of the largest record.
constexpr std::size_t kLengths[] = {0, 1, 2, 3, 127, 128, 129, 255, 256, 257, 2001, 4194304};

class CorrectionLookup : public testing::TestWithParam<Form> {};

TEST_P(CorrectionLookup, MatchesTheReference) {
    const Form& form = GetParam();
    if (!form.usable)
        GTEST_SKIP() << form.name << " form: not supported by this processor";
    const std::vector<Bytes> tables = Tables();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::size_t u = (t + 1) % tables.size();
        for (std::size_t n : kLengths) {
            // Each stream holds exactly what the output takes: a read past it shows under the
            // sanitizer, as does a write past the output's end.
            const Bytes a = RandomBytes((n + 1) / 2, static_cast<uint32_t>(n + t));
            const Bytes b = RandomBytes(n / 2, static_cast<uint32_t>(n + t + 50));
            Bytes out(n);
            Bytes expected(n);
            for (std::size_t k = 0; k < n; ++k)
                expected[k] = k % 2 == 0 ? tables[t][a[k / 2]] : tables[u][b[k / 2]];
            form.run(out.data(), n, a.data(), tables[t].data(), b.data(), tables[u].data());
            ASSERT_EQ(FirstDifference(out, expected), -1) << "table " << t << " length " << n;
        }
    }
}

// Every index through each table at every place of a 64-byte step: the vector forms look up
// each lane on its own, from the index's bits.
TEST_P(CorrectionLookup, LooksUpEveryIndexAtEveryPlace) {
    const Form& form = GetParam();
    if (!form.usable)
        GTEST_SKIP() << form.name << " form: not supported by this processor";
    constexpr std::size_t kPlaces = 64;
    constexpr std::size_t kPairs = 256 * kPlaces;
    // Block q of 256 holds the indexes turned by q: index v meets place L in one block.
    Bytes a(kPairs), b(kPairs);
    for (std::size_t j = 0; j < kPairs; ++j) {
        a[j] = static_cast<uint8_t>(j + j / 256);
        b[j] = static_cast<uint8_t>(255 - a[j]);
    }
    const std::vector<Bytes> tables = Tables();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const Bytes& tableB = tables[tables.size() - 1 - t];
        Bytes out(2 * kPairs), expected(2 * kPairs);
        for (std::size_t j = 0; j < kPairs; ++j) {
            expected[2 * j] = tables[t][a[j]];
            expected[2 * j + 1] = tableB[b[j]];
        }
        form.run(out.data(), out.size(), a.data(), tables[t].data(), b.data(), tableB.data());
        ASSERT_EQ(FirstDifference(out, expected), -1) << "table " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CorrectionLookup,
    testing::ValuesIn(FormsOf<LookupForm>(InterleaveLookup, InterleaveLookupPortable,
                                          InterleaveLookupVbmi, InterleaveLookupAvx2)),
    FormName<LookupForm>);

// The final 4-point pass up to `end`: each output from the bytes as they were before it.
void ReferenceFinal(Bytes& row, std::size_t base, std::size_t end, bool fast) {
    const Bytes was = row;
    for (std::size_t q = base + 1; q + 2 < end; ++q) {
        const int p = was[q - 1], x = was[q], n1 = was[q + 1], n2 = was[q + 2];
        const int d = x - ((p + x + n1 + n2) >> 2);
        const int band = fast ? 13 : 4;
        const int smoothed = fast ? (p + n1 + 6 * x) >> 3 : (p + 2 * x + n1) >> 2;
        row[q] = static_cast<uint8_t>(d < band && d > -band ? smoothed : x);
    }
}

// Runs `smooth` (given where the outputs go, it returns the composed byte before the next) on
// outputs that start on a cache line (stored past the caches) and one byte past one, against
// the composed bytes and their smoothing by the reference (each with the byte before at [0]).
template <typename Smooth>
void ExpectSmoothed(const Smooth& smooth, std::size_t n, const Bytes& composed,
                    const Bytes& expected, const std::string& what) {
    for (std::size_t offset : {0, 1}) {
        std::vector<uint8_t> storage(n + 128, 0xEE);
        uint8_t* out = storage.data();
        out += (64 - reinterpret_cast<std::uintptr_t>(out) % 64) % 64 + offset;
        const uint8_t last = smooth(out);
        const Bytes got(out, out + n);
        const Bytes want(expected.begin() + 1,
                         expected.begin() + 1 + static_cast<std::ptrdiff_t>(n));
        ASSERT_EQ(FirstDifference(got, want), -1) << what << " offset " << offset;
        ASSERT_EQ(last, composed[n]) << what;
        ASSERT_EQ(out[n], 0xEE) << "a write past the end, " << what;
    }
}

using SmoothForm = NamedForm<LookupSmoothForm>;

class LookupSmoothing : public testing::TestWithParam<SmoothForm> {};

// The composed bytes written out and then smoothed, against the form that smooths them as it
// composes them: around the 128-byte step and the portable stretch, on a row that starts on a
// cache line (stored past the caches) and one that does not.
TEST_P(LookupSmoothing, MatchesComposingAndThenSmoothing) {
    const SmoothForm& form = GetParam();
    if (!form.usable)
        GTEST_SKIP() << form.name << " form: not supported by this processor";
    constexpr std::size_t kSmoothLengths[] = {0,   1,   2,   62,   63,   126,  127, 128,
                                              129, 190, 254, 255,  256,  383,  511, 512,
                                              513, 640, 999, 4094, 4096, 70001};
    const std::vector<Bytes> tables = Tables();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::size_t u = (t + 2) % tables.size();
        for (std::size_t n : kSmoothLengths) {
            for (bool fast : {false, true}) {
                const auto seed = static_cast<uint32_t>(n * 3 + t);
                // Exactly the bytes the outputs need: c up to c[n + 1].
                const Bytes a = RandomBytes((n + 1) / 2 + 1, seed);
                const Bytes b = RandomBytes(n / 2 + 1, seed + 1);
                const auto before = static_cast<uint8_t>(seed * 13);
                Bytes composed(n + 3);
                composed[0] = before;
                for (std::size_t k = 0; k < n + 2; ++k)
                    composed[k + 1] = k % 2 == 0 ? tables[t][a[k / 2]] : tables[u][b[k / 2]];
                Bytes expected = composed;
                ReferenceFinal(expected, 0, n + 3, fast);
                ExpectSmoothed(
                    [&](uint8_t* out) {
                        return form.run(out, n, before, a.data(), tables[t].data(), b.data(),
                                        tables[u].data(), fast);
                    },
                    n, composed, expected,
                    "table " + std::to_string(t) + " length " + std::to_string(n) +
                        (fast ? " fast" : ""));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LookupSmoothing,
    testing::ValuesIn(FormsOf<LookupSmoothForm>(LookupSmooth, LookupSmoothPortable,
                                                LookupSmoothVbmi, LookupSmoothAvx2)),
    FormName<LookupSmoothForm>);

using PlainSmoothForm = NamedForm<InterleaveSmoothForm>;

class InterleaveSmoothing : public testing::TestWithParam<PlainSmoothForm> {};

// The same for two streams interleaved as they are, the two bytes after them given.
TEST_P(InterleaveSmoothing, MatchesInterleavingAndThenSmoothing) {
    const PlainSmoothForm& form = GetParam();
    if (!form.usable)
        GTEST_SKIP() << form.name << " form: not supported by this processor";
    constexpr std::size_t kPlainLengths[] = {0,   1,   2,   3,   127, 128, 129,  191,
                                             192, 255, 256, 257, 511, 513, 4095, 4096};
    for (std::size_t n : kPlainLengths) {
        for (bool fast : {false, true}) {
            const auto seed = static_cast<uint32_t>(n * 5 + (fast ? 1 : 0));
            // Exactly the bytes the outputs take from the streams.
            const Bytes a = RandomBytes((n + 1) / 2, seed);
            const Bytes b = RandomBytes(n / 2, seed + 1);
            const Bytes edges = RandomBytes(3, seed + 2);
            Bytes composed(n + 3);
            composed[0] = edges[0];
            for (std::size_t k = 0; k < n; ++k)
                composed[k + 1] = k % 2 == 0 ? a[k / 2] : b[k / 2];
            composed[n + 1] = edges[1];
            composed[n + 2] = edges[2];
            Bytes expected = composed;
            ReferenceFinal(expected, 0, n + 3, fast);
            ExpectSmoothed(
                [&](uint8_t* out) {
                    return form.run(out, n, edges[0], a.data(), b.data(), {edges[1], edges[2]},
                                    fast);
                },
                n, composed, expected, "length " + std::to_string(n) + (fast ? " fast" : ""));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, InterleaveSmoothing,
    testing::ValuesIn(FormsOf<InterleaveSmoothForm>(InterleaveSmooth, InterleaveSmoothPortable,
                                                    InterleaveSmoothVbmi, InterleaveSmoothAvx2)),
    FormName<InterleaveSmoothForm>);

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
    if (rateIdx >= 0 && rateIdx <= 10)
        dso_test::ReferenceStep(row, stepEnd, base);
    ReferenceFinal(row, base, stepEnd, rateIdx <= 10);
}

struct SmoothCase {
    std::size_t size, base, length;
};

TEST(Smoothing, MatchesTheReferenceAtEveryRate) {
    const SmoothCase cases[] = {
        {0, 0, 0},
        {5, 0, 5},
        {64, 0, 64},
        {100, 3, 97},
        {4099, 1, 4098},
        {8195, 7, 8100},
        {4097, 0, 4200},
        {20000, 5, 19995},
        {300, 299, 10},
        {301, 292, 9},
        {302, 292, 9},
        {4194304 + 4, 0, 4194304},
        // Rows that end just as the spike limiter's first neighbourhoods do.
        {13, 0, 13},
        {14, 0, 10},
        {4110, 2, 4104},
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

// The spike limiter runs in byte lanes for strengths 0..255 and in 16-bit lanes for any other:
// both against the reference, on random bytes (every branch of the limiter) and near the rails.
TEST(Smoothing, SpikeLimiterMatchesTheReferenceAtEveryStrength) {
    Bytes rails = RandomBytes(20011, 9);
    for (std::size_t i = 0; i < rails.size(); ++i)
        rails[i] = static_cast<uint8_t>(i % 3 == 0 ? rails[i] : (i / 5) % 2 * 255);
    for (const Bytes& shape : {RandomBytes(20011, 8), rails}) {
        for (int strength : {-3, 0, 1, 2, 3, 40, 255, 256, 300}) {
            Bytes row = shape, expected = shape;
            ReferenceSmooth(expected, 1, row.size() - 5, 9, strength);
            SmoothSamples(row.data(), row.size(), 1, row.size() - 5, 9, strength);
            ASSERT_EQ(FirstDifference(row, expected), -1) << "strength " << strength;
        }
    }
}

// One composition: a row of `size` bytes, the record from `base`, the halves' first positions
// (the read-back's offsets), the smoothing's variant, and a half that did not arrive.
struct ComposeCase {
    std::size_t size, base, length, start0, start1;
    bool smooth, fast;
    int missingHalf; // -1: both read
};

// Both halves written one byte at a time, as the read-back did it, then the final pass.
Bytes ReferenceCompose(Bytes row, const HalfBlock& h0, const HalfBlock& h1,
                       const ComposedSmoothing& s) {
    for (const HalfBlock* h : {&h0, &h1})
        for (std::size_t i = 0; i < h->fits; ++i)
            row[h->start + 2 * i] = i < h->delivered ? h->table[h->raw[i]] : 0;
    if (s.on && s.base < row.size())
        ReferenceFinal(row, s.base, std::min(row.size(), s.base + s.length + 3), s.fast);
    return row;
}

TEST(RowComposition, MatchesWritingTheHalvesAndThenSmoothing) {
    const ComposeCase cases[] = {
        // Records ending mid-vector and mid-tile, rows with room to spare and rows cut short.
        {100, 0, 100, 3, 6, true, false, -1},
        {4102, 0, 4096, 3, 6, true, false, -1},
        {4102, 0, 4096, 2, 5, true, true, -1},
        {9001, 7, 8193, 3, 6, true, false, -1},
        {9001, 7, 8193, 4, 7, false, false, -1},
        {12345, 0, 12345, 3, 4, false, false, -1},
        {20000, 2, 16000, 3, 6, true, false, -1},
        {8000, 0, 12000, 3, 6, true, false, -1},
        {70001, 5, 70001 - 5, 2, 5, true, false, -1},
        // The largest record, composed on several threads: smoothed and (at the rates whose
        // other stages follow) not.
        {4194304, 0, 4194304, 3, 6, true, false, -1},
        {4194304 + 64, 1, 4194304, 2, 5, false, false, -1},
        // Tiny records, where the halves and the smoothing barely start.
        {1, 0, 1, 3, 6, true, false, -1},
        {5, 0, 5, 3, 6, true, false, -1},
        {9, 0, 9, 2, 5, true, true, -1},
        {16, 12, 4, 3, 6, true, false, -1},
        // A half that failed: the other is still written, the row keeps the rest.
        {5000, 0, 5000, 3, 6, false, false, 0},
        {5000, 0, 5000, 3, 6, false, false, 1},
    };
    const std::vector<Bytes> tables = Tables();
    for (std::size_t c = 0; c < 2 * std::size(cases); ++c) {
        const ComposeCase& k = cases[c % std::size(cases)];
        const RawShape shape = c < std::size(cases) ? RawShape::kRandom : RawShape::kWave;
        const uint32_t seed = static_cast<uint32_t>(c);
        const std::size_t m = (k.length + 1) / 2;
        const std::size_t count = k.length / 2 > 0 ? k.length / 2 - 1 : 0;
        HalfBlock halves[2];
        Bytes raw[2];
        for (int h = 0; h < 2; ++h) {
            raw[h] = RawBytes(shape, count, seed * 7 + static_cast<uint32_t>(h));
            const std::size_t start = k.base + (h == 0 ? k.start0 : k.start1);
            const std::size_t fits =
                start >= k.size || h == k.missingHalf ? 0 : std::min(m, (k.size - start + 1) / 2);
            halves[h] = {raw[h].data(),
                         TableFor(shape, tables, c + static_cast<std::size_t>(h)).data(), start,
                         std::min(fits, count), fits};
        }
        const ComposedSmoothing smoothing{k.smooth, k.base, k.length, k.fast};
        // The row starts with bytes of no capture: the ones no half writes feed the smoothing.
        Bytes row = RandomBytes(k.size, seed + 1000);
        const Bytes expected = ReferenceCompose(row, halves[0], halves[1], smoothing);
        ComposeRow(row.data(), row.size(), halves[0], halves[1], smoothing);
        ASSERT_EQ(FirstDifference(row, expected), -1) << "case " << c;
    }
}

// The pair interleave and the logic spread write a row in place from its own samples: each
// against the same steps done through a separate copy, as the read-back did them.
struct PairCase {
    std::size_t rowSize, base, length, lead;
    bool ownFirst;
    std::size_t otherHeld;
    bool smooth, fast, halves;
    // The other member's samples from its own halves, its row written in the same pass (the
    // row holds the base and otherHeld samples).
    bool otherComposed = false;
};

TEST(InPlaceFill, PairInterleaveMatchesComposingCopyingAndSmoothing) {
    const PairCase cases[] = {
        // Tile edges, odd lengths, rows cut short, a second stream held only in part, the
        // row's own halves composed on the way or (no halves) already in the row.
        {8192 + 8, 0, 8192, 1, false, 4096, true, false, true},
        {8192 + 8, 0, 8192, 0, true, 4096, true, false, true},
        {9000, 3, 8990, 1, true, 4495, true, true, true},
        {9000, 0, 9000, 0, false, 4500, false, false, true},
        {9000, 0, 9000, 1, false, 4500, true, false, false},
        {6000, 0, 9000, 1, false, 4500, true, false, true},
        {5000, 2, 4990, 1, false, 1000, true, false, true},
        {12, 0, 9, 1, false, 4, true, false, true},
        {3, 0, 3, 1, false, 1, true, false, true},
        {8388608 + 8, 0, 8388608, 1, false, 4194304, true, false, true},
        {8388608 + 8, 0, 8388608, 0, true, 4194304, false, false, true},
        // The other row composed on the way: whole, cut short mid-tile, longer than the pair's
        // row, and too short for its halves.
        {8192 + 8, 0, 8192, 1, false, 4096, true, false, true, true},
        {9000, 3, 8990, 0, true, 4495, true, true, true, true},
        {9000, 0, 9000, 1, true, 3001, false, false, true, true},
        {3000, 0, 9000, 1, false, 4500, true, false, true, true},
        {5000, 2, 4990, 1, false, 2, true, false, true, true},
        {8388608 + 8, 0, 8388608, 1, true, 4194304, true, false, true, true},
        {8388608 + 8, 0, 8388608, 1, false, 4194304, false, false, true, true},
        {8388608 + 8, 0, 8388608, 1, false, 3000000, true, true, true, true},
    };
    const std::vector<Bytes> tables = Tables();
    for (std::size_t c = 0; c < 2 * std::size(cases); ++c) {
        const PairCase& k = cases[c % std::size(cases)];
        const RawShape shape = c < std::size(cases) ? RawShape::kRandom : RawShape::kWave;
        const uint32_t seed = static_cast<uint32_t>(c);
        const std::size_t n = k.length / 2;
        const std::size_t m = (n + 1) / 2;
        const std::size_t count = k.length / 4 > 0 ? k.length / 4 - 1 : 0;
        Bytes raw[2];
        HalfBlock halves[2];
        for (int h = 0; h < 2; ++h) {
            raw[h] = RawBytes(shape, count, seed * 5 + static_cast<uint32_t>(h));
            const std::size_t start = k.base + (h == 0 ? 3 : 6);
            const std::size_t fits =
                !k.halves || start >= k.rowSize ? 0 : std::min(m, (k.rowSize - start + 1) / 2);
            halves[h] = {raw[h].data(),
                         TableFor(shape, tables, static_cast<std::size_t>(h) + 1).data(), start,
                         std::min(fits, count), fits};
        }
        // The other row from its base; composed, it holds its own halves (offsets 3 and 4) and
        // keeps its bytes past them.
        Bytes otherRow = RawBytes(shape, k.base + k.otherHeld, seed + 200);
        Bytes otherRaw[2];
        HalvesRow otherHalves{otherRow.data(), otherRow.size(), {}, {}};
        for (int h = 0; h < 2 && k.otherComposed; ++h) {
            otherRaw[h] = RawBytes(shape, count, seed * 11 + static_cast<uint32_t>(h));
            const std::size_t start = k.base + (h == 0 ? 3 : 4);
            const std::size_t fits =
                start >= otherRow.size() ? 0 : std::min(m, (otherRow.size() - start + 1) / 2);
            HalfBlock& half = h == 0 ? otherHalves.first : otherHalves.second;
            half = {otherRaw[h].data(),
                    TableFor(shape, tables, static_cast<std::size_t>(h) + 3).data(), start,
                    std::min(fits, count), fits};
        }
        const Bytes otherAfter =
            ReferenceCompose(otherRow, otherHalves.first, otherHalves.second, {});
        const Bytes other(otherAfter.begin() + static_cast<std::ptrdiff_t>(k.base),
                          otherAfter.end());
        Bytes row = RandomBytes(k.rowSize, seed + 300);
        const ComposedSmoothing smoothing{k.smooth, k.base, k.length, k.fast};

        // The copy: the halves written, both streams interleaved aside, copied back, smoothed.
        Bytes expected = ReferenceCompose(row, halves[0], halves[1], {});
        const std::size_t room = k.rowSize - k.base;
        const std::size_t places = std::min(k.length, room);
        Bytes laid(places);
        for (std::size_t j = 0; j < places; ++j) {
            if (j < k.lead) {
                laid[j] = 0xA5;
                continue;
            }
            const std::size_t i = (j - k.lead) / 2;
            const bool firstStream = (j - k.lead) % 2 == 0;
            const uint8_t own = i < std::min(n, room) ? expected[k.base + i] : 0;
            const uint8_t theirs = i < k.otherHeld ? other[i] : 0;
            laid[j] = i >= n ? 0 : (firstStream == k.ownFirst ? own : theirs);
        }
        std::copy(laid.begin(), laid.end(), expected.begin() + static_cast<std::ptrdiff_t>(k.base));
        if (k.smooth)
            ReferenceFinal(expected, k.base, std::min(k.rowSize, k.base + k.length + 3), k.fast);

        const SampleStream stream{k.otherComposed ? otherRow.data() + k.base : other.data(),
                                  k.otherHeld, k.otherComposed ? &otherHalves : nullptr};
        InterleavePairInPlace(row.data(), row.size(), k.base, halves[0], halves[1], stream,
                              {k.length, k.lead, 0xA5, n, k.ownFirst}, smoothing);
        ASSERT_EQ(FirstDifference(row, expected), -1) << "case " << c;
        ASSERT_EQ(FirstDifference(otherRow, otherAfter), -1) << "case " << c << ", other row";
    }
}

// Each vector form of the spread on its own, against a copy: the places [lo, hi) of a row that
// starts on a cache line take their samples, and no byte outside them changes.
TEST(SpreadLanes, EachFormMatchesACopy) {
    struct LanesForm {
        const char* name;
        SpreadLanesForm run;
        bool usable;
    };
    const LanesForm forms[] = {{"vbmi", SpreadLanesVbmi, LookupVbmiUsable()},
                               {"avx2", SpreadLanesAvx2, LookupAvx2Usable()}};
    constexpr std::size_t kRow = 64 * 70;
    for (const LanesForm& form : forms) {
        if (!form.usable)
            continue;
        for (std::size_t factor : {2, 4}) {
            for (std::size_t shift : {0, 1, 10, 16, 63}) {
                for (const auto& [lo, hi] :
                     {std::pair<std::size_t, std::size_t>{64, kRow - 64}, {128, kRow}, {64, 128}}) {
                    Bytes storage = RandomBytes(kRow + 64, static_cast<uint32_t>(factor + shift));
                    uint8_t* row =
                        storage.data() +
                        (64 - reinterpret_cast<std::uintptr_t>(storage.data()) % 64) % 64;
                    const Bytes was(row, row + kRow);
                    Bytes expected = was;
                    for (std::size_t j = lo; j < hi; ++j)
                        expected[j] = was[(j + shift) / factor];
                    form.run(row, lo, hi, factor, shift);
                    ASSERT_EQ(FirstDifference(Bytes(row, row + kRow), expected), -1)
                        << form.name << " factor " << factor << " shift " << shift << " places "
                        << lo << ".." << hi;
                }
            }
        }
    }
}

struct InPlaceCase {
    std::size_t rowSize, count, n, held, lead, factor;
};

TEST(InPlaceFill, SpreadMatchesACopy) {
    const InPlaceCase cases[] = {
        // Normal mode (each sample twice, shifted 10) and one-channel mode (four times,
        // shifted 16), across tile edges, with rows cut short and samples past the held ones.
        {8192, 8192, 4096, 4096, 10, 2},
        {9001, 9001, 4500, 4500, 10, 2},
        {9001, 9001, 2250, 2250, 16, 4},
        {8192, 8192, 2048, 2000, 16, 4},
        {5000, 4000, 2500, 1000, 10, 2},
        {20, 20, 10, 10, 10, 2},
        {7, 7, 3, 3, 16, 4},
        {4194304, 4194304, 2097152, 2097152, 10, 2},
        {8388608, 8388608, 2097152, 2097152, 16, 4},
    };
    // The tiles alone and the tiles around the vector form, on rows that start on a cache
    // line's boundary and rows that do not.
    using Spread =
        void (*)(uint8_t*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
    const Spread forms[] = {SpreadInPlace, SpreadInPlacePortable};
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const InPlaceCase& k = cases[c];
        for (const Spread spread : forms) {
            for (std::size_t offset : {0, 5}) {
                Bytes storage = RandomBytes(k.rowSize + offset, static_cast<uint32_t>(c + 7));
                const Bytes was(storage.begin() + static_cast<std::ptrdiff_t>(offset),
                                storage.end());
                Bytes expected = was;
                for (std::size_t j = 0; j < k.count; ++j) {
                    const std::size_t e = j + k.lead;
                    const std::size_t i = e / k.factor;
                    expected[j] = e < k.factor * k.n && i < k.held ? was[i] : 0;
                }
                spread(storage.data() + offset, k.count, k.held, k.factor, k.lead, k.n);
                const Bytes row(storage.begin() + static_cast<std::ptrdiff_t>(offset),
                                storage.end());
                ASSERT_EQ(FirstDifference(row, expected), -1)
                    << "case " << c << " offset " << offset
                    << (spread == SpreadInPlace ? "" : " (tiles alone)");
            }
        }
    }
}

} // namespace
