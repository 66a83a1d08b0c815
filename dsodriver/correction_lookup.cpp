#include "dsodriver/correction_lookup.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "scopecore/final_lanes_avx2.h"
#include "scopecore/final_lanes_avx512.h"
#include "scopecore/final_smoothing.h"
#include "scopecore/vector_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dsow3 {

// The tables are copied aside first so that the stores cannot alias them and the loop runs on
// registers.
void InterleaveLookupPortable(uint8_t* __restrict out, std::size_t n, const uint8_t* __restrict a,
                              const uint8_t* tableA, const uint8_t* __restrict b,
                              const uint8_t* tableB) {
    uint8_t localA[256];
    uint8_t localB[256];
    std::memcpy(localA, tableA, sizeof localA);
    std::memcpy(localB, tableB, sizeof localB);
    const std::size_t pairs = n / 2;
    for (std::size_t j = 0; j < pairs; ++j) {
        out[2 * j] = localA[a[j]];
        out[2 * j + 1] = localB[b[j]];
    }
    if (n % 2 != 0)
        out[n - 1] = localA[a[pairs]];
}

namespace {

// Outputs per stretch of the portable smoothing forms: the stretch's composed bytes stay in the
// first-level cache.
constexpr std::size_t kSmoothStretch = 512;

// out[2 j] := a[j] and out[2 j + 1] := b[j] for the first n output bytes (an odd n ends with a
// byte of `a`).
void InterleavePortable(uint8_t* __restrict out, std::size_t n, const uint8_t* __restrict a,
                        const uint8_t* __restrict b) {
    const std::size_t pairs = n / 2;
    for (std::size_t j = 0; j < pairs; ++j) {
        out[2 * j] = a[j];
        out[2 * j + 1] = b[j];
    }
    if (n % 2 != 0)
        out[n - 1] = a[pairs];
}

// The composed bytes c[k0 .. k0 + m) of streams interleaved as they are, the two bytes past n
// the given ones: at most two of the m are past n.
void ComposePlain(uint8_t* into, std::size_t k0, std::size_t m, std::size_t n, const uint8_t* a,
                  const uint8_t* b, std::array<uint8_t, 2> after) {
    const std::size_t inside = std::min(m, n - k0);
    InterleavePortable(into, inside, a + k0 / 2, b + k0 / 2);
    for (std::size_t k = inside; k < m; ++k)
        into[k] = after[k0 + k - n];
}

// The final pass over composed bytes made a stretch at a time, by `lanes`: compose(into, k0, m)
// writes the composed bytes c[k0 .. k0 + m) to `into`. Returns c[n - 1] (`before` when n is 0).
template <typename Compose>
uint8_t SmoothStretches(uint8_t* out, std::size_t n, uint8_t before, bool fast,
                        scopecore::FinalLanes lanes, const Compose& compose) {
    // composed[0] is c[k0 - 1]; the stretch's outputs reach two bytes past it.
    uint8_t composed[kSmoothStretch + 3];
    uint8_t last = before;
    for (std::size_t k0 = 0; k0 < n; k0 += kSmoothStretch) {
        const std::size_t count = std::min(kSmoothStretch, n - k0);
        composed[0] = last;
        compose(composed + 1, k0, count + 2);
        lanes(out + k0, composed, composed + 1, composed + 2, composed + 3, count, fast);
        last = composed[count];
    }
    return last;
}

} // namespace

uint8_t LookupSmoothPortable(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                             const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB,
                             bool fast) {
    return SmoothStretches(out, n, before, fast, scopecore::FinalLanesPortable,
                           [&](uint8_t* into, std::size_t k0, std::size_t m) {
                               InterleaveLookupPortable(into, m, a + k0 / 2, tableA, b + k0 / 2,
                                                        tableB);
                           });
}

uint8_t InterleaveSmoothPortable(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                                 const uint8_t* b, std::array<uint8_t, 2> after, bool fast) {
    return SmoothStretches(out, n, before, fast, scopecore::FinalLanesPortable,
                           [&](uint8_t* into, std::size_t k0, std::size_t m) {
                               ComposePlain(into, k0, m, n, a, b, after);
                           });
}

#if defined(__x86_64__)

bool LookupVbmiUsable() {
    return scopecore::VectorLevelUsable(scopecore::VectorLevel::kAvx512Vbmi);
}

