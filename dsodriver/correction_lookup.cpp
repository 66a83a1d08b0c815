#include "dsodriver/correction_lookup.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "scopecore/final_lanes_avx512.h"
#include "scopecore/final_smoothing.h"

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

// The final pass over composed bytes made a stretch at a time: compose(into, k0, m) writes the
// composed bytes c[k0 .. k0 + m) to `into`. Returns c[n - 1] (`before` when n is 0).
template <typename Compose>
uint8_t SmoothStretches(uint8_t* out, std::size_t n, uint8_t before, bool fast,
                        const Compose& compose) {
    // composed[0] is c[k0 - 1]; the stretch's outputs reach two bytes past it.
    uint8_t composed[kSmoothStretch + 3];
    uint8_t last = before;
    for (std::size_t k0 = 0; k0 < n; k0 += kSmoothStretch) {
        const std::size_t count = std::min(kSmoothStretch, n - k0);
        composed[0] = last;
        compose(composed + 1, k0, count + 2);
        scopecore::FinalLanesPortable(out + k0, composed, composed + 1, composed + 2, composed + 3,
                                      count, fast);
        last = composed[count];
    }
    return last;
}

} // namespace

uint8_t LookupSmoothPortable(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                             const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB,
                             bool fast) {
    return SmoothStretches(out, n, before, fast, [&](uint8_t* into, std::size_t k0, std::size_t m) {
        InterleaveLookupPortable(into, m, a + k0 / 2, tableA, b + k0 / 2, tableB);
    });
}

uint8_t InterleaveSmoothPortable(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                                 const uint8_t* b, std::array<uint8_t, 2> after, bool fast) {
    // The bytes past n are the given ones.
    return SmoothStretches(out, n, before, fast, [&](uint8_t* into, std::size_t k0, std::size_t m) {
        for (std::size_t k = k0; k < k0 + m; ++k)
            into[k - k0] = k < n ? (k % 2 == 0 ? a[k / 2] : b[k / 2]) : after[k - n];
    });
}

#if defined(__x86_64__)

bool LookupVbmiUsable() {
    static const bool usable = __builtin_cpu_supports("avx512f") &&
                               __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vbmi");
    return usable;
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

#else

bool LookupVbmiUsable() {
    return false;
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

uint8_t InterleaveSmooth(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                         const uint8_t* b, std::array<uint8_t, 2> after, bool fast) {
    static const InterleaveSmoothForm form =
        LookupVbmiUsable() ? InterleaveSmoothVbmi : InterleaveSmoothPortable;
    return form(out, n, before, a, b, after, fast);
}

uint8_t LookupSmooth(uint8_t* out, std::size_t n, uint8_t before, const uint8_t* a,
                     const uint8_t* tableA, const uint8_t* b, const uint8_t* tableB, bool fast) {
    static const LookupSmoothForm form =
        LookupVbmiUsable() ? LookupSmoothVbmi : LookupSmoothPortable;
    return form(out, n, before, a, tableA, b, tableB, fast);
}

void InterleaveLookup(uint8_t* out, std::size_t n, const uint8_t* a, const uint8_t* tableA,
                      const uint8_t* b, const uint8_t* tableB) {
    if (LookupVbmiUsable())
        InterleaveLookupVbmi(out, n, a, tableA, b, tableB);
    else
        InterleaveLookupPortable(out, n, a, tableA, b, tableB);
}

} // namespace dsow3
