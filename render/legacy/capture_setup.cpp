/*
 * Prepares the board for one capture and starts it. SetUpCapture first lets CheckCalibration
 * decide, clears the merged record when an equivalent-time capture cannot continue it, and
 * self-calibrates if that is due. Then it loads offsets and trigger, arms the four banks and
 * stores the tick at which the capture should be complete. RecordOf turns the record base and the
 * length from CaptureLength into bounds that stay below the hit counts.
 */
#include "render/legacy/capture_setup.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "render/legacy/calibration.h"
#include "render/legacy/front_end.h"
#include "render/legacy/models.h"
#include "render/legacy/trigger.h"
#include "scopecore/completion_delay.h"

namespace outr5::legacy {

namespace {

inline constexpr int32_t kPositionScaleLow = 98; // per cent, below the centre
inline constexpr int32_t kPositionScaleHigh = 99;
inline constexpr int32_t kCompletionLead = 100; // samples added to the trigger position

// The pass counter and rate index are set even when the record base is invalid; storing the index
// keeps the next call at this rate from clearing again on its account. Rows too small for the
// region are skipped.
void ClearRecord(Context& ctx, const CaptureArgs& args, const std::array<Row, kRowCount>& rows,
                 int32_t n) {
    ctx.Sh(shadow::kPassCounter) = 0;
    ctx.Sh(shadow::kCalRateIdx) = static_cast<uint8_t>(args.rateIdx);
    const RecordRegion region = RecordOf(ctx, n);
    if (!region.valid)
        return;
    if (Row first = PositionRow(ctx, rows, 0); first && first.size >= kHitCounts + kHitCountSize)
        std::memset(first.data + kHitCounts, 0, kHitCountSize);
    for (int k = 0; k < GroupPositions(args.model); ++k) {
        Row row = PositionRow(ctx, rows, k);
        if (row && region.end <= row.size)
            std::memset(row.data + region.base - kRecordLead, 0,
                        region.end - (region.base - kRecordLead));
    }
}

} // namespace

// With base 525312 a length of 10000 ends at 535312, while one above 263683 stops at the hit
// counts, 788995. A negative length gives an empty record.
RecordRegion RecordOf(Context& ctx, int32_t length) {
    // The base comes from the caller's record: it must leave room for the merge's reach before
    // it and lie below the hit counts.
    const int32_t e = ctx.St(state::kRecordBase);
    if (e < static_cast<int32_t>(kMergeReach) || static_cast<std::size_t>(e) >= kHitCounts)
        return {false, 0, 0, 0};
    const std::size_t base = static_cast<std::size_t>(e);
    const std::size_t end =
        std::min(base + static_cast<std::size_t>(std::max(length, 0)), kHitCounts);
    return {true, base, end, base - kMergeReach};
}

int32_t CaptureLength(Context& ctx, const CaptureArgs& args) {
    int32_t n = CaptureBlockLength(args.recLen, args.model, ctx.OneChannel());
    if (auto et = EquivalentTime(args.model, ctx.OneChannel(), args.rateIdx))
        n += et->addition;
    return n;
}

void SetUpCapture(Context& ctx, const CaptureArgs& args, const std::array<Row, kRowCount>& rows) {
    if (ctx.Sh(shadow::kResetRequest) == 1) {
        ctx.Sh(shadow::kCalDue) = 1;
        ctx.Sh(shadow::kResetRequest) = 0;
    }
    ctx.St(state::kRecordLength) = args.recLen;
    const bool et = IsEquivalentTime(ctx, args);
    const int32_t n = CaptureLength(ctx, args);
    ctx.Sh(shadow::kEquivalentTime) = et ? 1 : 0;

    CheckCalibration(ctx, args.rateIdx, args.channels);
    // Must come before SelfCalibrate, which lowers the due flag. The rate test catches a change
    // between shared rates, which by itself makes no calibration due.
    if (et && (ctx.Sh(shadow::kCalDue) != 0 || ctx.Sh(shadow::kSequenceRestart) != 0 ||
               ctx.Sh(shadow::kCalRateIdx) != args.rateIdx))
        ClearRecord(ctx, args, rows, n);

    SetChannelGain(ctx, args.channels);
    if (ctx.Sh(shadow::kCalDue) == 1) {
        uint8_t relay[4], gain[4];
        for (std::size_t p = 0; p < 4; ++p) {
            relay[p] = ctx.Sh(shadow::kRelaySaved + p) = ctx.Sh(shadow::kRelay + p);
            gain[p] = ctx.Sh(shadow::kGainSaved + p) = ctx.Sh(shadow::kGain + p);
        }
        SelfCalibrate(ctx, args.model, args.rateIdx, args.channels, args.thresholds);
        // SelfCalibrate leaves the ground bits set; without this the capture would run with
        // grounded inputs.
        for (std::size_t p = 0; p < 4; ++p) {
            ctx.Sh(shadow::kRelay + p) = relay[p];
            ctx.Sh(shadow::kGain + p) = gain[p];
        }
        LoadFrontEnd(ctx);
    }
    // StoreCheck does not refresh this byte, so without this line a mode change would make a
    // calibration due again on later calls.
    ctx.Sh(shadow::kCalOneChannel) = ctx.Sh(shadow::kOneChannel);

    for (int code = 0; code < 4; ++code) {
        const std::size_t channel = ctx.MappedChannel(code);
        // VOffDex is 0..255; other values are taken modulo 256.
        const int32_t u = (args.VOffDex[channel] & 0xFF) ^ 0xFF;
        // The position is mirrored, then drawn in towards 128: 55 becomes 200, and 128 + 72 * 99 /
        // 100 gives 199.
        const int32_t scale = u < 128 ? kPositionScaleLow : kPositionScaleHigh;
        SetChannelOffset(ctx, args.channels, (u - 128) * scale / 100 + 128, code);
    }
    LoadOffsetDacs(ctx, args.model, args.thresholds);

    const bool logicSource =
        args.trigSource == kLogicSourceFirst || args.trigSource == kLogicSourceSecond;
    const bool analogSource = args.trigSource >= 0 && args.trigSource < 8;
    const uint8_t slope = (logicSource || analogSource) ? args.slopes[args.trigSource] : 0;
    SetupTrigger(ctx, args.trigSource, args.t, slope, args.rateIdx);
    LoadTriggerDelay(ctx, args.model, args.rateIdx, args.trigPos, args.depth);

    // Banks 2 and 3 get only the shared bits, while bank 1 keeps its other bits too. Only shadows
    // change here; the loop below writes them out.
    const uint8_t m = ctx.Shadow(kTrigControlFamily, 0) & kTrigBankShared;
    ctx.Shadow(kTrigControlFamily, 2) = m;
    ctx.Shadow(kTrigControlFamily, 3) = m;
    ctx.Shadow(kTrigControlFamily, 1) =
        static_cast<uint8_t>((ctx.Shadow(kTrigControlFamily, 1) & ~kTrigBankShared) | m);
    for (int i = 0; i < 4; ++i) {
        ctx.Put(kTrigControlFamily, i,
                static_cast<uint8_t>((ctx.Shadow(kTrigControlFamily, i) & ~kTrigDelayLoad) |
                                     kTrigArmed));
        ctx.ClearBits(kModeFamily, i, kModeReadSelect);
        ctx.ClearBits(kControlFamily, i, kControlStatusSelect | kControlStart);
        ctx.SetBits(kControlFamily, i, kControlStart);
    }
    ctx.FlushUsb();

    int64_t p = args.trigPos;
    if (ctx.OneChannel())
        p = IsG2(args.model) ? 2 * p : p / 2;
    // Read after the flush, so that the expected duration counts from the arming writes.
    const uint32_t now = platform::GetTickCount();
    if (ctx.DelayCountMode()) {
        ctx.St(state::kCompletionTick) = static_cast<int32_t>(now);
        return;
    }
    // At 1000 ns per sample and p = 9900, the 10000 samples take 10 ms; a delay of 10 is stored as
    // now + 11.
    const int32_t delay =
        scopecore::BoundedDelayMs(SamplePeriodNs(args.clockSrc, args.rateIdx) *
                                  static_cast<double>(p + kCompletionLead) / scopecore::kNsPerMs);
    ctx.St(state::kCompletionTick) = static_cast<int32_t>(now + 1 + static_cast<uint32_t>(delay));
}

} // namespace outr5::legacy