bool LookupAvx2Usable() {
    return scopecore::VectorLevelUsable(scopecore::VectorLevel::kAvx2);
}

namespace {

constexpr std::size_t kStep = 64;

// Where each of 128 output bytes comes from in a two-register byte permute of streams a and b:
// even bytes take stream a (indexes below 64), odd ones stream b (from 64).
constexpr std::array<uint8_t, 2 * kStep> AlternatePlaces() {
    std::array<uint8_t, 2 * kStep> place{};
    for (std::size_t k = 0; k < place.size(); ++k)
        place[k] = static_cast<uint8_t>(k % 2 == 0 ? k / 2 : kStep + k / 2);
    return place;
}
alignas(64) constexpr std::array<uint8_t, 2 * kStep> kAlternatePlaces = AlternatePlaces();

// The first lanes of a vector: where a masked load takes the one or two bytes past the steps.
constexpr __mmask64 kOneLane = 0x1;
constexpr __mmask64 kTwoLanes = 0x3;

// The first `lanes` lanes (at most 64).
constexpr __mmask64 FirstLanes(std::size_t lanes) {
    return lanes >= kStep ? ~__mmask64{0} : (__mmask64{1} << lanes) - 1;
}

// The four 64-entry quarters of a table.
struct Table512 {
    __m512i q0, q1, q2, q3;
};

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline Table512 LoadTable(const uint8_t* table) {
    return {_mm512_loadu_si512(table), _mm512_loadu_si512(table + 64),
            _mm512_loadu_si512(table + 128), _mm512_loadu_si512(table + 192)};
}

// The table's two 128-entry halves are looked up with one two-register byte permute each and
// chosen by the index's top bit.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline __m512i Lookup(const Table512& t,
                                                                     __m512i index) {
    const __m512i low = _mm512_permutex2var_epi8(t.q0, index, t.q1);
    const __m512i high = _mm512_permutex2var_epi8(t.q2, index, t.q3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

} // namespace

// 64 bytes of each stream a step: two lookups, then two permutes lay them out alternately over
// 128 output bytes.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void
InterleaveLookupVbmi(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                     const uint8_t* b, const uint8_t* tableB) {
    const __m512i placeLow = _mm512_load_si512(kAlternatePlaces.data());
    const __m512i placeHigh = _mm512_load_si512(kAlternatePlaces.data() + kStep);
    const Table512 ta = LoadTable(tableA);
    const Table512 tb = LoadTable(tableB);
    std::size_t j = 0;
    for (; 2 * (j + kStep) <= n; j += kStep) {
        const __m512i va = Lookup(ta, _mm512_loadu_si512(a + j));
        const __m512i vb = Lookup(tb, _mm512_loadu_si512(b + j));
        _mm512_storeu_si512(out + 2 * j, _mm512_permutex2var_epi8(va, placeLow, vb));
        _mm512_storeu_si512(out + 2 * j + kStep, _mm512_permutex2var_epi8(va, placeHigh, vb));
    }
    // The last outputs under masks: no byte past the streams' or the output's end is touched.
    const std::size_t rest = n - 2 * j;
    if (rest > 0) {
        const __m512i va = Lookup(ta, _mm512_maskz_loadu_epi8(FirstLanes((rest + 1) / 2), a + j));
        const __m512i vb = Lookup(tb, _mm512_maskz_loadu_epi8(FirstLanes(rest / 2), b + j));
        _mm512_mask_storeu_epi8(out + 2 * j, FirstLanes(rest),
                                _mm512_permutex2var_epi8(va, placeLow, vb));
        if (rest > kStep)
            _mm512_mask_storeu_epi8(out + 2 * j + kStep, FirstLanes(rest - kStep),
                                    _mm512_permutex2var_epi8(va, placeHigh, vb));
    }
    // Code that runs next may be SSE: the upper register halves are cleared for it.
    _mm256_zeroupper();
}

namespace {

// Byte-permute places that shift a vector by one lane across a pair of vectors (u, v): the
// previous byte (u's last, then v's), and the next and second next (v's, then w's first).
constexpr std::array<uint8_t, kStep> ShiftPlaces(int by) {
    std::array<uint8_t, kStep> place{};
    for (std::size_t k = 0; k < place.size(); ++k)
        place[k] = static_cast<uint8_t>(static_cast<int>(k) + by + (by < 0 ? int{kStep} : 0));
    return place;
}
alignas(64) constexpr std::array<uint8_t, kStep> kPreviousPlaces = ShiftPlaces(-1);
alignas(64) constexpr std::array<uint8_t, kStep> kNextPlaces = ShiftPlaces(1);
alignas(64) constexpr std::array<uint8_t, kStep> kSecondNextPlaces = ShiftPlaces(2);

// The permutes that take a vector's previous, next and second next bytes.
struct Shifts {
    __m512i previous, next, secondNext;
};

// 64 bytes of each stream, looked up through its table with kLookup, laid out alternately over
// two vectors.
template <bool kLookup>
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline void
ComposeStep(const Table512& ta, __m512i va, const Table512& tb, __m512i vb, __m512i placeLow,
            __m512i placeHigh, __m512i& low, __m512i& high) {
    if (kLookup) {
        va = Lookup(ta, va);
        vb = Lookup(tb, vb);
    }
    low = _mm512_permutex2var_epi8(va, placeLow, vb);
    high = _mm512_permutex2var_epi8(va, placeHigh, vb);
}

// The smoothed bytes of `x` into out, from the vectors before and after it.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline void
EmitSmoothed(uint8_t* out, __m512i before, __m512i x, __m512i after, const Shifts& shifts,
             bool fast, bool streamed) {
    const __m512i v =
        scopecore::Final512(_mm512_permutex2var_epi8(before, shifts.previous, x), x,
                            _mm512_permutex2var_epi8(x, shifts.next, after),
                            _mm512_permutex2var_epi8(x, shifts.secondNext, after), fast);
    if (streamed)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(out), v);
    else
        _mm512_storeu_si512(out, v);
}

// What the whole steps of the byte-permute forms left: outputs done, and the composed byte
// before the next.
struct Done {
    std::size_t outputs;
    uint8_t last;
};

// 64 bytes of each stream a step, interleaved (looked up first with kLookup) into two composed
// vectors held in registers; each vector is smoothed once the one after it is known, so the
// composed bytes are never stored. Runs the whole steps among the composed bytes the streams
// give, and leaves what follows them to the portable form.
template <bool kLookup>
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] Done
SmoothSteps(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a, const uint8_t* tableA,
            const uint8_t* b, const uint8_t* tableB, const uint8_t* after, bool fast) {
    // The composed bytes the streams give: looked up, two past the outputs.
    const std::size_t readable = kLookup ? n + 2 : n;
    const std::size_t steps = readable / (2 * kStep);
    if (steps == 0)
        return {0, before};
    const __m512i placeLow = _mm512_load_si512(kAlternatePlaces.data());
    const __m512i placeHigh = _mm512_load_si512(kAlternatePlaces.data() + kStep);
    const Shifts shifts{_mm512_load_si512(kPreviousPlaces.data()),
                        _mm512_load_si512(kNextPlaces.data()),
                        _mm512_load_si512(kSecondNextPlaces.data())};
    Table512 ta{}, tb{};
    if (kLookup) {
        ta = LoadTable(tableA);
        tb = LoadTable(tableB);
    }
    const bool streamed = reinterpret_cast<std::uintptr_t>(out) % kStep == 0;
    __m512i behind = _mm512_set1_epi8(static_cast<char>(before));
    __m512i low, high;
    ComposeStep<kLookup>(ta, _mm512_loadu_si512(a), tb, _mm512_loadu_si512(b), placeLow, placeHigh,
                         low, high);
    for (std::size_t s = 1; s < steps; ++s) {
        __m512i nextLow, nextHigh;
        ComposeStep<kLookup>(ta, _mm512_loadu_si512(a + kStep * s), tb,
                             _mm512_loadu_si512(b + kStep * s), placeLow, placeHigh, nextLow,
                             nextHigh);
        const std::size_t k = 2 * kStep * (s - 1);
        EmitSmoothed(out + k, behind, low, high, shifts, fast, streamed);
        EmitSmoothed(out + k + kStep, low, high, nextLow, shifts, fast, streamed);
        behind = high;
        low = nextLow;
        high = nextHigh;
    }
    std::size_t done = 2 * kStep * (steps - 1) + kStep;
    EmitSmoothed(out + done - kStep, behind, low, high, shifts, fast, streamed);
    __m512i last = low;
    if (n == 2 * kStep * steps) {
        // The outputs end with the whole steps: the last vector's two bytes after are the
        // streams' next (looked up) or the given ones.
        __m512i following;
        if (kLookup) {
            __m512i unused;
            ComposeStep<kLookup>(ta, _mm512_maskz_loadu_epi8(kOneLane, a + kStep * steps), tb,
                                 _mm512_maskz_loadu_epi8(kOneLane, b + kStep * steps), placeLow,
                                 placeHigh, following, unused);
        } else {
            following = _mm512_maskz_loadu_epi8(kTwoLanes, after);
        }
        EmitSmoothed(out + done, low, high, following, shifts, fast, streamed);
        done += kStep;
        last = high;
    }
    alignas(64) uint8_t lastBytes[kStep];
    _mm512_store_si512(lastBytes, last);
    // Code that runs next may be SSE: the upper register halves are cleared for it.
    _mm256_zeroupper();
    return {done, lastBytes[kStep - 1]};
}

} // namespace

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] uint8_t
LookupSmoothVbmi(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                 const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB, bool fast) {
    const Done d = SmoothSteps<true>(out, n, before, a, tableA, b, tableB, nullptr, fast);
    return LookupSmoothPortable(out + d.outputs, n - d.outputs, d.last, a + d.outputs / 2, tableA,
                                b + d.outputs / 2, tableB, fast);
}

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] uint8_t
InterleaveSmoothVbmi(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                     const uint8_t* b, std::array<uint8_t, 2> after, bool fast) {
    const Done d = SmoothSteps<false>(out, n, before, a, nullptr, b, nullptr, after.data(), fast);
    return InterleaveSmoothPortable(out + d.outputs, n - d.outputs, d.last, a + d.outputs / 2,
                                    b + d.outputs / 2, after, fast);
}

