// Display bins from transform bins, run by run.
#include "fft/display_bins.h"
#include "fft/per_bin_loop.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace fft {
namespace {

constexpr std::size_t kStoreBytes = 8;
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

// out[R k + j] := rows[k] for k < count, j < R: a loop the compiler vectorises.
template <std::size_t R>
void Repeat(const std::uint8_t* rows, std::size_t count, std::uint8_t* out) {
    for (std::size_t k = 0; k < count; ++k) {
#pragma GCC unroll 16
        for (std::size_t j = 0; j < R; ++j) {
            out[R * k + j] = rows[k];
        }
    }
}

// out[0 .. 7] := v.
void StoreWord(std::uint8_t* out, std::uint8_t v) {
    const std::uint64_t word = v * kEveryByte;
    std::memcpy(out, &word, kStoreBytes);
}

// Fills out[begin .. end) with v, 8 bytes at a time; the last store may reach up to 7 bytes past
// end, which the caller overwrites or keeps inside the span.
void SplatRun(std::uint8_t* out, std::size_t begin, std::size_t end, std::uint8_t v) {
    for (std::size_t b = begin; b < end; b += kStoreBytes) {
        StoreWord(out + b, v);
    }
}

// Any run lengths: transform bin k >= 1 begins at display bin ceil((2 fftLen k - fftLen) /
// points). points is a power of two, so each beginning is a shift of a numerator that grows by
// 2 fftLen a bin: no division, and no carry from one run to the next.
void ShowRuns(const std::uint8_t* rows, std::size_t points, std::size_t fftLen, std::uint8_t* out,
              std::size_t n) {
    const int shift = std::countr_zero(points);
    std::size_t numerator = fftLen + points - 1; // rounds up; bin 1 begins at numerator >> shift
    std::size_t next = numerator >> shift;
    auto advance = [&] {
        numerator += 2 * fftLen;
        next = numerator >> shift;
    };
    std::size_t b = std::min(next, n);
    std::fill(out, out + b, rows[0]);
    std::size_t k = 1;
    // Runs whose end leaves room for a whole store: written 8 bytes at a time, each overlap
    // overwritten by the next run; one store each when no run is longer.
    const bool oneStore = 2 * fftLen / points < kStoreBytes;
    for (advance(); next + kStoreBytes <= n; ++k, advance()) {
        if (oneStore) {
            StoreWord(out + b, rows[k]);
        } else {
            SplatRun(out, b, next, rows[k]);
        }
        b = next;
    }
    for (; b < n; ++k, advance()) {
        const std::size_t end = std::min(next, n);
        std::fill(out + b, out + end, rows[k]);
        b = end;
    }
}

// Runs of `R` display bins from bin 1 on, after ceil(R / 2) bins of bin 0: what every record of a
// power-of-two length gives. Short runs are the most numerous and the dearest run by run.
template <std::size_t R>
void ShowWholeRuns(const std::uint8_t* rows, std::uint8_t* out, std::size_t n) {
    const std::size_t head = std::min((R + 1) / 2, n);
    std::fill(out, out + head, rows[0]);
    const std::size_t whole = (n - head) / R;
    Repeat<R>(rows + 1, whole, out + head);
    const std::size_t tail = head + whole * R;
    if (tail < n) { // a run cut by the end of the display bins
        std::fill(out + tail, out + n, rows[1 + whole]);
    }
}

} // namespace

void ShowBins(std::span<const std::uint8_t> rows, int points, int fftLen,
              std::span<std::uint8_t> display) {
    const auto p = static_cast<std::size_t>(points);
    const auto f = static_cast<std::size_t>(fftLen);
    const std::size_t run = 2 * f % p == 0 ? 2 * f / p : 0; // 0: runs of uneven lengths
    const std::uint8_t* r = rows.data();
    std::uint8_t* out = display.data();
    const std::size_t n = display.size();
    switch (run) { // runs of 32 and more are few: walked
    case 2:
        ShowWholeRuns<2>(r, out, n);
        break;
    case 4:
        ShowWholeRuns<4>(r, out, n);
        break;
    case 8:
        ShowWholeRuns<8>(r, out, n);
        break;
    case 16:
        ShowWholeRuns<16>(r, out, n);
        break;
    default:
        ShowRuns(r, p, f, out, n);
        break;
    }
}

void MergePeaks(std::span<std::uint8_t> display, std::span<std::uint8_t> peak) {
    std::uint8_t* d = display.data();
    std::uint8_t* m = peak.data();
    for (std::size_t b = 0; b < display.size(); ++b) {
        m[b] = std::min(m[b], d[b]);
        d[b] = m[b];
    }
}

} // namespace fft
