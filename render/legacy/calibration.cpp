/*
 * Decides when the stored calibration no longer fits, measures with grounded inputs, trims the
 * offsets and builds correction tables for 16 streams. CheckCalibration only raises or clears the
 * due flag; SelfCalibrate does the work and lowers the flag at its end. It repeats OffsetStep at
 * the centre position, then measures at a high and a low position and lets BuildStreamTable
 * combine the three sets of sums. Results pass between these steps through the Context's state
 * elements and shadow bytes, so the order of the measurements matters.
 */
#include "render/legacy/calibration.h"

#include <algorithm>

#include "platform/clock.h"
#include "render/legacy/trigger.h"
#include "scopecore/correction_table.h"

namespace outr5::legacy {

namespace {

inline constexpr uint8_t kBookkeptMark = 0x55;
inline constexpr uint32_t kRecalIntervalMs = 600000;
// A change between two of these indexes needs no calibration.
inline constexpr std::array<uint8_t, 8> kSharedRates{0, 1, 3, 4, 5, 6, 7, 8};

inline constexpr int32_t kMeasureCount = -1023;
inline constexpr int32_t kMeasureDepth = 6;
inline constexpr uint32_t kMeasureTimeoutMs = 500;

inline constexpr int32_t kCentrePosition = 128;
inline constexpr int32_t kHighPosition = 234;
inline constexpr int32_t kLowPosition = 21;
inline constexpr uint32_t kRelaySettleMs = 100;
inline constexpr uint32_t kDacSettleMs = 50;
inline constexpr int kOffsetSteps = 5;
inline constexpr uint8_t kGroundBits = 0x18; // relay bits 3 and 4: both inputs grounded

inline constexpr uint32_t kSamplesPerSum = 502; // each sum adds 502 samples
inline constexpr uint32_t kRoundUpFrom = 252;
inline constexpr uint32_t kOneChannelSamples = 1004;
inline constexpr uint32_t kOneChannelRoundUpFrom = 503;
inline constexpr uint32_t kCentreRow = 256; // a sum pair at the centre gives 256
inline constexpr uint32_t kMeanLow = 126;
inline constexpr uint32_t kMeanHigh = 130;

inline constexpr uint32_t kSwingLow = 206;
inline constexpr uint32_t kSwingHigh = 222;
inline constexpr int32_t kHalfRow = 251;

uint32_t U(int32_t v) {
    return static_cast<uint32_t>(v);
}

// Index 2 and those above 8 are outside the set: going from 3 to 6 needs no calibration, going
// from 1 to 2 does.
bool SharedRate(int r) {
    for (uint8_t s : kSharedRates)
        if (s == r)
            return true;
    return false;
}

// Codes are stored by board position through the channel map, so CheckCalibration has to compare
// them through the same map.
void StoreCheck(Context& ctx, int32_t rateIdx, const ChannelSettings& settings) {
    for (int k = 0; k < 8; ++k)
        ctx.Sh(shadow::kCalScaleCodes + static_cast<std::size_t>(k)) =
            settings.voltsDiv[ctx.MappedChannel(k)];
    ctx.Sh(shadow::kCalRateIdx) = static_cast<uint8_t>(rateIdx);
    ctx.St(state::kLastCalCheckTick) = static_cast<int32_t>(platform::GetTickCount());
}

void OffsetsAt(Context& ctx, const ChannelSettings& settings, int32_t position, int firstCode) {
    for (int c = firstCode; c < firstCode + 8; ++c)
        SetChannelOffset(ctx, settings, position, c);
}

void CopyElements(Context& ctx, std::size_t to, std::size_t from, std::size_t count) {
    for (std::size_t e = 0; e < count; ++e)
        ctx.St(to + e) = ctx.St(from + e);
}

// Sum / samples, rounded up when the remainder reaches `roundUp`.
uint32_t RowOf(uint32_t sum, uint32_t samples, uint32_t roundUp) {
    return sum / samples + (sum % samples >= roundUp ? 1 : 0);
}

} // namespace

// The due flag is sticky: settings that match again do not lower it, so a request stands until
// SelfCalibrate has run or calibration is disabled.
void CheckCalibration(Context& ctx, int32_t rateIdx, const ChannelSettings& settings) {
    uint8_t& due = ctx.Sh(shadow::kCalDue);
    if (ctx.Sh(shadow::kCalBookkept) != kBookkeptMark) {
        due = 1;
        StoreCheck(ctx, rateIdx, settings);
        ctx.Sh(shadow::kCalOneChannel) = ctx.Sh(shadow::kOneChannel);
        ctx.Sh(shadow::kCalBookkept) = kBookkeptMark;
    } else {
        if (platform::TickReached(platform::GetTickCount(),
                                  U(ctx.St(state::kLastCalCheckTick)) + kRecalIntervalMs))
            due = 1;
        const int oldRate = ctx.Sh(shadow::kCalRateIdx);
        if (oldRate != rateIdx && !(SharedRate(oldRate) && SharedRate(rateIdx)))
            due = 1;
        for (int k = 0; k < 8; ++k)
            if (settings.voltsDiv[ctx.MappedChannel(k)] !=
                ctx.Sh(shadow::kCalScaleCodes + static_cast<std::size_t>(k)))
                due = 1;
        if (ctx.Sh(shadow::kCalOneChannel) != ctx.Sh(shadow::kOneChannel))
            due = 1;
        // When nothing is due the old rate index stays stored, and SetUpCapture relies on that to
        // notice a change between two shared rates.
        if (due == 1)
            StoreCheck(ctx, rateIdx, settings);
    }
    // Comes last so that it overrides every reason above, including a request SetUpCapture raised
    // before the call.
    if (ctx.Sh(shadow::kCalDisabled) == 1)
        due = 0;
}

// Arms all four banks, then polls for completion only if the USB board answered the probe. The
// control bits of bank 0 change on the way, so its two bytes are kept in shadow bytes and written
// back after the wait.
void MeasureCalibration(Context& ctx, int32_t model, int32_t rateIdx) {
    ctx.Sh(shadow::kMeasureControlSaved) = ctx.Shadow(kControlFamily);
    ctx.Sh(shadow::kMeasureTrigControlSaved) = ctx.Shadow(kTrigControlFamily);
    ctx.SetBits(kTrigControlFamily, 0, kTrigStrobe);
    ctx.ClearBits(kControlFamily, 0, kControlStatusSelect);
    const bool present = ctx.Usb3() && ProbeChannelPairs(ctx) != 0;
    for (int i = 1; i < 4; ++i)
        ctx.Shadow(kTrigControlFamily, i) = ctx.Shadow(kTrigControlFamily, 0);
    LoadBoardWord(ctx, 0, 0);
    LoadTriggerDelay(ctx, model, rateIdx, kMeasureCount, kMeasureDepth);
    ctx.ClearBits(kControlFamily, 0, kControlStatusSelect);
    ctx.SetBits(kTrigControlFamily, 0, kTrigArmed);
    for (int i = 0; i < 4; ++i) {
        ctx.ClearBits(kTrigLevelFamily, i, kTrigLevelDeepRecord);
        ctx.ClearBits(kTrigControlFamily, i, kTrigDeepRecord);
        ctx.Put(kTrigControlFamily, i,
                static_cast<uint8_t>((ctx.Shadow(kTrigControlFamily, i) & ~kTrigDelayLoad) |
                                     kTrigArmed));
        ctx.ClearBits(kModeFamily, i, kModeReadSelect);
        ctx.ClearBits(kModeFamily, i, kModeBlockRead);
        // Start is cleared before it is set, so that it goes from 0 to 1 even if an earlier
        // capture left it set.
        ctx.ClearBits(kControlFamily, i, kControlStatusSelect | kControlStart);
        ctx.SetBits(kControlFamily, i, kControlStart);
    }
    ctx.SetBits(kControlFamily, 0, kControlStatusSelect);
    ctx.ClearBits(kTrigControlFamily, 0, kTrigArmed);
    if (!present)
        return;
    ctx.SetBits(kControlFamily, 0, kControlStatusSelect);
    ctx.ClearBits(kTrigControlFamily, 0, kTrigStrobe);
    const uint32_t deadline = platform::GetTickCount() + kMeasureTimeoutMs;
    ctx.St(state::kMeasureDeadline) = static_cast<int32_t>(deadline);
    while (true) {
        ctx.ReadNumbered(state::kStatusRegister);
        if (ctx.ReadNumbered(state::kStatusRegister) & kStatusComplete) {
            ctx.ReadNumbered(state::kStatusRegister);
            break;
        }
        if (platform::TickReached(platform::GetTickCount(), deadline))
            break;
    }
    ctx.Put(kControlFamily, 0, ctx.Sh(shadow::kMeasureControlSaved));
    ctx.Put(kTrigControlFamily, 0, ctx.Sh(shadow::kMeasureTrigControlSaved));
}

// Moves each offset element by the distance of its row total from 256. Two sums of 64758 (502
// samples at row 129) total 129516, which is 258 rows, so the element grows by 2. The adjustment
// is stored before the convergence test, so a step that returns 0 may have changed elements
// without loading the DACs.
int OffsetStep(Context& ctx, int32_t model, int32_t rateIdx, const ChannelSettings& settings,
               const uint8_t (&thresholds)[4]) {
    MeasureCalibration(ctx, model, rateIdx);
    auto sum = [&](std::size_t k, std::size_t s) {
        return U(ctx.St(state::kSums + state::kSumStride * k + s));
    };
    auto adjust = [&](std::size_t element, uint32_t q) {
        if (q != kCentreRow)
            ctx.St(element) += static_cast<int32_t>(q) - static_cast<int32_t>(kCentreRow);
    };
    const bool oneChannel = ctx.OneChannel();
    if (!oneChannel) {
        for (std::size_t k = 0; k < 8; ++k)
            adjust(OffsetCalElement(static_cast<int>(k)),
                   RowOf(sum(k, 0) + sum(k, 1), kSamplesPerSum, kRoundUpFrom));
    } else {
        // Four sums over 1004 samples keep the centre at 256; only the element of the even
        // position is adjusted.
        for (std::size_t pair = 0; pair < 4; ++pair) {
            const uint32_t total =
                sum(2 * pair, 0) + sum(2 * pair, 1) + sum(2 * pair + 1, 0) + sum(2 * pair + 1, 1);
            adjust(OffsetCalElement(static_cast<int>(2 * pair)),
                   RowOf(total, kOneChannelSamples, kOneChannelRoundUpFrom));
        }
    }
    bool converged = true;
    for (std::size_t k = 0; k < 8; ++k) {
        if (oneChannel && (k & 1))
            continue;
        const uint32_t mean = sum(k, state::kSumMean) / kSamplesPerSum;
        if (mean < kMeanLow || mean > kMeanHigh)
            converged = false;
    }
    if (converged)
        return 0;
    OffsetsAt(ctx, settings, kCentrePosition, 0);
    LoadOffsetDacs(ctx, model, thresholds);
    return 1;
}

// Leaves the ground relays on, so the caller must save the relay bytes beforehand, then restore
// and load them, as SetUpCapture does. The settling delays alone take 300 ms: 100 for the relays
// and four times 50 for the DACs.
void SelfCalibrate(Context& ctx, int32_t model, int32_t rateIdx, const ChannelSettings& settings,
                   const uint8_t (&thresholds)[4]) {
    for (int c = 0; c < 8; ++c)
        ctx.St(OffsetCalElement(c)) = 0;
    // Drops all relay bits but the ground bits, waits, then sets the ground bits: 0x03 goes to
    // 0x00 and then to 0x18.
    for (std::size_t pair = 0; pair < 4; ++pair)
        ctx.Sh(shadow::kRelay + pair) &= kGroundBits;
    LoadFrontEnd(ctx);
    ctx.FlushUsb();
    scopecore::DelayMs(kRelaySettleMs);
    for (std::size_t pair = 0; pair < 4; ++pair)
        ctx.Sh(shadow::kRelay + pair) |= kGroundBits;
    LoadFrontEnd(ctx);
    for (std::size_t pair = 0; pair < 4; ++pair) {
        ctx.Sh(shadow::kRelayLoaded + pair) = ctx.Sh(shadow::kRelay + pair);
        ctx.Sh(shadow::kGainLoaded + pair) = ctx.Sh(shadow::kGain + pair);
    }

    OffsetsAt(ctx, settings, kCentrePosition, 0);
    LoadOffsetDacs(ctx, model, thresholds);
    ctx.FlushUsb();
    scopecore::DelayMs(kDacSettleMs);
    for (int step = 0; step < kOffsetSteps; ++step)
        if (OffsetStep(ctx, model, rateIdx, settings, thresholds) == 0)
            break;
    // The step that found the means centred returned before loading its last adjustment, so it is
    // loaded here and measured once more.
    OffsetsAt(ctx, settings, kCentrePosition, 0);
    LoadOffsetDacs(ctx, model, thresholds);
    scopecore::DelayMs(kDacSettleMs);
    OffsetStep(ctx, model, rateIdx, settings, thresholds);

    // Codes 8..15 start from the calibrations of codes 0..7.
    CopyElements(ctx, OffsetCalElement(8), OffsetCalElement(0), 4);
    CopyElements(ctx, OffsetCalElement(9), OffsetCalElement(1), 4);
    // BuildStreamTable takes kSums itself as the low set, so the centre sums need a copy of their
    // own.
    CopyElements(ctx, state::kSumsAtCentre, state::kSums, state::kSumCount);

    // Codes 8..15 at a high and a low position, each measured after the DACs settled.
    auto measureAt = [&](int32_t position) {
        OffsetsAt(ctx, settings, position, 8);
        LoadOffsetDacs(ctx, model, thresholds);
        ctx.FlushUsb();
        scopecore::DelayMs(kDacSettleMs);
        MeasureCalibration(ctx, model, rateIdx);
    };
    measureAt(kHighPosition);
    CopyElements(ctx, state::kSumsAtHigh, state::kSums, state::kSumCount);
    // The low position has to come last, because BuildStreamTable reads its sums straight from
    // kSums.
    measureAt(kLowPosition);

    if (ctx.OneChannel())
        for (std::size_t k = 0; k < 8; k += 2)
            ctx.Sh(shadow::kRangeCode + k + 1) = ctx.Sh(shadow::kRangeCode + k);
    for (int j = 0; j < 16; ++j) {
        BuildStreamTable(ctx, j);
        if ((j & 1) && j < 8)
            CopyElements(ctx, state::kScaleFactorCopies + static_cast<std::size_t>(j - 1),
                         state::kScaleFactors, 2);
    }
    ctx.Sh(shadow::kCalDue) = 0;
}

// The stretch comes from the swing between the two outer positions, the shift from how far this
// stream's average lies from the average of its position's mean sums. Stream 5, for example, is
// sum 1 of position 2.
void BuildStreamTable(Context& ctx, int j) {
    const std::size_t k = static_cast<std::size_t>(j / 2);
    const std::size_t s = static_cast<std::size_t>(j % 2);
    const std::size_t at = state::kSumStride * k;
    const uint32_t low = U(ctx.St(state::kSums + at + s));
    const uint32_t high = U(ctx.St(state::kSumsAtHigh + at + s));
    const uint32_t centre = U(ctx.St(state::kSumsAtCentre + at + s));
    const uint32_t a = (low + high + centre) / 3;
    const uint32_t c = (U(ctx.St(state::kSums + at + state::kSumMean)) +
                        U(ctx.St(state::kSumsAtHigh + at + state::kSumMean)) +
                        U(ctx.St(state::kSumsAtCentre + at + state::kSumMean))) /
                       3;
    const uint32_t d = low - high;
    if (d == 0)
        return;
    uint32_t q = d / kSamplesPerSum;
    // A difference of 106926 is 213 rows and passes unchanged; the lower limit also keeps the
    // divisor in the table loop above 0.
    q = q < kSwingLow ? kSwingLow : q > kSwingHigh ? kSwingHigh : q;
    const uint8_t range = ctx.Sh(shadow::kRangeCode + k);
    const uint32_t nominal = (range == 10 || range == 20) ? 221 : range == 50 ? 218 : 217;
    ctx.St(state::kScaleFactors) = static_cast<int32_t>(q / nominal);
    ctx.St(state::kScaleFactors + 1) = static_cast<int32_t>(q / nominal);

    const bool identity = ctx.Sh(shadow::kDetected) == 0;
    const int64_t diff = static_cast<int64_t>(c) - static_cast<int64_t>(a);
    // Rounds to the nearest row for both signs: 800 is 1 remainder 298 and becomes 2, -800 becomes
    // -2.
    int64_t h = diff / static_cast<int64_t>(kSamplesPerSum);
    const int64_t rem = diff % static_cast<int64_t>(kSamplesPerSum);
    if (rem > kHalfRow)
        ++h;
    else if (rem < -kHalfRow)
        --h;

    uint8_t* table = &ctx.Sh(shadow::kCorrectionTables + 256 * static_cast<std::size_t>(j));
    const int64_t n = nominal;
    const int64_t qs = q;
    // Stretches around row 128, which stays put. With a nominal swing of 221 and a measured 213,
    // row 228 becomes 128 + 22100 / 213 = 231 and row 28 becomes 25; row 0 would reach -4 and is
    // held at 0.
    for (int64_t v = 0; v < 256; ++v) {
        int64_t u = v;
        if (!identity && v < 128)
            u = std::max<int64_t>(0, 128 - ((128 - v) * n) / qs);
        else if (!identity && v > 128)
            u = std::min<int64_t>(255, 128 + ((v - 128) * n) / qs);
        // Since u lies in 0..255, only a negative shift can go below and only a positive one
        // above, so the sign of h picks the end. The three tests together hold entries to 3..253:
        // u = 254 with h = 3 gives 253.
        int64_t t = u + h;
        if (t < 0 || t > 255)
            t = h < 1 ? 3 : 253;
        if (t <= 2)
            t = 3;
        if (t >= 254)
            t = 253;
        table[v] = static_cast<uint8_t>(t);
    }
    scopecore::SmoothTableSeams(table);
}

} // namespace outr5::legacy