namespace {

#define DSO_AVX2 [[gnu::target("avx2")]]

// Bytes of each stream a step of the byte-shuffle forms.
constexpr std::size_t kHalfStep = 32;

// A table as sixteen rows of 16 entries, each row in both 128-bit halves of a vector: the byte
// shuffle looks up within each half.
struct Table256 {
    __m256i row[16];
};

DSO_AVX2 inline Table256 LoadRows(const uint8_t* table) {
    Table256 t;
#pragma GCC unroll 16
    for (std::size_t h = 0; h < 16; ++h)
        t.row[h] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * h)));
    return t;
}

// Rows h and h + 8 looked up by the index's low four bits: the byte shuffle gives zero where the
// index's top bit is set, so the two looked up with the index and with its top bit flipped give
// row 8 * (top bit) + h.
DSO_AVX2 inline __m256i Pair(const Table256& t, std::size_t h, __m256i index, __m256i flipped) {
    return _mm256_or_si256(_mm256_shuffle_epi8(t.row[h], index),
                           _mm256_shuffle_epi8(t.row[h + 8], flipped));
}

// Bits 4, 5 and 6 of the index then choose among the eight pairs by byte blends, each bit first
// moved to the top bit the blend reads (a 16-bit shift moves no bit across a byte's top).
DSO_AVX2 inline __m256i Lookup(const Table256& t, __m256i index) {
    const __m256i flipped = _mm256_xor_si256(index, _mm256_set1_epi8(static_cast<char>(0x80)));
    const __m256i bit4 = _mm256_slli_epi16(index, 3);
    const __m256i bit5 = _mm256_slli_epi16(index, 2);
    const __m256i bit6 = _mm256_slli_epi16(index, 1);
    const __m256i r01 =
        _mm256_blendv_epi8(Pair(t, 0, index, flipped), Pair(t, 1, index, flipped), bit4);
    const __m256i r23 =
        _mm256_blendv_epi8(Pair(t, 2, index, flipped), Pair(t, 3, index, flipped), bit4);
    const __m256i r45 =
        _mm256_blendv_epi8(Pair(t, 4, index, flipped), Pair(t, 5, index, flipped), bit4);
    const __m256i r67 =
        _mm256_blendv_epi8(Pair(t, 6, index, flipped), Pair(t, 7, index, flipped), bit4);
    return _mm256_blendv_epi8(_mm256_blendv_epi8(r01, r23, bit5),
                              _mm256_blendv_epi8(r45, r67, bit5), bit6);
}

