// Amplitude and timing statistics of one analog row for the measurements box and the auto set-up.
#include "render/api/measure.h"
#include "render/row_span.h"

#include <algorithm>
#include <cstdlib>

namespace outr5 {
namespace {

// Swings of this many rows or less are too small to time.
constexpr int kMinSwing = 10;
// A half period counts only when it reaches this many rows beyond the middle.
constexpr int kMinDepth = 5;

// A cursor over p[0] .. p[n-1] that reads on while a condition holds.
class SampleCursor {
  public:
    SampleCursor(const std::uint8_t* p, std::int32_t n) : p_(p), n_(n) {}

    std::int32_t Index() const { return i_; }

    // Reads on while cond holds; false when the samples ran out first.
    template <typename Cond> bool SkipWhile(Cond cond) {
        while (i_ < n_ && cond(p_[i_])) {
            ++i_;
        }
        return i_ < n_;
    }

    // Reads on while cond holds, feeding each byte to visit; the run's length, or 0 when the
    // samples ran out before the run ended.
    template <typename Cond, typename Visit> std::int32_t MeasureRun(Cond cond, Visit visit) {
        const std::int32_t begin = i_;
        while (i_ < n_ && cond(p_[i_])) {
            visit(p_[i_]);
            ++i_;
        }
        return i_ < n_ ? i_ - begin : 0;
    }

  private:
    const std::uint8_t* p_;
    std::int32_t n_;
    std::int32_t i_ = 0;
};

struct LevelStats {
    int lo = 255;
    int hi = 0;
    std::int64_t sum = 0;
    std::int64_t absSum = 0; // sum of |byte - zero row|
};

// Folds bytes p[0] .. p[count-1] into the block sums; kept apart so that whole chunks of a
// fixed length compile to vector code.
struct BlockSums {
    std::uint8_t lo = 255;
    std::uint8_t hi = 0;
    std::uint32_t sum = 0;
    std::uint32_t absSum = 0;

