/*
 * Calibrates the analog front end and decides when that is due. NeedsRecalibration compares the
 * current settings with recorded ones and raises a flag in DsoShadow; SelfCalibrate works through
 * offsets, gain trims, side corrections and correction tables, then clears the flag. Its stages
 * measure through CalibrationCapture, which leaves level sums in DsoState for the arithmetic that
 * follows. The order matters: trims and side steps are judged against stored zero levels, and the
 * low side must be measured before the high side, because a table needs both.
 */
#include "dsodriver/calibration.h"

#include <algorithm>

#include "dsodriver/front_end.h"
#include "dsodriver/models.h"
#include "dsodriver/serial_frames.h"
#include "dsodriver/trigger_words.h"
#include "platform/clock.h"
#include "scopecore/correction_table.h"

namespace dsow3 {

namespace {

inline constexpr int32_t kCentrePosition = 128;
inline constexpr int32_t kLowSidePosition = 28;   // 100 rows below the centre
inline constexpr int32_t kHighSidePosition = 228; // 100 rows above it
inline constexpr uint8_t kGroundBits = 0x18;
inline constexpr uint32_t kRelaySettleMs = 30;
inline constexpr uint32_t kGroundSettleMs = 2;
inline constexpr uint32_t kDacSettleMs = 20;
inline constexpr uint32_t kStepSettleMs = 10;
inline constexpr uint32_t kArmSettleMs = 20;
inline constexpr uint32_t kMeasureTimeoutMs = 4000;
inline constexpr int kFirstSeries = 5;
inline constexpr int kSecondSeries = 4;
// A position counts as centred when its average lies within 128 plus or minus 2 rows, both ends
// included.
inline constexpr uint32_t kRowsConvergedLow = 126;
inline constexpr uint32_t kRowsConvergedHigh = 130;
// Two half sums added together but divided by the sample count of one give twice the row, so the
// centre row 128 appears as 256.
inline constexpr int32_t kCentreHalfRows = 256;
inline constexpr int32_t kMeasureTriggerPosition = 1;
inline constexpr int kMeasureDepth = 6;
inline constexpr int kLastSharedRateA = 6; // family A: indexes 0..6 share a calibration
inline constexpr int kLastSharedRateB = 8; // family B: 0..6 and 8 share one
// The trim word falls by 802.3 per row of step: 80 rows give about 34667, 100 rows about 18621 and
// 120 rows about 2575.
inline constexpr double kTrimAtZero = 98851;
inline constexpr double kTrimPerRow = 802.3;
inline constexpr double kTrimRowsMin = 80;
inline constexpr double kTrimRowsMax = 120;
// A side step of exactly 100 rows gives 100000 / 100 = 1000, which means no correction.
inline constexpr int32_t kCorrectionScale = 100000;
inline constexpr int32_t kCorrectionMin = 800;
inline constexpr int32_t kCorrectionMax = 1200;
// A trace moved to the high side has small row values, so rows 0 to 40 take the high-side mismatch
// and rows 216 to 255 the low-side one.
inline constexpr int kTableHighSideLast = 40;
inline constexpr int kTableLowSideFirst = 216;
inline constexpr uint8_t kTableLow = 3;
inline constexpr uint8_t kTableHigh = 253;

constexpr uint32_t kSamples = static_cast<uint32_t>(kLevelSumSamples);

// Position 2, for example, has its half sums at elements 172 and 173 and their average at 174.
std::size_t S1(int k) {
    return state::kLevelSums + state::kLevelSumStride * static_cast<std::size_t>(k);
}
std::size_t S2(int k) {
    return S1(k) + 1;
}
std::size_t M(int k) {
    return S1(k) + state::kLevelSumAverage;
}
// Position 2, stream 1 is element 190 + 6 + 1 = 197; the matching mean is at 222.
std::size_t ZeroSum(int k, int stream) {
    return state::kZeroSums + state::kZeroStride * static_cast<std::size_t>(k) +
           static_cast<std::size_t>(stream);
}
std::size_t Z(int k) {
    return state::kZeroMeans + state::kZeroStride * static_cast<std::size_t>(k);
}
// Differences are taken in unsigned arithmetic, where a negative result wraps instead of
// overflowing.
uint32_t U(int32_t v) {
    return static_cast<uint32_t>(v);
}

// Records the settings that later NeedsRecalibration calls compare with and restarts the interval.
// Codes are stored by board position, not by channel number. S_val must not be null here.
void StoreScaleCodes(DsoContext& ctx, const CaptureArgs& args) {
    for (int k = 0; k < 8; ++k)
        ctx.Sh(shadow::kCalScaleCodes + k) = args.S_val[ctx.MappedChannel(k)];
    ctx.Sh(shadow::kCalRateIdx) = static_cast<uint8_t>(args.rateIdx);
    ctx.Sh(shadow::kInterleaveLast) = ctx.Sh(shadow::kInterleave);
    ctx.St(state::kLastCalCheckTick) = static_cast<int32_t>(platform::GetTickCount());
}

// Callers follow this with LoadOffsetDacs.
void CentreOffsets(DsoContext& ctx, int32_t position) {
    for (int code = 0; code < 8; ++code)
        SetChannelOffset(ctx, position, code);
}

// Adds the remaining error, in half rows, to the stored offset. With 432 samples a sum of 112320
// gives 260, so 4 is added. One-channel mode passes four half sums instead of two, hence the
// doubled divisor.
void AdjustOffsetCal(DsoContext& ctx, int32_t sum, int pair, int member) {
    const int32_t q = sum / (ctx.OneChannel() ? 2 * kLevelSumSamples : kLevelSumSamples);
    if (q != kCentreHalfRows)
        ctx.St(state::kOffsetCal + static_cast<std::size_t>(pair + 8 * member)) +=
            q - kCentreHalfRows;
}

// One round of measuring and correcting. The verdict and the level sums describe the state before
// this round's new offsets were loaded.
bool OffsetConvergeStep(DsoContext& ctx, const CaptureArgs& args, CalibrationBuffers& buffers) {
    CalibrationCapture(ctx, args, buffers);
    if (ctx.OneChannel()) {
        for (int i = 0; i < 4; ++i)
            AdjustOffsetCal(ctx,
                            ctx.St(S1(2 * i)) + ctx.St(S2(2 * i)) + ctx.St(S1(2 * i + 1)) +
                                ctx.St(S2(2 * i + 1)),
                            i, 0);
    } else {
        for (int k = 0; k < 8; ++k)
            AdjustOffsetCal(ctx, ctx.St(S1(k)) + ctx.St(S2(k)), k / 2, k % 2);
    }
    bool converged = true;
    for (int k = 0; k < 8; ++k) {
        if (ctx.OneChannel() && k % 2 == 1)
            continue;
        // A sum of 56160 is row 130 and passes, 54000 is row 125 and fails. A negative sum becomes
        // a huge unsigned value and fails too.
        const uint32_t row = U(ctx.St(M(k))) / kSamples;
        converged = converged && row >= kRowsConvergedLow && row <= kRowsConvergedHigh;
    }
    CentreOffsets(ctx, kCentrePosition);
    LoadOffsetDacs(ctx);
    return converged;
}

// Takes a copy because the next capture overwrites the level sums, while trims and side
// corrections still need the centred values.
void StoreZeroLevels(DsoContext& ctx) {
    for (int k = 0; k < 8; ++k) {
        ctx.St(Z(k)) = ctx.St(M(k));
        ctx.St(ZeroSum(k, 0)) = ctx.St(S1(k));
        ctx.St(ZeroSum(k, 1)) = ctx.St(S2(k));
    }
}

void SetReference(DsoContext& ctx, int32_t reference) {
    LoadLevelDac(ctx, 0, reference, ctx.St(state::kThresholdCode));
}

// The side pass of one stream; the high side also builds its table. `mLow` carries each
// stream's own low-side mismatch from the low pass to the high pass.
void GainCorrection(DsoContext& ctx, bool highSide, int k, int stream,
                    std::array<int32_t, 16>& mLow) {
    const int32_t zMean = ctx.St(Z(k));
    const int32_t mean = ctx.St(M(k));
    // Both directions of the same difference: one is the step in rows, the other wraps to a huge
    // value. If the mean lies 43200 above the zero mean, down is 100 and up is over nine million.
    const uint32_t down = (U(mean) - U(zMean)) / kSamples;
    const uint32_t up = (U(zMean) - U(mean)) / kSamples;
    const int32_t x = highSide ? GainCorrectionFor(up, down) : GainCorrectionFor(down, up);
    // The correction is the same for both streams, so it is stored once per position; position 3
    // goes to base + 1 + 4.
    if (stream == 1) {
        const std::size_t base = highSide ? state::kHighGainCorrection : state::kLowGainCorrection;
        ctx.St(base + static_cast<std::size_t>((k / 2) + 4 * (k % 2))) = x;
    }
    // The number of rows this stream reads below the average of both; adding it to a sample lines
    // the stream up with its partner.
    const int32_t mCentre =
        zMean / kLevelSumSamples - ctx.St(ZeroSum(k, stream)) / kLevelSumSamples;
    const int32_t mSide = mean / kLevelSumSamples -
                          ctx.St(S1(k) + static_cast<std::size_t>(stream)) / kLevelSumSamples;
    const std::size_t s = static_cast<std::size_t>(2 * k + stream);
    // The low pass can just note its mismatch, as the table also needs the high-side one.
    if (!highSide) {
        mLow[s] = mSide;
        return;
    }
    BuildCorrectionTable(&ctx.Sh(shadow::kCorrectionTables + shadow::kCorrectionTableSize * s),
                         mCentre, mLow[s], mSide);
}

} // namespace

// A mean above the zero level arrives as a wrapped, huge difference and is clamped to 120 rows,
// giving the smallest trim.
int32_t GainTrimFor(uint32_t zeroMinusMean) {
    const double d =
        std::clamp(zeroMinusMean / static_cast<double>(kSamples), kTrimRowsMin, kTrimRowsMax);
    const double t = kTrimAtZero - kTrimPerRow * d;
    return t < 0 ? 0 : static_cast<int32_t>(t);
}

// A step below one row in either direction makes one argument 0 and yields no correction.
// Otherwise 95 rows give 1052, and 70 rows give 1428, limited to 1200. A step the wrong way
// arrives wrapped, divides to 0 and ends at 800. The cap at 1 << 30 keeps the cast positive.
int32_t GainCorrectionFor(uint32_t moved, uint32_t movedBack) {
    if (moved == 0 || movedBack == 0)
        return kNoCorrection;
    return std::clamp(kCorrectionScale / static_cast<int32_t>(std::min<uint32_t>(moved, 1u << 30)),
                      kCorrectionMin, kCorrectionMax);
}

void BuildCorrectionTable(uint8_t* t, int32_t mCentre, int32_t mLow, int32_t mHigh) {
    for (int v = 0; v < 256; ++v) {
        const int32_t m = v <= kTableHighSideLast   ? mHigh
                          : v >= kTableLowSideFirst ? mLow
                                                    : mCentre;
        // Entries stay within 3 to 253: row 40 with a mismatch of -2 becomes 38, while row 254
        // with +4 would be 258 and becomes 253.
        const int32_t u = v + m;
        if (u < 0 || u > 255)
            t[v] = m > 0 ? kTableHigh : kTableLow;
        else
            t[v] = static_cast<uint8_t>(std::clamp<int32_t>(u, kTableLow, kTableHigh));
    }
    // Where the three mismatches differ, the table jumps between rows 40 and 41 and between 215
    // and 216.
    scopecore::SmoothTableSeams(t);
}

// Raises the due flag, which stays set between calls until SelfCalibrate or a rate rule below
// clears it. Without scale codes nothing is compared or changed. A missing mark means no reference
// exists yet, so a calibration is demanded outright.
void NeedsRecalibration(DsoContext& ctx, const CaptureArgs& args) {
    if (args.S_val == nullptr)
        return;
    uint8_t& due = ctx.Sh(shadow::kRecalDue);
    if (ctx.Sh(shadow::kCalReferenceStored) != shadow::kCalReferenceMark) {
        due = 1;
        StoreScaleCodes(ctx, args);
        ctx.Sh(shadow::kCalReferenceStored) = shadow::kCalReferenceMark;
        return;
    }
    const uint32_t last = U(ctx.St(state::kLastCalCheckTick));
    if (platform::TickReached(platform::GetTickCount(), last + kRecalIntervalMs))
        due = 1;

    const int oldRate = ctx.Sh(shadow::kCalRateIdx);
    const int newRate = args.rateIdx & 0xFF;
    const bool normal = ctx.Sh(shadow::kInterleave) == 0;
    const std::optional<Family> family = FamilyOf(args.modelCode & 0xFF);
    if (family == Family::A) {
        if (oldRate != newRate && !(oldRate <= kLastSharedRateA && newRate <= kLastSharedRateA))
            due = 1;
        auto slowPair = [](int r) { return r == 8 || r == 9; };
        // In normal mode, moving between rates 0 to 6 and 8 or 9 drops the request: 3 to 7 raises
        // it, 3 to 8 raises it above and clears it here. The scale and interleave checks come
        // later, so they can raise it again.
        if (normal && ((oldRate <= kLastSharedRateA && slowPair(newRate)) ||
                       (slowPair(oldRate) && newRate <= kLastSharedRateA)))
            due = 0;
    } else if (family == Family::B) {
        auto shared = [](int r) { return r <= 6 || r == kLastSharedRateB; };
        // Rate 5 to 8 stays within the shared group, 5 to 7 does not; 5 to 10 raises the flag here
        // and, in normal mode, loses it just below.
        if (oldRate != newRate && !(shared(oldRate) && shared(newRate)))
            due = 1;
        if (normal && ((oldRate <= kLastSharedRateB && newRate == 10) ||
                       (oldRate == 10 && newRate <= kLastSharedRateB)))
            due = 0;
    }
    for (int k = 0; k < 8; ++k)
        if (args.S_val[ctx.MappedChannel(k)] != ctx.Sh(shadow::kCalScaleCodes + k))
            due = 1;
    if (ctx.Sh(shadow::kInterleaveLast) != ctx.Sh(shadow::kInterleave))
        due = 1;
    // While the flag is 0 the old record stays, so a new rate is compared with the last recorded
    // one, not with that of the previous call.
    if (due == 1)
        StoreScaleCodes(ctx, args);
}

void CalibrationCapture(DsoContext& ctx, const CaptureArgs& args, CalibrationBuffers& buffers) {
    // Kept for the two Put calls at the end, since the steps between change both registers.
    ctx.Sh(shadow::kCalWorkA) = ctx.Shadow(Reg::Control);
    ctx.Sh(shadow::kCalWorkB) = ctx.Shadow(Reg::TrigControl);
    ctx.SetBits(Reg::TrigControl, 0, kTrigStrobe);
    ctx.ClearBits(Reg::Control, 0, kControlStatusSelect);
    const int pairs = ProbeChannelPairs(ctx);
    for (int i = 1; i < 4; ++i)
        ctx.Shadow(Reg::TrigControl, i) = ctx.Shadow(Reg::TrigControl, 0);
    LoadTriggerDelay(ctx, args.modelCode, args.rateIdx, kMeasureTriggerPosition, kMeasureDepth);

    ctx.ClearBits(Reg::Control, 0, kControlStatusSelect);
    ctx.SetBits(Reg::TrigControl, 0, kTrigArmed);
    ctx.ClearBits(Reg::Clock, 0, kClockDelayMode);
    ctx.ClearBits(Reg::TrigControl, 0, kTrigDeepRecord);
    ctx.SetBits(Reg::TrigWords, 0, kWordsHold);
    ctx.Put(Reg::TrigControl, 0,
            static_cast<uint8_t>((ctx.Shadow(Reg::TrigControl) & ~kTrigDelayLoad) | kTrigArmed));
    ctx.ClearBits(Reg::Mode, 0, kModeReadSelect);
    ctx.ClearBits(Reg::Mode, 0, kModeBlockRead);
    // Clearing the start bit first gives it a step from 0 to 1 even if it was already set.
    ctx.ClearBits(Reg::Control, 0, kControlStatusSelect | kControlStart);
    ctx.SetBits(Reg::Control, 0, kControlStart); // arms the measurement
    ctx.Flush();
    DelayMs(kArmSettleMs);
    ctx.SetBits(Reg::Control, 0, kControlStatusSelect);
    ctx.ClearBits(Reg::TrigWords, 0, kWordsHold);
    ctx.ClearBits(Reg::TrigControl, 0, kTrigArmed); // forces the trigger
    if (pairs == 0)
        return;

    ctx.SetBits(Reg::Control, 0, kControlStatusSelect);
    ctx.ClearBits(Reg::TrigControl, 0, kTrigStrobe);
    const uint32_t deadline = platform::GetTickCount() + kMeasureTimeoutMs;
    ctx.St(state::kCalTimeoutTick) = static_cast<int32_t>(deadline);
    const uint16_t statusRegister = static_cast<uint16_t>(ctx.St(state::kStatusRegisterPoll));
    while (!platform::TickReached(platform::GetTickCount(), deadline)) {
        // The status is read twice per round and just the second value is tested; one more read
        // follows completion before the data is fetched.
        ctx.ReadRegister(statusRegister);
        if (ctx.ReadRegister(statusRegister) & kStatusComplete) {
            ctx.ReadRegister(statusRegister);
            ReadbackTarget target;
            // The rows share one buffer and overwrite one another, because the callers use the
            // level sums in DsoState, not the samples.
            target.rows.fill(buffers.row);
            target.base = 0;
            ReadAllChannels(ctx, args, target, kCalibrationLength, buffers.scratch);
            break;
        }
    }
    ctx.Put(Reg::Control, 0, ctx.Sh(shadow::kCalWorkA));
    ctx.Put(Reg::TrigControl, 0, ctx.Sh(shadow::kCalWorkB));
}

void SelfCalibrate(DsoContext& ctx, const CaptureArgs& args, CalibrationBuffers& buffers) {
    // AdjustOffsetCal accumulates into these 16 elements, so an earlier run's result has to be
    // removed first.
    for (std::size_t e = state::kOffsetCal; e < state::kOffsetCal + 16; ++e)
        ctx.St(e) = 0;
    // The relays switch in two steps with a settling time between: a byte of 0xE7 first becomes
    // 0x00 and then 0x18.
    for (int pair = 0; pair < 4; ++pair)
        ctx.Sh(shadow::kRelay + pair) &= kGroundBits;
    LoadFrontEnd(ctx);
    ctx.Flush();
    DelayMs(kRelaySettleMs);
    for (int pair = 0; pair < 4; ++pair) {
        ctx.Sh(shadow::kRelay + pair) |= kGroundBits;
        ctx.Sh(shadow::kRelayLoaded + pair) = ctx.Sh(shadow::kRelay + pair);
    }
    LoadFrontEnd(ctx);
    ctx.Flush();
    DelayMs(kGroundSettleMs);

    for (std::size_t e = state::kGainTrim; e < state::kGainTrim + 16; ++e)
        ctx.St(e) = kNominalTrim;
    // One loop resets both sides, as the eight high-side elements at 158 directly follow the eight
    // low-side ones at 150.
    for (std::size_t e = state::kLowGainCorrection; e < state::kLowGainCorrection + 16; ++e)
        ctx.St(e) = kNoCorrection;
    CentreOffsets(ctx, kCentrePosition);
    LoadOffsetDacs(ctx);
    SetReference(ctx, 0);
    ctx.Flush();
    DelayMs(kDacSettleMs);

    // Runs the full five rounds whatever the verdict. The extra capture afterwards is needed
    // because the last round loaded new offsets after its own measurement.
    for (int n = 0; n < kFirstSeries; ++n)
        OffsetConvergeStep(ctx, args, buffers);
    CalibrationCapture(ctx, args, buffers);
    StoreZeroLevels(ctx);

    // Gain trims against the reference step of each position's range.
    LoadOffsetDacs(ctx);
    const int positions = ctx.ChannelCount() == 8 ? 8 : 4;
    for (int k = 0; k < positions; ++k) {
        // In one-channel mode an odd position uses the reference code of its even neighbour, so
        // position 3 takes that of 2.
        const int refPosition = (ctx.OneChannel() && k % 2 == 1) ? k - 1 : k;
        SetReference(ctx, ctx.St(state::kReferenceCode + static_cast<std::size_t>(refPosition)));
        if (k == 0)
            for (int code = 0; code < 8; ++code)
                SetChannelOffset(ctx, kCentrePosition, code);
        if (k != 4)
            DelayMs(kStepSettleMs);
        CalibrationCapture(ctx, args, buffers);
        ctx.Usb().UsbFlushQueue();
        ctx.St(GainTrimElement(k)) = GainTrimFor(U(ctx.St(Z(k))) - U(ctx.St(M(k))));
    }
    // The trims have changed since the traces were centred, so the reference is removed and a
    // second series centres them again, stopping at the first converged round or after four.
    SetReference(ctx, 0);
    CentreOffsets(ctx, kCentrePosition);
    LoadOffsetDacs(ctx);
    ctx.Flush();
    DelayMs(kStepSettleMs);

    for (int n = 0; n < kSecondSeries; ++n)
        if (OffsetConvergeStep(ctx, args, buffers))
            break;
    StoreZeroLevels(ctx);

    std::array<int32_t, 16> mLow{};
    // Low side first: its pass fills mLow, which the high-side pass reads when it builds the
    // tables.
    for (bool highSide : {false, true}) {
        CentreOffsets(ctx, highSide ? kHighSidePosition : kLowSidePosition);
        LoadOffsetDacs(ctx);
        DelayMs(kStepSettleMs);
        CalibrationCapture(ctx, args, buffers);
        for (int k = 0; k < 8; ++k)
            for (int stream = 0; stream < 2; ++stream)
                GainCorrection(ctx, highSide, k, stream, mLow);
    }
    ctx.Flush();
    ctx.Sh(shadow::kRecalDue) = 0;
}

} // namespace dsow3
