// Display bins from transform bins, run by run.
#include "fft/display_bins.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace fft {
namespace {

constexpr std::size_t kStoreBytes = 8;
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

// Fills display[begin .. end) with v, 8 bytes at a time; the last store may reach up to 7 bytes
// past end, which the caller overwrites or keeps inside the span.
void SplatRun(std::uint8_t* display, std::size_t begin, std::size_t end, std::uint8_t v) {
    const std::uint64_t word = v * kEveryByte;
    for (std::size_t b = begin; b < end; b += kStoreBytes) {
        std::memcpy(display + b, &word, kStoreBytes);
    }
}

} // namespace

void ShowBins(std::span<const std::uint8_t> rows, int points, int fftLen,
              std::span<std::uint8_t> display) {
    const std::size_t n = display.size();
    const auto p = static_cast<std::size_t>(points);
    const auto f = static_cast<std::size_t>(fftLen);
    // Transform bin k >= 1 begins at display bin ceil((2 fftLen k - fftLen) / points): the
    // numerator grows by 2 fftLen a bin, so its quotient and remainder are walked, not divided.
    const std::size_t stepWhole = 2 * f / p;
    const std::size_t stepPart = 2 * f % p;
    std::size_t next = (f + p - 1) / p; // where bin 1 begins
    std::size_t part = (f + p - 1) % p;
    auto advance = [&] {
        next += stepWhole;
        part += stepPart;
        if (part >= p) {
            part -= p;
            ++next;
        }
    };
    std::uint8_t* out = display.data();
    std::size_t b = std::min(next, n);
    std::fill(out, out + b, rows[0]);
    std::size_t k = 1;
    // Runs whose end leaves room for a whole store: written 8 bytes at a time, each overlap
    // overwritten by the next run.
    for (advance(); next + kStoreBytes <= n; ++k, advance()) {
        SplatRun(out, b, next, rows[k]);
        b = next;
    }
    for (; b < n; ++k, advance()) {
        const std::size_t end = std::min(next, n);
        std::fill(out + b, out + end, rows[k]);
        b = end;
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