DSO_AVX2 inline __m256i Load256(const uint8_t* from) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

// 32 bytes of each stream laid out alternately over 64 output bytes: the byte unpacks work in
// 128-bit halves, so their halves are put in order after. Streamed, `out` starts on a line.
template <bool kStreamed = false>
DSO_AVX2 inline void StoreAlternately(uint8_t* out, __m256i va, __m256i vb) {
    const __m256i low = _mm256_unpacklo_epi8(va, vb);
    const __m256i high = _mm256_unpackhi_epi8(va, vb);
    const __m256i first = _mm256_permute2x128_si256(low, high, 0x20);
    const __m256i second = _mm256_permute2x128_si256(low, high, 0x31);
    auto* to = reinterpret_cast<__m256i*>(out);
    if (kStreamed) {
        _mm256_stream_si256(to, first);
        _mm256_stream_si256(to + 1, second);
    } else {
        _mm256_storeu_si256(to, first);
        _mm256_storeu_si256(to + 1, second);
    }
}

// The vector `v` moved up by one byte across its halves, `first` in its first byte.
DSO_AVX2 inline __m256i ShiftedIn(__m256i v, uint8_t first) {
    const __m256i lowHalfUp = _mm256_permute2x128_si256(v, v, 0x08);
    return _mm256_insert_epi8(_mm256_alignr_epi8(v, lowHalfUp, 15), static_cast<char>(first), 0);
}

