// Frequency counter and clock-jitter measurement over one analog row.
#include "render/api/measure.h"
#include "render/edge_scan.h"
#include "render/row_span.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace outr5 {
namespace {

constexpr std::uint8_t kCentreRow = 128;
// The jitter tail is written this far past the record's end, as the jitter traces expect.
constexpr std::int32_t kTailLength = 50;
// Output byte m - 2 belongs to the sample read at count m.
constexpr std::int32_t kOutputLag = 2;

struct EdgeSpan {
    std::int32_t count = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
};

EdgeSpan CountEdges(const std::uint8_t* p, std::int32_t n, std::uint8_t level) {
    EdgeSpan span;
    ScanEdges(p, n, level, [&span](std::int32_t k) {
        if (span.count == 0) {
            span.first = k;
        }
        span.last = k;
        ++span.count;
    });
    return span;
}

// Writes the jitter output bytes of one stop: counts last down to first + 1 (bytes count - 2),
// cut to the row. The second row carries the change from the previous period.
struct JitterRows {
    std::uint8_t* first;
    std::uint8_t* second; // null in modes 2 and 3
    std::int32_t rowLen;

    void Fill(std::int64_t fromCount, std::int64_t downToCount, int y, int previousY) const {
        const std::int64_t hi = std::min<std::int64_t>(fromCount - kOutputLag, rowLen - 1);
        const std::int64_t lo = std::max<std::int64_t>(downToCount - kOutputLag, 0);
        if (hi < lo) {
            return;
        }
        std::fill(first + lo, first + hi + 1, static_cast<std::uint8_t>(y));
        if (second != nullptr) {
            const auto diff = static_cast<std::uint8_t>((y - previousY + kCentreRow) & 0xFF);
            std::fill(second + lo, second + hi + 1, diff);
        }
    }
};

// The jitter row of a deviation in tenths of a sample around the centre line, truncated and
// limited to the screen; a reference that is not a number shows no deviation.
int DeviationRow(double deviation) {
    if (std::isnan(deviation)) {
        return kCentreRow;
    }
    return static_cast<int>(std::clamp(std::trunc(deviation), 0.0, 255.0));
}

} // namespace

void TestFreq(const std::uint8_t* row, std::int32_t start, std::uint8_t level, double* results,
              std::int32_t n, std::int32_t rowLen) noexcept {
    if (results == nullptr) {
        return;
    }
    const std::int32_t count = row == nullptr ? 0 : SamplesInRow(start, n, rowLen);
    const EdgeSpan span = count > 0 ? CountEdges(row + start, count, level) : EdgeSpan{};
    results[meas::kPeriodCount] = span.count - 1;
    results[meas::kPeriodSpan] = span.last - span.first;
}

void TestJitter(std::uint8_t* firstOut, std::uint8_t* secondOut, const std::uint8_t* source,
                std::int32_t start, std::uint8_t level, double* results, std::int32_t n,
                double reference, std::int32_t rowLen) noexcept {
    if (firstOut == nullptr || secondOut == nullptr || source == nullptr || results == nullptr ||
        rowLen < kOutputLag) {
        return;
    }
    n = SamplesInRow(start, n, rowLen);
    TestFreq(source, start, level, results, n, rowLen);
    const double periods = results[meas::kPeriodCount];
    const double span = results[meas::kPeriodSpan];
    const double mode = results[meas::kJitterMode];
    const bool cycleToCycle = mode == 0 || mode == 1;

    // The reference period in tenths of a sample: the measured mean in modes 0 and 1.
    double referenceTenths = reference * 0.01;
    if (cycleToCycle && periods != 0) {
        referenceTenths = std::trunc(span * 10 / periods);
    }
    if (periods != 0) {
        results[meas::kMeanPeriod] = std::trunc(span * 1000 / periods);
    }

    firstOut[0] = kCentreRow;
    firstOut[1] = kCentreRow;
    results[meas::kLongestPeriod] = 0;
    results[meas::kShortestPeriod] = std::numeric_limits<std::uint32_t>::max();

    const JitterRows out{firstOut, cycleToCycle ? secondOut : nullptr, rowLen};
    // The previous stop starts at count 2 so that the first stop fills bytes 1 .. k - 2; whether
    // a stop is the first is kept apart, as an edge on sample 1 is also at count 2.
    std::int32_t previous = kOutputLag;
    bool firstStop = true;
    int previousY = kCentreRow;
    auto stop = [&](std::int32_t k) {
        if (firstStop) {
            results[meas::kTimeError] = 0;
            results[meas::kFirstEdge] = k;
        } else if (k < n) {
            const double d = (k - previous) * 10.0;
            if (d > results[meas::kLongestPeriod]) {
                results[meas::kLongestPeriod] = d;
                results[meas::kLongestEnd] = k;
            }
            if (d < results[meas::kShortestPeriod]) {
                results[meas::kShortestPeriod] = d;
                results[meas::kShortestEnd] = k;
            }
            results[meas::kLastEdge] = k;
            results[meas::kTimeError] += reference;
        }
        int y = kCentreRow;
        if (firstStop || k == n) {
            previousY = kCentreRow;
        } else {
            y = DeviationRow(referenceTenths - (k - previous) * 10.0 + kCentreRow);
        }
        out.Fill(k, previous + 1, y, previousY);
        previousY = y;
        previous = k;
        firstStop = false;
    };
    if (n > 0) {
        ScanEdges(source + start, n, level, stop);
    }
    stop(n); // the end of the samples is the last stop

    results[meas::kTimeError] =
        results[meas::kTimeError] * 0.001 - results[meas::kLastEdge] + results[meas::kFirstEdge];
    out.Fill(std::int64_t{n} + kTailLength, previous + 1, kCentreRow, kCentreRow);
}

} // namespace outr5
