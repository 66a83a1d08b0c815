#include "ladriver/readback.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace laj818 {
namespace {

constexpr int32_t kShortRecordLimit = 69000;
constexpr std::size_t kShortRecordBank = 8192;
constexpr int kSearchFirst = 9;
constexpr int kSearchLast = 159;

// Where the samples of one bank go: sample k to row[step k + offset + j] for j < repeat.
struct Placement {
    int row;
    std::size_t step;
    std::size_t offset;
    std::size_t repeat;
};

bool PlacementFor(int bank, uint8_t mode, uint8_t clockCode, Placement& out) {
    constexpr int kLastBank = kBankCount - 1;
    switch (mode) {
    case kMode32Channels:
        out = {bank, 1, 0, 1};
        return true;
    case kMode16Channels: {
        if (bank == kLastBank) {
            out = {kLastBank, 2, 0, 2};
            return true;
        }
        // Banks 0 and 1 take the odd samples at clock codes 0 and 1, banks 2 and 3 the even.
        const bool c01 = clockCode == 0 || clockCode == 1;
        const bool firstPair = bank < 2;
        out = {bank % 2 == 0 ? 0 : 1, 2, static_cast<std::size_t>(firstPair == c01 ? 1 : 0), 1};
        return true;
    }
    case kMode8Channels: {
        if (bank == kLastBank) {
            out = {kLastBank, 4, 0, 4};
            return true;
        }
        // At clock code 0 the banks 2, 3, 0, 1 fill phases 0..3, else banks 0..3 do.
        const std::size_t phase = static_cast<std::size_t>(clockCode == 0 ? (bank + 2) % 4 : bank);
        out = {0, 4, phase, 1};
        return true;
    }
    default:
        return false;
    }
}

// One sample at a time, each byte checked against the row's end.
void PlaceEach(const Row& row, const Placement& p, const uint8_t* src, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
        for (std::size_t j = 0; j < p.repeat; ++j) {
            const std::size_t at = p.step * k + p.offset + j;
            if (at < row.length)
                row.data[at] = src[k];
        }
}

// Writes dst[n k + p] = phase[p][k] for p < n (n = 1, 2 or 4) and k < groups.
void Interleave(uint8_t* dst, const std::array<const uint8_t*, 4>& phase, std::size_t n,
                std::size_t groups) {
    std::size_t k = 0;
    if (n == 1) {
        std::memcpy(dst, phase[0], groups);
        return;
    }
#if defined(__SSE2__)
    auto load = [](const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    if (n == 2) {
        for (; k + 16 <= groups; k += 16) {
            const __m128i a = load(phase[0] + k);
            const __m128i b = load(phase[1] + k);
            store(dst + 2 * k, _mm_unpacklo_epi8(a, b));
            store(dst + 2 * k + 16, _mm_unpackhi_epi8(a, b));
        }
    } else {
        for (; k + 16 <= groups; k += 16) {
            const __m128i a = load(phase[0] + k);
            const __m128i b = load(phase[1] + k);
            const __m128i c = load(phase[2] + k);
            const __m128i d = load(phase[3] + k);
            const __m128i abLo = _mm_unpacklo_epi8(a, b);
            const __m128i abHi = _mm_unpackhi_epi8(a, b);
            const __m128i cdLo = _mm_unpacklo_epi8(c, d);
            const __m128i cdHi = _mm_unpackhi_epi8(c, d);
            store(dst + 4 * k, _mm_unpacklo_epi16(abLo, cdLo));
            store(dst + 4 * k + 16, _mm_unpackhi_epi16(abLo, cdLo));
            store(dst + 4 * k + 32, _mm_unpacklo_epi16(abHi, cdHi));
            store(dst + 4 * k + 48, _mm_unpackhi_epi16(abHi, cdHi));
        }
    }
#endif
    for (; k < groups; ++k)
        for (std::size_t p = 0; p < n; ++p)
            dst[n * k + p] = phase[p][k];
}

// Fills one row from its n phases: whole groups at full speed, the cut group at the row's end
// sample by sample.
void FillRow(const Row& row, const std::array<const uint8_t*, 4>& phase, std::size_t n,
             std::size_t count) {
    if (!row.Exists())
        return;
    const std::size_t groups = std::min(count, row.length / n);
    Interleave(row.data, phase, n, groups);
    if (groups < count)
        for (std::size_t p = 0; n * groups + p < row.length; ++p)
            row.data[n * groups + p] = phase[p][groups];
}

bool SampleAt(const Row& row, int64_t index, uint8_t& out) {
    if (!row.Exists() || index < 0 || static_cast<uint64_t>(index) >= row.length)
        return false;
    out = row.data[index];
    return true;
}

} // namespace

std::size_t ReadBackCount(int32_t recordLength, uint8_t memoryCode) {
    return recordLength <= kShortRecordLimit ? kShortRecordBank : BankSamplesForCode(memoryCode);
}

SlotRows RowsOfSlot(const RowTable& rows, int slot) {
    SlotRows out;
    for (int x = 0; x < kBankCount; ++x)
        out.bank[x] = rows[kBankCount * slot + x];
    return out;
}

void DistributeBankReference(const SlotRows& rows, int bank, uint8_t channelMode, uint8_t clockCode,
                             const uint8_t* src, std::size_t count) {
    Placement p{};
    if (!PlacementFor(bank, channelMode, clockCode, p))
        return;
    const Row& row = rows.bank[p.row];
    if (row.Exists())
        PlaceEach(row, p, src, count);
}

void DistributeBankSet(const SlotRows& rows, uint8_t channelMode, uint8_t clockCode,
                       const BankSet& banks, std::size_t count) {
    constexpr int kLast = kBankCount - 1;
    switch (channelMode) {
    case kMode32Channels:
        for (int b = 0; b < kBankCount; ++b)
            FillRow(rows.bank[b], {banks[b]}, 1, count);
        break;
    case kMode16Channels: {
        // Banks 0 and 1 take the odd samples at clock codes 0 and 1, banks 2 and 3 the even.
        const bool c01 = clockCode == 0 || clockCode == 1;
        const int even = c01 ? 2 : 0;
        const int odd = c01 ? 0 : 2;
        FillRow(rows.bank[0], {banks[even], banks[odd]}, 2, count);
        FillRow(rows.bank[1], {banks[even + 1], banks[odd + 1]}, 2, count);
        FillRow(rows.bank[kLast], {banks[kLast], banks[kLast]}, 2, count);
        break;
    }
    case kMode8Channels: {
        // At clock code 0 the banks 2, 3, 0, 1 fill phases 0..3, else banks 0..3 do.
        const int shift = clockCode == 0 ? 2 : 0;
        FillRow(
            rows.bank[0],
            {banks[shift], banks[(1 + shift) % 4], banks[(2 + shift) % 4], banks[(3 + shift) % 4]},
            4, count);
        FillRow(rows.bank[kLast], {banks[kLast], banks[kLast], banks[kLast], banks[kLast]}, 4,
                count);
        break;
    }
    default:
        break;
    }
}

void StretchRow(const Row& row, int32_t n) {
    if (!row.Exists() || n <= 0)
        return;
    // Start at the largest m of n's parity whose lower sample m - 1 is inside the row.
    int64_t m = n;
    const int64_t last = static_cast<int64_t>(row.length);
    if (m > last)
        m -= (m - last + 1) / 2 * 2;
    for (; m > 0; m -= 2) {
        const uint8_t v = row.data[m / 2];
        if (m < last)
            row.data[m] = v;
        row.data[m - 1] = v;
    }
}

CompareRows CompareRowsOf(const RowTable& rows, int slot, uint8_t channelMode, bool expansion) {
    static constexpr int kLanes32[4] = {0, 1, 2, 3};
    static constexpr int kLanes16[4] = {0, 1, 0, 1};
    static constexpr int kLanes8[4] = {0, 0, 0, 0};
    const int* lanes = channelMode == kMode32Channels   ? kLanes32
                       : channelMode == kMode16Channels ? kLanes16
                                                        : kLanes8;
    const int base = expansion ? 0 : kBankCount * slot;
    CompareRows out;
    for (int b = 0; b < 4; ++b)
        out.lane[b] = rows[base + lanes[b]];
    return out;
}

bool PositionMatches(const SearchInput& input, int i) {
    const int64_t at = static_cast<int64_t>(input.trigPos) + i;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!input.expansion && input.present[slot] != 1)
            continue;
        const CompareRows q = CompareRowsOf(*input.rows, slot, input.channelMode, input.expansion);
        // A slot whose rows the caller did not hand over has nothing to compare.
        if (!std::all_of(std::begin(q.lane), std::end(q.lane),
                         [](const Row& row) { return row.Exists(); }))
            continue;
        for (int b = 0; b < 4; ++b) {
            const int byte = 4 * slot + b;
            uint8_t sample = 0;
            if (!SampleAt(q.lane[b], at, sample))
                return false;
            if ((sample | input.match.dontCare[byte]) != input.match.value[byte])
                return false;
        }
    }
    return true;
}

int FindTriggerOffset(const SearchInput& input) {
    // Edge flag 1: the entry into the pattern (first fail, then the first pass); otherwise its
    // exit (first pass, then the first fail).
    const bool wantFirst = input.edgeFlag != 1;
    int i = kSearchFirst;
    while (i <= kSearchLast && PositionMatches(input, i) != wantFirst)
        ++i;
    if (i > kSearchLast)
        return -1;
    for (++i; i <= kSearchLast; ++i)
        if (PositionMatches(input, i) != wantFirst)
            return i;
    return -1;
}

int DefaultTimeAdj(uint8_t channelMode) {
    switch (channelMode) {
    case kMode16Channels:
        return 40;
    case kMode8Channels:
        return 20;
    default:
        return 10;
    }
}

} // namespace laj818
