/*
 * Decides whether a capture has completed and, at equivalent-time rates, builds one record out of
 * several captures. PollCapture checks the due tick and the status bits; a completed capture is
 * then read back, the next one set up, and MergeMarks spreads the samples over the internal rows.
 * Progress is kept between polls in the shadow's pass counter. Once that reaches the wanted
 * passes, a later completed poll runs FinishRecord, which fills gaps, copies the record to the
 * caller's rows, smooths it and resets the counter.
 */
#include "render/legacy/poll.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "render/legacy/capture_setup.h"
#include "render/legacy/models.h"
#include "render/legacy/readback.h"
#include "scopecore/test_modes.h"

namespace outr5::legacy {

namespace {

inline constexpr int kStrongFinish = 5;
inline constexpr int kWeakFinish = 3;

bool IsFastFinish(int32_t rateIdx) {
    return rateIdx == 0 || rateIdx == 1 || rateIdx == 3 || rateIdx == 4;
}
inline constexpr int32_t kWeightedFinishRate = 5;

// The patterns go to the mode registers themselves.
bool RunTestMode(Context& ctx) {
    return scopecore::RunTestMode(ctx.Registers(), ctx.Sh(shadow::kTestMode), kModeFamily, nullptr);
}

// Rows of the group's positions.
int GroupRows(Context& ctx, const CaptureArgs& args, const std::array<Row, kRowCount>& rows,
              Row (&out)[4]) {
    const int count = GroupPositions(args.model);
    for (int k = 0; k < count; ++k)
        out[k] = PositionRow(ctx, rows, k);
    return count;
}

// Merges the marks of the pass just read into the record; returns after the pass counter
// reaches P or the marks run out.
void MergeMarks(Context& ctx, const CaptureArgs& args, const EtParams& et, int32_t n,
                const std::array<Row, kRowCount>& rows) {
    const RecordRegion region = RecordOf(ctx, n);
    Row group[4];
    const int count = GroupRows(ctx, args, rows, group);
    Row first = group[0];
    // The hit counters lie in the first row's own buffer, so that row has to reach past them.
    if (!region.valid || !first || first.size < kHitCounts + kHitCountSize)
        return;
    uint8_t* hits = first.data + kHitCounts;
    const int32_t tpf = args.trigPos / et.factor;
    const int32_t b = ctx.St(state::kRawBase);
    const int marks = std::min<int>(ctx.Sh(shadow::kMarkCount), state::kPassTableSize);
    for (int m = FirstUsableMark(ctx, tpf); m >= 0 && m < marks; ++m) {
        if (ctx.Sh(shadow::kPassCounter) >= et.passes)
            break;
        const int32_t fine = ctx.Sh(shadow::kMarkPhases + static_cast<std::size_t>(m));
        // The slot of a fine position: steps of s beyond the first slot, which covers +-s/2.
        const int32_t steps = (fine + et.step / 2) / et.step;
        // With f = 20 and s = 4 a fine position of 5 gives (5 + 2) / 4 = 1 step and phase 19; a
        // larger fine position moves the samples to an earlier slot.
        const int32_t phase =
            std::clamp(et.factor - steps, 0, static_cast<int32_t>(kHitCountSize - 1));
        const int64_t h = hits[phase];
        // The 2 taken off here and the 2 in `k - 2` below cancel: k = 2 reads the raw sample at
        // raw base + mark - tpf and lands on record base + phase. Each further raw sample lands f
        // slots on.
        const int64_t source = static_cast<int64_t>(b) +
                               ctx.St(state::kPassTable + static_cast<std::size_t>(m)) - tpf - 2;
        for (int32_t k = 0; k < n / et.factor; ++k) {
            const int64_t from = source + k;
            const int64_t to =
                static_cast<int64_t>(region.base) + phase + static_cast<int64_t>(k - 2) * et.factor;
            // A source before the row or inside the record, or a target outside the record's
            // reach, is skipped.
            if (from < 0 || static_cast<std::size_t>(from) >= region.rawLimit ||
                to < static_cast<int64_t>(region.base - kMergeReach) ||
                static_cast<std::size_t>(to) >= region.end)
                continue;
            for (int r = 0; r < count; ++r) {
                if (!group[r] || group[r].size < region.end)
                    continue;
                uint8_t& target = group[r].data[to];
                const int64_t sample = group[r].data[from];
                // Zero marks an empty slot, which takes the sample as it is; otherwise this is a
                // running mean over h earlier hits: 100 with h = 3 and a sample of 120 gives (300
                // + 120) / 4 = 105.
                target = target == 0 ? static_cast<uint8_t>(sample)
                                     : static_cast<uint8_t>((target * h + sample) / (h + 1));
            }
        }
        // Held at 255: a wrap to 0 would make the next sample replace the mean instead of joining
        // it.
        if (hits[phase] < 0xFF)
            ++hits[phase];
        // Counts marks, not polls, so one capture can advance it several times.
        ++ctx.Sh(shadow::kPassCounter);
    }
}

// Works in place, so the left neighbour is already averaged: 0, 90, 0, 0 becomes 0, 30, 10, 0. The
// first and last samples stay.
void ThreePointMean(Row row, std::size_t length) {
    const std::size_t end = std::min(length, row.size);
    for (std::size_t i = 1; i + 1 < end; ++i)
        row.data[i] = static_cast<uint8_t>((row.data[i - 1] + row.data[i] + row.data[i + 1]) / 3);
}

void WeightedMean(Row row, std::size_t length) {
    const std::size_t end = std::min(length, row.size);
    for (std::size_t i = 1; i + 1 < end; ++i)
        row.data[i] =
            static_cast<uint8_t>((row.data[i - 1] + 4 * row.data[i] + row.data[i + 1]) / 6);
}

uint8_t FinishRecord(Context& ctx, const CaptureArgs& args, const EtParams& et, int32_t n,
                     const std::array<Row, kRowCount>& rows) {
    const RecordRegion region = RecordOf(ctx, n);
    Row group[4];
    const int count = GroupRows(ctx, args, rows, group);
    const int32_t f = et.factor;
    const int32_t tpf = args.trigPos / f;
    const std::size_t length = static_cast<std::size_t>(std::max(n, 0));
    if (region.valid && group[0] && group[0].size >= region.end) {
        FillGaps(group[0], group, count, region.base - kRecordLead, region.end);
        // The copy starts trigger position mod f before the record base.
        const int32_t lead = ((args.trigPos % f) + f) % f;
        // The lead is in 0..f - 1 even for a negative trigger position: with f = 20, 45 gives 5
        // and -3 gives 17.
        const std::size_t from = region.base - static_cast<std::size_t>(lead);
        const std::size_t available = region.end - from;
        for (int k = 0; k < count; ++k) {
            Row out = PositionRow(ctx, args.callerRows, k);
            if (!out || !group[k])
                continue;
            std::memcpy(out.data, group[k].data + from, std::min({length, available, out.size}));
        }
    }
    const int strength = IsFastFinish(args.rateIdx) ? kStrongFinish : kWeakFinish;
    const std::size_t base = ctx.Sh(shadow::kEquivalentTime) == 1 && ctx.St(state::kRawBase) > 0
                                 ? static_cast<std::size_t>(ctx.St(state::kRawBase))
                                 : 0;
    for (int k = 0; k < count; ++k)
        SmoothRow(PositionRow(ctx, args.callerRows, k), base, length, args.rateIdx, strength);
    if (IsFastFinish(args.rateIdx)) {
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < count; ++k)
                if (Row out = PositionRow(ctx, args.callerRows, k))
                    ThreePointMean(out, length);
    } else if (args.rateIdx == kWeightedFinishRate) {
        for (int k = 0; k < 2; ++k)
            if (Row out = PositionRow(ctx, args.callerRows, k))
                WeightedMean(out, length);
    }
    ctx.Sh(shadow::kSequenceRestart) = 1;
    WriteAdjustment(args, 0);
    ctx.Sh(shadow::kPassCounter) = 0;