// The smoothing of interleaved streams made on the streams as they are: the even outputs
// c[2 j] take c[2 j - 1] = b[j - 1], a[j], b[j] and a[j + 1], the odd ones a[j], b[j], a[j + 1]
// and b[j + 1], so each is one pass over 32 lanes of shifted loads, and only the smoothed
// bytes are interleaved. Runs the whole steps whose bytes all come from the streams.
template <bool kStreamed>
DSO_AVX2 std::size_t SmoothPlainSteps(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                                      const uint8_t* b, bool fast) {
    std::size_t j = 0;
    for (; 2 * j + 2 * kHalfStep + 2 <= n; j += kHalfStep) {
        const __m256i va = Load256(a + j);
        const __m256i vb = Load256(b + j);
        const __m256i aNext = Load256(a + j + 1);
        const __m256i bBefore = j == 0 ? ShiftedIn(vb, before) : Load256(b + j - 1);
        const __m256i even = scopecore::Final256(bBefore, va, vb, aNext, fast);
        const __m256i odd = scopecore::Final256(va, vb, aNext, Load256(b + j + 1), fast);
        StoreAlternately<kStreamed>(out + 2 * j, even, odd);
    }
    return 2 * j;
}

// The final pass's form for outputs at `out`: past the caches when they start on a line.
scopecore::FinalLanes Avx2Lanes(const uint8_t* out) {
    return reinterpret_cast<std::uintptr_t>(out) % 64 == 0 ? scopecore::FinalLanesAvx2Streamed
                                                           : scopecore::FinalLanesAvx2;
}

// 32 bytes of each stream a step through tables loaded already: two lookups, laid out
// alternately over 64 output bytes; the last outputs (fewer than 64) one at a time.
DSO_AVX2 inline void LookupWithRows(uint8_t* out, std::size_t n, const uint8_t* a,
                                    const Table256& rowsA, const uint8_t* tableA, const uint8_t* b,
                                    const Table256& rowsB, const uint8_t* tableB) {
    std::size_t j = 0;
    for (; 2 * (j + kHalfStep) <= n; j += kHalfStep)
        StoreAlternately(out + 2 * j, Lookup(rowsA, Load256(a + j)), Lookup(rowsB, Load256(b + j)));
    for (std::size_t k = 2 * j; k < n; ++k)
        out[k] = k % 2 == 0 ? tableA[a[k / 2]] : tableB[b[k / 2]];
}

} // namespace

DSO_AVX2 void InterleaveLookupAvx2(uint8_t* out, std::size_t n, const uint8_t* a,
                                   const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB) {
    LookupWithRows(out, n, a, LoadRows(tableA), tableA, b, LoadRows(tableB), tableB);
    // The code that runs next may be SSE: the upper register halves are cleared for it.
    _mm256_zeroupper();
}

