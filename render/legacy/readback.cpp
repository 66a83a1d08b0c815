/*
 * Turns the boards' sample memory into rows and then into one number, the trigger adjustment.
 * ReadBack runs the steps in a fixed order: copy, smooth, search for trigger crossings, measure
 * the distance from the trigger position, clamp and write. The search works on smoothed samples,
 * so swapping those two steps would move the marks. Analog marks pass through the context, which
 * holds their positions, phases and count, and FirstUsableMark picks from there. The stored
 * positions count from the raw base, not from the start of the row.
 */
#include "render/legacy/readback.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "render/legacy/capture_setup.h"
#include "render/legacy/models.h"
#include "render/legacy/trigger.h"
#include "scopecore/crossing_phase.h"
#include "scopecore/smoothing.h"

namespace outr5::legacy {

namespace {

using scopecore::RateRange;
inline constexpr scopecore::SmoothingStages kStages{{RateRange(0, 1) | RateRange(3, 12)},
                                                    {RateRange(0, 1) | RateRange(3, 10)},
                                                    {RateRange(0, 1) | RateRange(3, 10)}};
inline constexpr int kStrongSmoothing = 3;
inline constexpr int kWeakSmoothing = 2;

inline constexpr std::size_t kRealTimeMarks = 2;
inline constexpr std::size_t kEtMarks = state::kPassTableSize;
inline constexpr int32_t kFineSteps = 80;
inline constexpr int32_t kFineStepsG2 = 200;
inline constexpr int32_t kFineStepsOneChannel = 50;
inline constexpr int32_t kFineStepsOneChannelG2 = 100;
inline constexpr int32_t kStartLead = 8; // added when trigger position / f is below 9
inline constexpr int32_t kStartLeadBelow = 9;
inline constexpr std::size_t kExtremeWindow = 250;
// After a mark the search jumps ahead by this much, so two marks of one search lie at least 31
// samples apart on a falling slope and 51 on a rising one.
inline constexpr std::size_t kResumeFalling = 31;
inline constexpr std::size_t kResumeRising = 51;
inline constexpr int32_t kLogicFirst = 5;
inline constexpr int32_t kLogicEnd = 170;

inline constexpr uint32_t kUsableDistance = 15;
inline constexpr uint32_t kUsableDistanceOneChannel = 30;
inline constexpr uint32_t kOneChannelLimit = 250;
inline constexpr int32_t kOneChannelFallback = 30;
inline constexpr uint32_t kNormalLimit = 151;
inline constexpr int32_t kDefaultAdjust = 20;
inline constexpr uint32_t kSmallestAdjust = 8;

// The longest block a read-back asks for: 1 MiB, doubled in one-channel mode.
inline constexpr std::size_t kLongestBlock = 2 * 1048576;

// The library's scratch for one pair's memory: two analog streams and the logic stream. Static
// storage of three of the longest block, so that no export allocates.
std::array<uint8_t, 3 * kLongestBlock>& Scratch() {
    // One buffer serves each pair in turn, so a pair's streams must be copied out before the next
    // pair is read.
    static std::array<uint8_t, 3 * kLongestBlock> scratch;
    return scratch;
}

void CopyInto(Row row, std::size_t at, const uint8_t* from, std::size_t count, std::size_t limit) {
    // The copy stops at the row's end or at `limit`, whichever comes first: with a row of 1000, a
    // limit of 800, `at` 700 and a count of 200, 100 bytes are copied. The test below also keeps
    // end - at from wrapping.
    const std::size_t end = std::min(row.size, limit);
    if (!row || at >= end)
        return;
    std::memcpy(row.data + at, from, std::min(count, end - at));
}

// Each pair's memory answers its selector with the block of its first position, then of its
// second, then its logic stream; the rows take them from the base on.
void ReadMemory(Context& ctx, const CaptureArgs& args, const std::array<Row, kRowCount>& rows,
                std::size_t base, std::size_t block, std::size_t limit) {
    if (!ctx.Usb3())
        return;
    // The bound also keeps the three streams of one pair, 3 x block bytes, within the scratch
    // array.
    if (block > kLongestBlock)
        return; // a record longer than any the boards hold is not read
    const int pairs = GroupPositions(args.model) / 2;
    auto& scratch = Scratch();
    for (int pair = 0; pair < pairs; ++pair) {
        const std::size_t p = static_cast<std::size_t>(pair);
        // A read that returns 0 skips this pair: its rows keep what they held, and the next pair
        // is still read.
        if (ctx.Usb().UsbReadBlock(usbbridge::kPairSelectors[p], static_cast<uint32_t>(3 * block),
                                   scratch.data()) == 0)
            continue;
        CopyInto(PositionRow(ctx, rows, 2 * pair), base, scratch.data(), block, limit);
        CopyInto(PositionRow(ctx, rows, 2 * pair + 1), base, scratch.data() + block, block, limit);
        CopyInto(rows[kLogicRow + p], base, scratch.data() + 2 * block, block, limit);
    }
}

// The first two fields are inputs. The flag is an output that describes the last candidate the
// search looked at, and ClampAdjustment uses it.
struct MarkSearch {
    std::size_t wanted;
    int32_t fineSteps;
    bool fellBackToExtreme = false;
};

void RecordMark(Context& ctx, std::size_t index, int32_t entry, uint8_t fine) {
    ctx.St(state::kPassTable + index) = entry;
    ctx.Sh(shadow::kMarkPhases + index) = fine;
}

// Analog marks on the trigger row from `start` to `end`; returns the number found.
std::size_t FindAnalogMarks(Context& ctx, const CaptureArgs& args, Row row, std::size_t base,
                            std::size_t start, std::size_t end, bool realTime, MarkSearch& search) {
    // Each round needs samples on both sides of the level. Falling at level 100 over 90, 120, 110,
    // 95: the 90 is skipped, 120 and 110 are passed, and 95 is the mark. The entry recorded is
    // that of the sample before it, relative to the base, and the phase places the crossing
    // between the two.
    end = std::min(end, row.size);
    const bool mask = MasksBitZero(args.rateIdx);
    const int level = args.t[0];
    const bool falling = args.slopes[args.trigSource] == 0;
    auto value = [&](std::size_t i) { return mask ? (row.data[i] & 0xFE) : row.data[i]; };
    std::size_t marks = 0;
    std::size_t t = start;
    while (marks < search.wanted && t < end) {
        // First leave the far side, then pass the near side while remembering its extreme.
        if (falling) {
            while (t < end && value(t) <= level)
                ++t;
        } else {
            while (t < end && value(t) > level)
                ++t;
        }
        std::size_t skipped = 0;
        std::size_t extreme = t;
        while (t < end && (falling ? value(t) >= level : value(t) <= level)) {
            // Within the first 250 samples of the near side this keeps the one closest to the far
            // side: the lowest for a falling slope, the highest for a rising one.
            if (skipped < kExtremeWindow &&
                (falling ? value(t) < value(extreme) : value(t) > value(extreme)))
                extreme = t;
            ++skipped;
            ++t;
        }
        std::size_t mark = t;
        search.fellBackToExtreme = false;
        // In real time, a near side longer than 250 samples gives its extreme as the mark, even if
        // a crossing follows or the row ends first. At exactly 250 the crossing still counts. In
        // equivalent time, reaching the end just stops the search.
        if (realTime && skipped > kExtremeWindow) {
            mark = extreme;
            search.fellBackToExtreme = true;
        } else if (t >= end) {
            break;
        }
        // The entry is mark - base - 1 and the phase reads the sample before the mark, so a mark
        // at the base itself would wrap the one and read before the block for the other.
        if (mark < base + 1 || mark < 1)
            break;
        const uint8_t fine = scopecore::CrossingPhase(row.data[mark - 1], row.data[mark], level,
                                                      !falling, search.fineSteps);
        RecordMark(ctx, marks, static_cast<int32_t>(mark - base - 1), fine);
        ++marks;
        t = mark + (falling ? kResumeFalling : kResumeRising);
    }
    return marks;
}

// The logic trigger's distance d from the search start (5..170).
int32_t FindLogicMark(const CaptureArgs& args, const std::array<Row, kRowCount>& rows,
                      std::size_t start) {
    // Logic rows 36 and 37 are the exports' rows 4 and 5; rows 38 and 39, which model 31's
    // search would compare, are not among the exports' rows and take no part.
    const bool second = GroupPositions(args.model) == 4;
    // Bits set in careMask are ignored. With pattern 0x05 and mask 0x0E the compare covers 0xF1,
    // so sample 0x0B matches: both sides reduce to 0x01. A missing row or an index past its end
    // never matches.
    auto matches = [&](std::size_t i) {
        auto equal = [&](Row row, uint8_t pattern, uint8_t careMask) {
            if (!row || i >= row.size)
                return false;
            return (row.data[i] & ~careMask & 0xFF) == (pattern & ~careMask & 0xFF);
        };
        return equal(rows[kLogicRow], args.t[0], args.t[1]) &&
               (!second || equal(rows[kLogicRow + 1], args.t[2], args.t[3]));
    };
    const bool rising = args.slopes[args.trigSource] == 0;
    int32_t d = kLogicFirst;
    std::size_t i = start + kLogicFirst;
    const std::size_t end = start + kLogicEnd;
    // With `rising` set, the two loops first leave a match that is already under way and then stop
    // where the next one begins; otherwise they stop where a match ends. A match beginning 12
    // samples after the start gives 12.
    while (i < end && matches(i) == rising) {
        ++i;
        ++d;
    }
    while (i < end && matches(i) != rising) {
        ++i;
        ++d;
    }
    return i < end ? d : kLogicEnd;
}

// Distances outside the usable range are replaced, not cut to the nearest bound. Normal mode keeps
// 8..150 and turns 151 into 20; one-channel mode keeps 8..250 and turns 251 into 30. A mark before
// the trigger position arrives here as a huge unsigned number and takes the same upper branch.
int32_t ClampAdjustment(Context& ctx, uint32_t a, bool realTime, bool fellBack) {
    if (ctx.OneChannel()) {
        if (a > kOneChannelLimit)
            a = kOneChannelFallback;
    } else if (a >= kNormalLimit) {
        a = kDefaultAdjust;
    }
    // This also covers a search without a mark, which arrives as 0 and becomes 20.
    if (a < kSmallestAdjust || (a == kSmallestAdjust && realTime && fellBack))
        a = kDefaultAdjust;
    if (ctx.DelayCountMode())
        a = kDefaultAdjust;
    return static_cast<int32_t>(a);
}

} // namespace

void SmoothRow(Row row, std::size_t base, std::size_t length, int32_t rateIdx, int strength) {
    if (row)
        scopecore::SmoothSamples(row.data, row.size, base, length, rateIdx, strength, kStages);
}

int FirstUsableMark(Context& ctx, int32_t trigPosOverF) {
    const int count = std::min<int>(ctx.Sh(shadow::kMarkCount), state::kPassTableSize);
    if (count == 0)
        return -1;
    const uint32_t least = ctx.OneChannel() ? kUsableDistanceOneChannel : kUsableDistance;
    // With the trigger at 100 and marks at 110 and 130, normal mode passes over the first (10 is
    // below 15) and returns index 1. A mark at 95 would wrap to a huge distance and be accepted.
    for (int m = 0; m < count; ++m)
        if (static_cast<uint32_t>(ctx.St(state::kPassTable + static_cast<std::size_t>(m)) -
                                  trigPosOverF) >= least)
            return m;
    return count - 1;
}

void ReadBack(Context& ctx, const CaptureArgs& args, const std::array<Row, kRowCount>& rows) {
    const bool oneChannel = ctx.OneChannel();
    const std::optional<EtParams> et = EquivalentTime(args.model, oneChannel, args.rateIdx);
    const std::size_t block =
        static_cast<std::size_t>(ReadbackBlockLength(args.recLen, args.model, oneChannel));
    const bool calibrating = ctx.CalibrationDue();

    // Raw samples land at the raw base during an equivalent-time sequence, and never reach the
    // merged record above it.
    std::size_t base = 0;
    // In real time the row sizes alone bound the copy.
    std::size_t limit = SIZE_MAX;
    if (et) {
        const RecordRegion region = RecordOf(ctx, 0);
        // Without a valid region the limit is 0, so nothing is copied, smoothed or searched for
        // analog marks.
        limit = region.valid ? region.rawLimit : 0;
        const int32_t b = ctx.St(state::kRawBase);
        if (ctx.Sh(shadow::kEquivalentTime) == 1 && !calibrating && b >= 0 &&
            static_cast<std::size_t>(b) < limit)
            base = static_cast<std::size_t>(b);
    }
    ReadMemory(ctx, args, rows, base, block, limit);

    if (!calibrating) {
        // Just the first two positions are smoothed, and a calibration capture stays raw. The
        // inner min keeps the length from wrapping below zero.
        const int strength = MasksBitZero(args.rateIdx) ? kStrongSmoothing : kWeakSmoothing;
        for (int k = 0; k < 2; ++k)
            SmoothRow(PositionRow(ctx, rows, k), base,
                      std::min(block, limit - std::min(limit, base)), args.rateIdx, strength);
    }

    const int32_t f = et ? et->factor : 1;
    const bool g2 = IsG2(args.model);
    MarkSearch search{et ? kEtMarks : kRealTimeMarks,
                      oneChannel ? (g2 ? kFineStepsOneChannelG2 : kFineStepsOneChannel)
                                 : (g2 ? kFineStepsG2 : kFineSteps)};
    // The trigger position in raw samples: position 400 at factor 5 is 80. A position near the
    // start gets a lead, so 4 starts the search at base + 12, and a negative start is raised to 0.
    const int32_t tpf = args.trigPos / f;
    int64_t start = static_cast<int64_t>(tpf) + static_cast<int64_t>(base);
    if (tpf < kStartLeadBelow)
        start += kStartLead;
    start = std::max<int64_t>(start, 0);
    const std::size_t searchEnd = base + (et ? block / 2 : block);

    const bool logic =
        args.trigSource == kLogicSourceFirst || args.trigSource == kLogicSourceSecond;
    uint32_t distance = 0;
    if (logic) {
        distance =
            static_cast<uint32_t>(FindLogicMark(args, rows, static_cast<std::size_t>(start)));
    } else if (args.trigSource >= 0 && args.trigSource < 4) {
        Row row = PositionRow(ctx, rows, args.trigSource);
        const std::size_t marks =
            row ? FindAnalogMarks(ctx, args, row, base, static_cast<std::size_t>(start),
                                  std::min(searchEnd, limit), !et, search)
                : 0;
        // Stored before the call below, because FirstUsableMark takes the count from the shadow. A
        // missing row stores 0, which leads to the default adjustment.
        ctx.Sh(shadow::kMarkCount) = static_cast<uint8_t>(marks);
        const int m = FirstUsableMark(ctx, tpf);
        if (m >= 0)
            distance = static_cast<uint32_t>(
                ctx.St(state::kPassTable + static_cast<std::size_t>(m)) - tpf);
    } else {
        ctx.Sh(shadow::kMarkCount) = 0;
    }
    // One less than the distance, with 0 kept at 0 so that it cannot wrap: a mark at 130 with the
    // trigger at 100 gives 29.
    const uint32_t a = distance == 0 ? 0 : distance - 1;
    WriteAdjustment(args, ClampAdjustment(ctx, a, !et, search.fellBackToExtreme));
}

} // namespace outr5::legacy