    template <std::int32_t kCount> void AddChunk(const std::uint8_t* p, int nearZero) {
        for (std::int32_t i = 0; i < kCount; ++i) {
            Add(p[i], nearZero);
        }
    }
    void Add(std::uint8_t b, int nearZero) {
        lo = std::min(lo, b);
        hi = std::max(hi, b);
        sum += b;
        absSum += static_cast<std::uint32_t>(std::abs(b - nearZero));
    }
};

LevelStats MeasureLevels(const std::uint8_t* p, std::int32_t n, std::int32_t zeroRow) {
    // A zero row off the byte scale adds the same distance to every byte: the loop measures from
    // the nearest byte value, so that its sums stay within 32 bits over a block.
    const int nearZero = std::clamp(zeroRow, 0, 255);
    constexpr std::int32_t kChunk = 64;
    constexpr std::int32_t kBlock = 1 << 16; // 65536 x 255 fits 32 bits
    LevelStats s;
    for (std::int32_t begin = 0; begin < n; begin += kBlock) {
        const std::int32_t end = std::min(n, begin + kBlock);
        BlockSums block;
        std::int32_t i = begin;
        for (; i + kChunk <= end; i += kChunk) {
            block.AddChunk<kChunk>(p + i, nearZero);
        }
        for (; i < end; ++i) {
            block.Add(p[i], nearZero);
        }
        s.lo = std::min<int>(s.lo, block.lo);
        s.hi = std::max<int>(s.hi, block.hi);
        s.sum += block.sum;
        s.absSum += block.absSum;
    }
    s.absSum += std::int64_t{n} * std::abs(std::int64_t{zeroRow} - nearZero);
    return s;
}

struct HalfPeriods {
    std::int32_t upperRun = 0;
    std::int32_t lowerRun = 0;
    int upperSmallest = 0;
    int lowerLargest = 0;
    std::int32_t firstEnd = 0;
    std::int32_t secondEnd = 0;
};

// Skips the run p[0] belongs to, then measures the following two runs around the middle m; the
// upper half holds bytes at most m. A run cut off by the end, and the run after it, measure 0.
HalfPeriods MeasureHalfPeriods(const std::uint8_t* p, std::int32_t n, int m) {
    HalfPeriods h;
    h.upperSmallest = p[0];
    h.lowerLargest = p[0];
    auto upper = [m](int b) { return b <= m; };
    auto lower = [m](int b) { return b > m; };
    auto inUpper = [&h](int b) { h.upperSmallest = std::min(h.upperSmallest, b); };
    auto inLower = [&h](int b) { h.lowerLargest = std::max(h.lowerLargest, b); };
    SampleCursor c(p, n);
    const bool startsUpper = upper(p[0]);
    if (startsUpper) {
        c.SkipWhile(upper);
        h.lowerRun = c.MeasureRun(lower, inLower);
        h.firstEnd = c.Index();
        h.upperRun = h.lowerRun == 0 ? 0 : c.MeasureRun(upper, inUpper);
    } else {
        c.SkipWhile(lower);
        h.upperRun = c.MeasureRun(upper, inUpper);
        h.firstEnd = c.Index();
        h.lowerRun = h.upperRun == 0 ? 0 : c.MeasureRun(lower, inLower);
    }
    h.secondEnd = c.Index();
    return h;
}

struct Transitions {
    std::int32_t rise = -1;
    std::int32_t fall = -1;
};

// One step of the rise and fall count: read on while the byte is at most (or at least) a line,
// counting the bytes read when count is set.
struct TransitionStep {
    bool atMost;
    bool upperLine; // the 90 % line, else the 10 % line
    std::int32_t Transitions::*count;
};

// Starting low (p[0] above the level): pass the top, pass the bottom, count the rise, pass the
// top, count the fall.
constexpr TransitionStep kStartsLow[] = {
    {true, false, nullptr},            // while at most the 10 % line
    {false, false, nullptr},           // while at least the 10 % line
    {false, true, &Transitions::rise}, // counting while at least the 90 % line
    {true, true, nullptr},             // while at most the 90 % line
    {true, false, &Transitions::fall}, // counting while at most the 10 % line
};
// Starting high: the same with the roles of the lines and of rise and fall exchanged.
constexpr TransitionStep kStartsHigh[] = {
    {false, true, nullptr},            // while at least the 90 % line
    {true, true, nullptr},             // while at most the 90 % line
    {true, false, &Transitions::fall}, // counting while at most the 10 % line
    {false, false, nullptr},           // while at least the 10 % line
    {false, true, &Transitions::rise}, // counting while at least the 90 % line
};

// Counts the samples of one rise (10 % to 90 %) and one fall from p[0] on. u is the 90 % line
// and w the 10 % line as bytes (u <= w). When the samples run out, that count and every later
// one stay -1.
Transitions CountTransitions(const std::uint8_t* p, std::int32_t n, int level, int u, int w) {
    Transitions t;
    SampleCursor c(p, n);
    for (const TransitionStep& step : p[0] > level ? kStartsLow : kStartsHigh) {
        const int line = step.upperLine ? u : w;
        const std::int32_t begin = c.Index();
        const bool more = step.atMost ? c.SkipWhile([line](int b) { return b <= line; })
                                      : c.SkipWhile([line](int b) { return b >= line; });
        if (!more) {
            break;
        }
        if (step.count != nullptr) {
            t.*step.count = c.Index() - begin;
        }
    }
    return t;
}

} // namespace

void TestAd(const std::uint8_t* row, std::int32_t start, std::int32_t zeroRow, std::uint8_t level,
            double* results, std::int32_t n, std::int32_t rowLen) noexcept {
    if (row == nullptr || results == nullptr) {
        return;
    }
    n = SamplesInRow(start, n, rowLen);
    if (n == 0) {
        return; // nothing to measure: every result keeps its value
    }
    const std::uint8_t* p = row + start;
    const LevelStats stats = MeasureLevels(p, n, zeroRow);
    const int lo = stats.lo;
    const int hi = stats.hi;
    const std::int64_t sum = stats.sum;
    const std::int64_t absSum = stats.absSum;
    const int middle = (lo + hi) / 2;
    results[meas::kMinByte] = lo;
    results[meas::kMaxByte] = hi;
    results[meas::kTopLevel] = 255 - lo;
    results[meas::kBottomLevel] = 255 - hi;
    results[meas::kMeanLevel] = 255 - static_cast<double>(sum / n);
    results[meas::kSwing] = hi - lo;
    results[meas::kPeriod] = 0;
    results[meas::kCleared] = 0;
    results[meas::kMiddle] = middle;
    results[meas::kMeanAbs] = static_cast<double>(absSum / n);
    if (hi - lo <= kMinSwing) {
        return;
    }
    // The 90 % and 10 % lines of the waveform in voltage terms (bytes grow downwards).
    const int upperLine = static_cast<int>(lo + 0.1 * (hi - lo));
    const int lowerLine = static_cast<int>(hi - 0.1 * (hi - lo));

    const HalfPeriods h = MeasureHalfPeriods(p, n, middle);
    results[meas::kFirstRunEnd] = h.firstEnd;
    results[meas::kSecondRunEnd] = h.secondEnd;
    results[meas::kUpperRun] = h.upperRun;
    results[meas::kLowerRun] = h.lowerRun;
    results[meas::kLowerDepth] = h.lowerLargest - middle;
    results[meas::kUpperDepth] = middle - h.upperSmallest;
    const std::int32_t period = h.upperRun + h.lowerRun;
    if (h.upperRun != 0 && h.lowerRun != 0 && h.lowerLargest - middle > kMinDepth &&
        middle - h.upperSmallest > kMinDepth) {
        // The period that ends with the sample that closed the second run.
        const std::int32_t last = h.secondEnd;
        std::int64_t periodAbs = 0;
        for (std::int32_t j = last - period + 1; j <= last; ++j) {
            periodAbs += std::abs(std::int64_t{p[j]} - zeroRow);
        }
        results[meas::kPeriod] = period;
        results[meas::kPeriodMeanAbs] = static_cast<double>(periodAbs) / period;
    } else {
        results[meas::kPeriod] = 0;
        results[meas::kPeriodMeanAbs] = -1;
    }

    const Transitions t = CountTransitions(p, n, level, upperLine, lowerLine);
    results[meas::kRiseCount] = t.rise;
    results[meas::kFallCount] = t.fall;
}

} // namespace outr5