// The composed bytes are made a first-level-cache stretch at a time and smoothed from there: the
// shifted neighbours come from unaligned loads rather than from shuffles across the vector's
// halves. The tables' rows are loaded once for every stretch.
DSO_AVX2 uint8_t LookupSmoothAvx2(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                                  const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB,
                                  bool fast) {
    const Table256 rowsA = LoadRows(tableA);
    const Table256 rowsB = LoadRows(tableB);
    const uint8_t last = SmoothStretches(
        out, n, before, fast, Avx2Lanes(out), [&](uint8_t* into, std::size_t k0, std::size_t m) {
            LookupWithRows(into, m, a + k0 / 2, rowsA, tableA, b + k0 / 2, rowsB, tableB);
        });
    _mm256_zeroupper();
    return last;
}

DSO_AVX2 uint8_t InterleaveSmoothAvx2(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                                      const uint8_t* b, std::array<uint8_t, 2> after, bool fast) {
    const std::size_t done = reinterpret_cast<std::uintptr_t>(out) % 64 == 0
                                 ? SmoothPlainSteps<true>(out, n, before, a, b, fast)
                                 : SmoothPlainSteps<false>(out, n, before, a, b, fast);
    _mm256_zeroupper();
    if (done == 0)
        return InterleaveSmoothPortable(out, n, before, a, b, after, fast);
    return InterleaveSmoothPortable(out + done, n - done, b[done / 2 - 1], a + done / 2,
                                    b + done / 2, after, fast);
}

#undef DSO_AVX2

#else

bool LookupVbmiUsable() {
    return false;
}

bool LookupAvx2Usable() {
    return false;
}

void InterleaveLookupAvx2(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                          const uint8_t* b, const uint8_t* tableB) {
    InterleaveLookupPortable(out, n, a, tableA, b, tableB);
}

uint8_t LookupSmoothAvx2(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                         const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB,
                         bool fast) {
    return LookupSmoothPortable(out, n, before, a, tableA, b, tableB, fast);
}

uint8_t InterleaveSmoothAvx2(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                             const uint8_t* b, std::array<uint8_t, 2> after, bool fast) {
    return InterleaveSmoothPortable(out, n, before, a, b, after, fast);
}

void InterleaveLookupVbmi(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                          const uint8_t* b, const uint8_t* tableB) {
    InterleaveLookupPortable(out, n, a, tableA, b, tableB);
}

uint8_t LookupSmoothVbmi(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                         const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB,
                         bool fast) {
    return LookupSmoothPortable(out, n, before, a, tableA, b, tableB, fast);
}

uint8_t InterleaveSmoothVbmi(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                             const uint8_t* b, std::array<uint8_t, 2> after, bool fast) {
    return InterleaveSmoothPortable(out, n, before, a, b, after, fast);
}

#endif

namespace {

// The widest of a kernel's forms this processor runs.
template <typename Form> Form Widest(Form vbmi, Form avx2, Form portable) {
    if (LookupVbmiUsable())
        return vbmi;
    return LookupAvx2Usable() ? avx2 : portable;
}

using LookupForm = void (*)(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                            const uint8_t* b, const uint8_t* tableB);

} // namespace

uint8_t InterleaveSmooth(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                         const uint8_t* b, std::array<uint8_t, 2> after, bool fast) {
    static const InterleaveSmoothForm form = Widest<InterleaveSmoothForm>(
        InterleaveSmoothVbmi, InterleaveSmoothAvx2, InterleaveSmoothPortable);
    return form(out, n, before, a, b, after, fast);
}

uint8_t LookupSmooth(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                     const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB, bool fast) {
    static const LookupSmoothForm form =
        Widest<LookupSmoothForm>(LookupSmoothVbmi, LookupSmoothAvx2, LookupSmoothPortable);
    return form(out, n, before, a, tableA, b, tableB, fast);
}

void InterleaveLookup(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                      const uint8_t* b, const uint8_t* tableB) {
    static const LookupForm form =
        Widest<LookupForm>(InterleaveLookupVbmi, InterleaveLookupAvx2, InterleaveLookupPortable);
    form(out, n, a, tableA, b, tableB);
}

} // namespace dsow3
