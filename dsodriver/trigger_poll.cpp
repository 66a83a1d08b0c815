/*
 * Polls a running capture and, for equivalent-time rates, builds one dense record out of several
 * sparse passes. PollCapture leaves early while a test mode runs, the predicted completion time is
 * ahead or the status bits show the capture unfinished; a real-time capture then ends there. An
 * equivalent-time pass is read into the module's internal rows, post-processed and merged by
 * MergePass at places set by each segment's phase. The segment count and slot counts outlive the
 * call, so merging goes on over later polls until enough segments are in and FinishRecord writes
 * the caller's rows.
 */
#include "dsodriver/trigger_poll.h"

#include <algorithm>
#include <array>

#include "dsodriver/et_merge.h"
#include "dsodriver/models.h"
#include "dsodriver/postprocess.h"
#include "dsodriver/readback.h"
#include "dsodriver/smoothing.h"
#include "platform/clock.h"
#include "scopecore/test_modes.h"

namespace dsow3 {

namespace {

inline constexpr std::size_t kShortOutput = 131072;
inline constexpr std::size_t kLongOutput = 262144;
// The comparison is strict: a record of exactly 256000 still gets the short output unless one
// channel is in use.
inline constexpr int32_t kLongRecordFrom = 256000;
inline constexpr int32_t kSegmentLimit = 15;
inline constexpr int32_t kSegmentLimitOneChannel = 30;
inline constexpr std::size_t kGapLead = 80;

struct RateSmoothing {
    uint8_t rateIdx;
    int strength;
    int averagings;
};
// Indexes absent here, such as 2 and 4, take strength 1 and no averaging from kOtherSmoothing.
inline constexpr std::array<RateSmoothing, 4> kFinishSmoothing{
    {{0, 10, 4}, {1, 10, 4}, {3, 4, 2}, {5, 1, 1}}};
inline constexpr RateSmoothing kOtherSmoothing{0, 1, 0};

// The patterns go to the DAC-data registers. Not flushed: the next status read sends the
// writes. The queue flushes itself before it would overflow, so polls that run for long never
// lose a write.
bool RunTestMode(DsoContext& ctx) {
    return scopecore::RunTestMode(ctx.Registers(), ctx.Sh(shadow::kTestMode),
                                  RegisterFamilyOf(Reg::Mode), &RegisterFamilyOf(Reg::DacData));
}

int MergedChannels(DsoContext& ctx) {
    const int channels = ctx.ChannelCount();
    return channels == 8 ? 8 : channels >= 4 ? 4 : 2;
}

// Gives nullptr for places outside the row, so the merge and copy loops can compute positions
// freely, negative ones included, and test the result.
uint8_t* At(const RowSpan& row, int64_t index) {
    return (index >= 0 && row.Holds(static_cast<std::size_t>(index)))
               ? row.data + static_cast<std::size_t>(index)
               : nullptr;
}

// Merges the crossing-aligned segments of the pass just read; returns whether the sequence has
// all the segments it needs.
bool MergePass(DsoContext& ctx, const CaptureArgs& args, const EquivalentTimeMatch& et,
               std::size_t length, const RowSpans& internal, DsoModule& module) {
    const int n = et.rate.phases;
    const int32_t limit = ctx.OneChannel() ? kSegmentLimitOneChannel : kSegmentLimit;
    const std::size_t count = module.passTable.count;
    const int32_t* crossings = &ctx.St(state::kCrossings);
    ctx.Sh(shadow::kEtComplete) = 0;
    const std::size_t first = FirstSegment(crossings, count, args.trigPosAdj / n, limit);
    // No segments yet means a new sequence, so the slot counts of the last one must not weigh in
    // its averages.
    if (ctx.Sh(shadow::kEtSegments) == 0)
        std::fill(module.slotCounts.begin(), module.slotCounts.begin() + n + 1, uint8_t{0});

    const int64_t u =
        static_cast<int64_t>(static_cast<uint32_t>(args.trigPosAdj) / static_cast<uint32_t>(n));
    const int64_t b = ctx.St(state::kMergedOffset);
    const int64_t raw = ctx.St(state::kRawPassOffset);
    const int merged = MergedChannels(ctx);
    const std::size_t steps = length / static_cast<std::size_t>(n);
    uint8_t& segments = ctx.Sh(shadow::kEtSegments);
    for (std::size_t k = first;
         k < first + et.rate.needed && first + k < count && segments < et.rate.needed; ++k) {
        const int slot = SlotOfPhase(module.passTable.phases[k], n, et.rate.step, et.phaseRange);
        // The number of segments already averaged into this slot. It weights the running mean: an
        // old value of 100 with c = 2 and a new sample of 104 give 304 / 3 = 101, rounded down.
        const int c = module.slotCounts[static_cast<std::size_t>(slot)];
        for (std::size_t m = 0; m < steps; ++m) {
            // One raw sample step spans n merged places, and the slot picks the place within them:
            // with n = 10 and slot 3, m = 2 lands on b + 3 and m = 3 on b + 13. At m = u + 2 the
            // source is the crossing itself, which lands on b + u * n + slot.
            const int64_t dst = b + (static_cast<int64_t>(m) - 2) * n + slot;
            const int64_t src = raw + crossings[k] - u - 2 + static_cast<int64_t>(m);
            const uint8_t* lead = At(internal[ctx.MappedChannel(0)], dst);
            if (lead == nullptr)
                continue;
            // A 0 in the first mapped channel marks the place as unfilled for every channel. It is
            // read before the inner loop because that loop writes this same byte.
            const bool empty = *lead == 0;
            for (int ch = 0; ch < merged; ++ch) {
                const RowSpan& row = internal[ctx.MappedChannel(ch)];
                uint8_t* d = At(row, dst);
                const uint8_t* s = At(row, src);
                if (d == nullptr || s == nullptr)
                    continue;
                *d = empty ? *s : static_cast<uint8_t>((*d * c + *s) / (c + 1));
            }
        }
        // Counted once per segment, after all its samples, so that c stays the same throughout the
        // segment.
        ++module.slotCounts[static_cast<std::size_t>(slot)];
        ++segments;
    }
    SetTimeOffsets(args.adjaddr, 0);
    return segments >= et.rate.needed;
}

void FinishRecord(DsoContext& ctx, const CaptureArgs& args, const EquivalentTimeMatch& et,
                  std::size_t length, const RowSpans& internal, DsoModule& module) {
    const int n = et.rate.phases;
    const int merged = MergedChannels(ctx);
    const int64_t b = ctx.St(state::kMergedOffset);
    const uint32_t u = static_cast<uint32_t>(args.trigPosAdj) / static_cast<uint32_t>(n);
    // The part of the trigger position that whole groups of n cannot express. Copying from b - r
    // puts it back: for position 1003 and n = 10, u is 100 and r is 3, so merged place b + 1000
    // becomes output 1003.
    const int64_t r = args.trigPosAdj - static_cast<int64_t>(u) * n;
    RateSmoothing smoothing = kOtherSmoothing;
    for (const RateSmoothing& s : kFinishSmoothing)
        if (s.rateIdx == args.rateIdx)
            smoothing = s;

    for (int ch = 0; ch < merged; ++ch) {
        const RowSpan& buffer = internal[ctx.MappedChannel(ch)];
        const RowSpan& row = args.rows[ctx.MappedChannel(ch)];
        // Filling starts ahead of b because the copy below begins r places before it.
        const int64_t from = std::max<int64_t>(b - static_cast<int64_t>(kGapLead), 0);
        FillGaps(buffer.data, buffer.size, static_cast<std::size_t>(from),
                 static_cast<std::size_t>(b) + length);
        // Copy out, cut at the caller's row.
        const std::size_t copied = std::min(length, row.size);
        for (std::size_t i = 0; i < copied; ++i) {
            const uint8_t* s = At(buffer, b - r + static_cast<int64_t>(i));
            row.data[i] = s != nullptr ? *s : 0;
        }
        // Zeroing the merged stretch makes its places read as empty when MergePass starts the next
        // sequence. It has to come after the copy.
        const std::size_t clearEnd = std::min(static_cast<std::size_t>(b) + length, buffer.size);
        if (buffer.data != nullptr && static_cast<std::size_t>(b) < clearEnd)
            std::fill(buffer.data + b, buffer.data + clearEnd, uint8_t{0});
        SmoothSamples(row.data, row.size, 0, copied, args.rateIdx, smoothing.strength);
        AverageThreePoints(row.data, copied, smoothing.averagings);
    }
    ctx.Sh(shadow::kEtComplete) = 1;
    SetTimeOffsets(args.adjaddr, 0);
    // A count of 0 tells the next MergePass to begin a new sequence and reset its slot counts.
    ctx.Sh(shadow::kEtSegments) = 0;

    // Logic rows: one raw logic byte per output group of N.
    const int32_t limit = ctx.OneChannel() ? kSegmentLimitOneChannel : kSegmentLimit;
    const std::size_t first = FirstSegment(&ctx.St(state::kCrossings), module.passTable.count,
                                           args.trigPosAdj / n, limit);
    // Starts at the same raw sample as the first merged segment of this last pass. It may be
    // negative; At then gives nullptr and the group is skipped.
    int64_t j = static_cast<int64_t>(ctx.St(state::kCrossings + first)) - u - 2;
    const int64_t raw = ctx.St(state::kRawPassOffset);
    const bool secondLogic = ctx.ChannelCount() == 4;
    // Each raw byte covers n output places: with n = 10 the first fills 0 to 9 and the next 10 to
    // 19. The last group is cut at the row's end.
    for (std::size_t g = 0; g < length; g += static_cast<std::size_t>(n), ++j) {
        for (std::size_t lane = 0; lane < 2; ++lane) {
            if (lane == 1 && !secondLogic)
                break;
            const RowSpan& row = args.rows[lane == 0 ? kRowLogic0 : kRowLogic1];
            const uint8_t* s = At(internal[lane == 0 ? kRowLogic0 : kRowLogic1], raw + j);
            if (row.data == nullptr || s == nullptr || g >= row.size)
                continue;
            std::fill(row.data + g, row.data + std::min(g + static_cast<std::size_t>(n), row.size),
                      *s);
        }
    }
}

} // namespace

uint8_t PollCapture(DsoContext& ctx, const CaptureArgs& args, const char* lvBits,
                    DsoModule& module) {
    if (RunTestMode(ctx))
        return kStatusPreTrigger;
    // The completion tick is a prediction or the time ForceComplete stored; before it the device's
    // status is not read.
    if (!platform::TickReached(platform::GetTickCount(),
                               static_cast<uint32_t>(ctx.St(state::kCompletionTick))))
        return kStatusPreTrigger;

    const uint16_t statusRegister = static_cast<uint16_t>(ctx.St(state::kStatusRegisterPoll));
    ctx.SetBits(Reg::Control, 0, kControlStatusSelect);
    ctx.ClearBits(Reg::TrigWords, 0, kWordsHold);
    // Raising and then clearing the strobe makes a pulse ahead of the status read, and the status
    // select has to be set before it.
    ctx.SetBits(Reg::TrigControl, 0, kTrigStrobe);
    ctx.ClearBits(Reg::TrigControl, 0, kTrigStrobe);
    if (ctx.ReadRegister(statusRegister) & kStatusWaiting)
        return kStatusWaitingForTrigger;
    ctx.ClearBits(Reg::TrigControl, 0, kTrigStrobe);
    // Completion is judged from a second read, made only once the waiting bit is clear, so a
    // triggered capture still filling reports kStatusTriggered.
    if (!(ctx.ReadRegister(statusRegister) & kStatusComplete))
        return kStatusTriggered;

    // No match means a real-time rate: the poll only reports completion, and the caller's rows are
    // left untouched.
    const auto et = FindEquivalentTime(args.modelCode, ctx.OneChannel(), args.rateIdx);
    if (!et) {
        if (ctx.ChannelCount() != 8) {
            ctx.Shadow(Reg::PowerReadMode) |= kPowerRealTimeDone;
            ctx.Write(Reg::PowerReadMode);
        }
        return kStatusDone;
    }

    ctx.Sh(shadow::kEtCapture) = 1;
    const RowSpans internal = module.InternalRows();
    const ReadbackTarget target{internal, ReadbackBase(ctx, kInternalBufferSize)};
    // A pass whose read failed merges nothing: the buffers would hold bytes of no capture.
    SmoothedPositions smoothed;
    // A failed read gives the same status as an unfinished merge; segments merged by earlier
    // passes stay counted.
    if (!ReadAllChannels(ctx, args, target, args.recLen, module.scratch, &smoothed))
        return kStatusPassMerged;
    PostProcessCapture(ctx, args, target, args.recLen, lvBits, module.passTable, smoothed);

    std::size_t length = (ctx.St(state::kRecordLength) > kLongRecordFrom || ctx.OneChannel())
                             ? kLongOutput
                             : kShortOutput;
    length += et->rate.extra;
    // The caller's rows are written only after this test passes, so they never receive a partly
    // merged record.
    if (!MergePass(ctx, args, *et, length, internal, module))
        return kStatusPassMerged;
    FinishRecord(ctx, args, *et, length, internal, module);
    return kStatusDone;
}

} // namespace dsow3