    // The logic rows: the raw pass from the first usable mark on, each sample repeated f times.
    const int m = FirstUsableMark(ctx, tpf);
    // With no usable mark the raw base stands in alone. With f = 20, outputs 0..19 take the raw
    // sample at `start` and 20..39 the one after it; positions outside the raw pass give 0.
    const int64_t start = static_cast<int64_t>(ctx.St(state::kRawBase)) +
                          (m >= 0 ? ctx.St(state::kPassTable + static_cast<std::size_t>(m)) : 0) -
                          tpf - 2;
    const std::size_t logicRows = count == 4 ? 2 : 1;
    for (std::size_t r = 0; r < logicRows; ++r) {
        const Row raw = rows[kLogicRow + r];
        const Row out = args.callerRows[kLogicRow + r];
        if (!raw || !out || !region.valid)
            continue;
        const std::size_t end = std::min(length, out.size);
        for (std::size_t i = 0; i < end; ++i) {
            const int64_t from = start + static_cast<int64_t>(i) / f;
            out.data[i] =
                from >= 0 && static_cast<std::size_t>(from) < region.rawLimit ? raw.data[from] : 0;
        }
    }
    ctx.Sh(shadow::kRecordMerged) = 1;
    return kPollComplete;
}

} // namespace

// The reference row alone decides where the gaps are, and the other rows are filled at those
// indexes even where they hold a sample. A genuine 0 in the reference counts as a gap.
void FillGaps(Row reference, const Row* rows, int rowCount, std::size_t first, std::size_t end) {
    end = std::min(end, reference.size);
    std::size_t i = first;
    while (i < end) {
        if (reference.data[i] != 0) {
            ++i;
            continue;
        }
        std::size_t run = i;
        while (run < end && reference.data[run] == 0)
            ++run;
        if (run >= end)
            break; // a run that does not end at a sample stays empty
        const std::size_t k = run - i;
        for (int r = 0; r < rowCount; ++r) {
            Row row = rows[r];
            if (!row || row.size < end)
                continue;
            const int a = i > 0 ? row.data[i - 1] : 0;
            const int b = row.data[run];
            // The step is truncated to a signed byte, as the board's firmware kept it.
            const int step = static_cast<int8_t>((b - a) / static_cast<int>(k + 1));
            // Between 10 and 40 with k = 2 the step is 10 and the gap becomes 20, 30. The division
            // drops the remainder: from 10 to 15 the step is 1, giving 11, 12.
            for (std::size_t j = 1; j <= k; ++j)
                row.data[i + j - 1] = static_cast<uint8_t>(a + step * static_cast<int>(j));
        }
        i = run;
    }
}

