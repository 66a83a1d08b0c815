/*
 * Turns one gathered set of capture arguments into register writes and starts the acquisition.
 * CaptureSetup drives the sequence: it works on shadow bytes and state held in the context, runs a
 * self-calibration when the context asks for one, then programs level, time base, offsets and
 * trigger before Arm raises the start bit. Calibration borrows the time base, relays and gains, so
 * the capture's own settings are loaded after it. Finally the expected completion tick is stored
 * for later use, and the tick read after arming is returned.
 */
#include "dsodriver/capture_setup.h"

#include <algorithm>
#include <array>

#include "dsodriver/front_end.h"
#include "dsodriver/models.h"
#include "dsodriver/serial_frames.h"
#include "dsodriver/timebase.h"
#include "dsodriver/trigger_words.h"
#include "platform/clock.h"
#include "scopecore/completion_delay.h"

namespace dsow3 {

namespace {

inline constexpr int32_t kThresholdSpan = 166;
inline constexpr int32_t kThresholdFullScale = 4096;
inline constexpr int kCalibrationRate = 19;
inline constexpr int kExternalArmRate = 12;
inline constexpr uint32_t kCalibrationSettleMs = 30;
inline constexpr int32_t kLogicModeThreshold = 1800;
inline constexpr std::size_t kClearedLead = 80; // bytes cleared before the merged record
inline constexpr int32_t kCompletionBaseMs = 5;
inline constexpr int32_t kCompletionLead = 300;
inline constexpr int kSlowRatesFrom = 15;
inline constexpr int32_t kSlowRatesExtraMs = 50;

// A column the caller left out reads as zeros.
const int32_t* OrZeros(const int32_t* column) {
    // Static, so the returned pointer outlives the call; it has one zero per level, which lets
    // callers index it like a real column.
    static constexpr std::array<int32_t, kSequencerLevels> kZeros{};
    return column != nullptr ? column : kZeros.data();
}

// Clears from 80 bytes before the merged offset to `length` bytes past it, clipped to each row.
// With offset 100 and length 1000 that is bytes 20 to 1099.
void ClearMergedRegions(DsoContext& ctx, const CaptureArgs& args, std::size_t length) {
    const int channels = ctx.ChannelCount();
    const int merged = channels == 8 ? 8 : channels >= 4 ? 4 : 2;
    // Signed 64-bit, because an offset below 80 makes the start negative; it is then clamped to 0
    // without moving the end.
    const int64_t from = static_cast<int64_t>(ctx.St(state::kMergedOffset)) - kClearedLead;
    for (int k = 0; k < merged; ++k) {
        const RowSpan& row = args.rows[ctx.MappedChannel(k)];
        const int64_t begin = std::max<int64_t>(from, 0);
        const int64_t end = std::min<int64_t>(from + static_cast<int64_t>(length + kClearedLead),
                                              static_cast<int64_t>(row.size));
        if (row.data != nullptr && begin < end)
            std::fill(row.data + begin, row.data + end, uint8_t{0});
    }
}

void DownloadTriggerProgram(DsoContext& ctx, const CaptureArgs& args) {
    const SequencerColumns& c = args.columns;
    // Module state rather than per-call vectors: the export must not allocate (one capture runs
    // at a time on the caller's thread).
    static std::array<char, kSequencerLevels * kTriggerWordLength> table;
    static std::array<int32_t, kSequencerLevels> sources;
    // The buffers keep the previous capture's contents, so both are reset; a level skipped below
    // stays all 'X' with no source.
    table.fill('X');
    sources.fill(kSourceNone);
    const int32_t* trigseq = OrZeros(c.trigseq);
    const int32_t* mode = OrZeros(c.LvMode);
    for (std::size_t l = 0; l < kSequencerLevels; ++l) {
        const int32_t w = trigseq[l];
        // A word number outside the table is a level without a word.
        if (w < 1 || w > static_cast<int32_t>(kSequencerLevels))
            continue;
        // Word numbers count from 1 and select both the pattern and its source: trigseq[l] = 2
        // copies characters 256 to 511 and takes WordSrc[1]. The mode, in contrast, is indexed by
        // level.
        const std::size_t word = static_cast<std::size_t>(w - 1);
        if (args.trigBits != nullptr)
            std::copy_n(args.trigBits + word * kTriggerWordLength, kTriggerWordLength,
                        table.begin() + static_cast<std::ptrdiff_t>(l * kTriggerWordLength));
        if (mode[l] != kLevelModeDelay && c.WordSrc != nullptr)
            sources[l] = c.WordSrc[word];
    }
    const SequencerLevels levels{table.data(),         sources.data(),    mode,
                                 OrZeros(c.LvCount),   OrZeros(c.LvUnit), OrZeros(c.LvElse),
                                 OrZeros(c.LvEdgeEff), OrZeros(c.LvVolt)};
    SetTriggerWords(ctx, args.modelCode, levels, args.trigLogic);
}

void Arm(DsoContext& ctx) {
    const uint8_t m = ctx.Shadow(Reg::TrigControl, 0);
    // Byte 1 takes the shared bits from byte 0 and keeps its own others, while bytes 2 and 3 keep
    // nothing but the shared bits.
    uint8_t& second = ctx.Shadow(Reg::TrigControl, 1);
    second = static_cast<uint8_t>((m & kTrigBankShared) | (second & ~kTrigBankShared));
    ctx.Shadow(Reg::TrigControl, 2) = m & kTrigBankShared;
    ctx.Shadow(Reg::TrigControl, 3) = m & kTrigBankShared;
    ctx.Put(Reg::TrigControl, 0, static_cast<uint8_t>((m & ~kTrigDelayLoad) | kTrigArmed));
    ctx.Put(Reg::Mode, 0, static_cast<uint8_t>(ctx.Shadow(Reg::Mode) & ~kModeReadSelect));
    // The start bit must go low here; if it were still set from an earlier capture, setting it
    // below would make no edge.
    ctx.Put(
        Reg::Control, 0,
        static_cast<uint8_t>(ctx.Shadow(Reg::Control) & ~(kControlStatusSelect | kControlStart)));
    ctx.SetBits(Reg::Control, 0, kControlStart); // the rising edge starts the acquisition
}

} // namespace

int32_t ThresholdCode(int32_t v_tshd) {
    // The product is formed in 64 bits and the division truncates toward zero: 83 gives 2048, 100
    // gives 1628. Inputs above 166 give negative codes, as nothing clamps them.
    return static_cast<int32_t>(
        (static_cast<int64_t>(kThresholdSpan - v_tshd) * kThresholdFullScale) / kThresholdSpan);
}

// Scales the corrected position plus 300 by the clock period in nanoseconds. If the bounded part
// comes to 10 ms, the result is 15 ms below rate index 15 and 65 ms from there on.
int32_t CompletionDelayMs(int clockSrc, int rateIdx, int64_t correction) {
    const double period = TimebaseRate(clockSrc, rateIdx);
    int32_t n = kCompletionBaseMs +
                scopecore::BoundedDelayMs(static_cast<double>(correction + kCompletionLead) *
                                          period / scopecore::kNsPerMs);
    if (rateIdx >= kSlowRatesFrom)
        n += kSlowRatesExtraMs;
    return n;
}

int32_t CaptureSetup(DsoContext& ctx, const CaptureArgs& args, CalibrationBuffers& buffers) {
    uint8_t& power = ctx.Shadow(Reg::PowerReadMode);
    power = args.trigBoardSource != 0 ? (power | kPowerTriggerBoard)
                                      : static_cast<uint8_t>(power & ~kPowerTriggerBoard);
    ctx.Write(Reg::PowerReadMode);
    if (ctx.Sh(shadow::kRecalRequest) == 1) {
        ctx.Sh(shadow::kRecalDue) = 1;
        ctx.Sh(shadow::kRecalRequest) = 0;
    }
    ctx.St(state::kRecordLength) = args.recLen;

    const auto et = FindEquivalentTime(args.modelCode, ctx.OneChannel(), args.rateIdx);
    ctx.Sh(shadow::kEtCapture) = et ? 1 : 0;
    // A negative record length counts as 0; cast directly to an unsigned size it would become
    // huge.
    const std::size_t clearLength =
        static_cast<std::size_t>(std::max(args.recLen, 0)) + (et ? et->rate.extra : 0);

    uint8_t& control = ctx.Shadow(Reg::Control);
    control =
        args.bnc != 0 ? (control | kControlBnc) : static_cast<uint8_t>(control & ~kControlBnc);
    ctx.Write(Reg::Control);
    ctx.ClearBits(Reg::PowerReadMode, 0, kPowerRealTimeDone);

    NeedsRecalibration(ctx, args);
    // Equivalent-time segments build up over several captures. They restart, with cleared rows, on
    // a calibration, after a completed set or at a new rate; otherwise earlier segments stay.
    if (et && (ctx.Calibrating() || ctx.Sh(shadow::kEtComplete) != 0 ||
               args.rateIdx != ctx.Sh(shadow::kCalRateIdx))) {
        ctx.Sh(shadow::kEtSegments) = 0;
        ctx.Sh(shadow::kCalRateIdx) = static_cast<uint8_t>(args.rateIdx);
        ClearMergedRegions(ctx, args, clearLength);
    }

    const ChannelSettings settings{args.S_val, args.P_attn, args.Cp_val};
    SetChannelGain(ctx, settings);
    if (ctx.Calibrating()) {
        // Rate indexes below 19 calibrate at their own rate; higher ones, and any external clock,
        // use 19.
        const bool external = IsExternalClock(args.clockSrc);
        // The calibration always runs on the internal clock.
        SetTimebase(ctx, args.modelCode, kClockInternal,
                    (external || args.rateIdx >= kCalibrationRate) ? kCalibrationRate
                                                                   : args.rateIdx);
        // Relay and gain bytes are set aside so that the values chosen by SetChannelGain survive
        // the calibration.
        for (int pair = 0; pair < 4; ++pair) {
            ctx.Sh(shadow::kRelaySaved + pair) = ctx.Sh(shadow::kRelay + pair);
            ctx.Sh(shadow::kGainSaved + pair) = ctx.Sh(shadow::kGain + pair);
        }
        SelfCalibrate(ctx, args, buffers);
        for (int pair = 0; pair < 4; ++pair) {
            ctx.Sh(shadow::kRelay + pair) = ctx.Sh(shadow::kRelaySaved + pair);
            ctx.Sh(shadow::kGain + pair) = ctx.Sh(shadow::kGainSaved + pair);
        }
        // Restoring the shadow bytes is not enough: the front end is loaded from them again, then
        // given time to settle.
        LoadFrontEnd(ctx);
        ctx.Flush();
        DelayMs(kCalibrationSettleMs);
    }

    LoadLevelDac(ctx, 0, 0, ctx.St(state::kThresholdCode));
    // Needed even after a calibration, which may have left the internal clock and another rate
    // selected.
    SetTimebase(ctx, args.modelCode, args.clockSrc, args.rateIdx);
    ctx.Sh(shadow::kInterleaveLast) = ctx.Sh(shadow::kInterleave);

    for (int k = 0; k < 8; ++k) {
        const int32_t position = args.VOffDex != nullptr ? args.VOffDex[ctx.MappedChannel(k)] : 128;
        // For positions 0 to 255 this equals 256 minus the position: 128 stays 128, 0 gives 256
        // and 255 gives 1.
        SetChannelOffset(ctx, (position ^ 0xFF) + 1, k);
    }
    LoadOffsetDacs(ctx);
    DownloadTriggerProgram(ctx, args);
    LoadTriggerDelay(ctx, args.modelCode, args.rateIdx, args.trigPosAdj, args.depth);
    Arm(ctx);
    // With an external clock the time base is switched to index 12 after arming and then back; the
    // requested rate must come last.
    if (IsExternalClock(args.clockSrc)) {
        SetTimebase(ctx, args.modelCode, args.clockSrc, kExternalArmRate);
        SetTimebase(ctx, args.modelCode, args.clockSrc, args.rateIdx);
    }
    ctx.Flush();

    int64_t correction = args.trigPosAdj;
    if (ctx.OneChannel()) {
        const int model = args.modelCode & 0xFF;
        // Single-channel captures rescale the position: 1000 becomes 2000 on models 42 and 43, 500
        // on others.
        correction = (model == 42 || model == 43) ? correction * 2 : correction / 2;
    }
    ctx.SetBits(Reg::TrigWords, 0, kWordsHold);
    if (ctx.Sh(shadow::kLogic8) == 1)
        LoadLevelDac(ctx, 0, 0, kLogicModeThreshold);
    ctx.Flush();

    const uint32_t now = platform::GetTickCount();
    const uint32_t delay =
        static_cast<uint32_t>(CompletionDelayMs(args.clockSrc, args.rateIdx, correction));
    // The unsigned sum may wrap with the tick counter, so this value is meaningful only through a
    // wrapped difference, not a plain comparison.
    ctx.St(state::kCompletionTick) = static_cast<int32_t>(now + delay);
    return static_cast<int32_t>(now);
}

} // namespace dsow3