uint8_t PollCapture(Context& ctx, const CaptureArgs& args) {
    if (RunTestMode(ctx))
        return kPollNotDue;
    const uint32_t due = static_cast<uint32_t>(ctx.St(state::kCompletionTick));
    if (!platform::TickReached(platform::GetTickCount(), due))
        return kPollNotDue;

    ctx.SetBits(kControlFamily, 0, kControlStatusSelect);
    ctx.SetBits(kTrigControlFamily, 0, kTrigStrobe);
    // The complete bit is read twice: with the strobe set it means still waiting, with the strobe
    // cleared it means done. With USB 3 the strobe is dropped before the first read, so a separate
    // bit reports waiting.
    uint8_t waitingBit = kStatusComplete;
    if (ctx.Usb3()) {
        ctx.ClearBits(kTrigControlFamily, 0, kTrigStrobe);
        waitingBit = kStatusWaitingUsb;
    }
    if (ctx.ReadNumbered(state::kStatusRegister) & waitingBit)
        return kPollWaiting;
    ctx.ClearBits(kTrigControlFamily, 0, kTrigStrobe);
    if (!(ctx.ReadNumbered(state::kStatusRegister) & kStatusComplete))
        return kPollFilling;

    ctx.Sh(shadow::kRecordMerged) = 0;
    const std::optional<EtParams> et = EquivalentTime(args.model, ctx.OneChannel(), args.rateIdx);
    // A real-time capture is complete as it stands; its samples are left for EndCapture to read.
    if (!et)
        return kPollComplete;

    const std::array<Row, kRowCount> rows = InternalRows(ctx);
    const int32_t n =
        PollBlockLength(ctx.St(state::kRecordLength), ctx.OneChannel()) + et->addition;
    if (ctx.Sh(shadow::kPassCounter) < et->passes) {
        // The read-back has to come before the set-up, which prepares the next capture.
        ReadBack(ctx, args, rows);
        SetUpCapture(ctx, args, rows);
        if (ctx.Sh(shadow::kPassCounter) < et->passes) {
            ctx.Sh(shadow::kSequenceRestart) = 0;
            MergeMarks(ctx, args, *et, n, rows);
            WriteAdjustment(args, 0);
            // Returned even when the merge reached the last pass: with 8 passes and 3 usable marks
            // per capture the counter goes 3, 6, 8, and the fourth completed poll finishes the
            // record.
            return kPollPassMerged;
        }
    }
    return FinishRecord(ctx, args, *et, n, rows);
}

} // namespace outr5::legacy
