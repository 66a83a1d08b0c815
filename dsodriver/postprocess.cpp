/*
 * Finishes a capture once its rows are read: it smooths the analog rows, finds the trigger and
 * writes one time offset for the caller. The order matters, because the crossing search reads the
 * rows just smoothed. A logic trigger is looked for in the first logic row, an analog one in the
 * row of its channel, and both distances pass through the same clamp. Crossing positions go to the
 * context's state and their phases to the pass table, under the same index.
 */
#include "dsodriver/postprocess.h"

#include <algorithm>

#include "dsodriver/crossing_search.h"
#include "dsodriver/models.h"
#include "dsodriver/row_smoothing.h"
#include "dsodriver/trigger_words.h"

namespace dsow3 {

namespace {

// The loop that stores the crossings has no bound check of its own and relies on this equality.
static_assert(kMaxCrossings == state::kCrossingCapacity, "a search fills at most the pass table");

inline constexpr int kPostStrength = 2;
inline constexpr std::size_t kRealTimeCrossings = 4;
inline constexpr int kRealTimePhaseRange = 40;
inline constexpr int32_t kNearStartShift = 8; // added when the trigger lies near the start
inline constexpr int32_t kNearStart = 9;
inline constexpr int32_t kLogicScanFirst = 45;
inline constexpr int32_t kLogicScanEnd = 280;
inline constexpr int kMaskedRatesLast = 10;

// Applied after the offset is lowered by one; `above` is exclusive, `atMost` inclusive. In normal
// mode 151 becomes 150 and stays, 152 becomes 151 and is replaced by 35, and 25 or less ends as
// 24.
struct OffsetClamp {
    int32_t minimumGap; // crossings closer to the requested position are passed over
    int32_t above, aboveValue;
    int32_t atMost, atMostValue;
};
inline constexpr OffsetClamp kNormalClamp{30, 150, 35, 24, 24};
inline constexpr OffsetClamp kOneChannelClamp{60, 276, 60, 45, 45};

// The word text of level `level`: nullptr for a level without a word.
const char* WordOf(const CaptureArgs& args, const char* words, std::size_t level) {
    if (words == nullptr || args.columns.trigseq == nullptr)
        return nullptr;
    // Word numbers count from 1, so word 3 starts two word lengths in; 0 means the level has no
    // word.
    const int32_t w = args.columns.trigseq[level];
    if (w < 1 || w > static_cast<int32_t>(kSequencerLevels))
        return nullptr;
    return words + static_cast<std::size_t>(w - 1) * kTriggerWordLength;
}

bool HasCondition(const char* text) {
    if (text == nullptr)
        return false;
    // Looks at the whole word, while FindTriggerCondition takes its lane bits from the first eight
    // characters alone.
    return std::any_of(text, text + kTriggerWordLength,
                       [](char c) { return c == '0' || c == '1'; });
}

int32_t LogicTriggerOffset(const RowSpan& logic, int64_t t, const TriggerCondition& c) {
    // Both scans share one position and one end, so the result lies between 45 and 280. Places
    // outside the row count as 0.
    int64_t s = t + kLogicScanFirst;
    const int64_t end = t + kLogicScanEnd;
    auto matches = [&](int64_t i) {
        const uint8_t b = (i >= 0 && logic.Holds(static_cast<std::size_t>(i)))
                              ? logic.data[static_cast<std::size_t>(i)]
                              : 0;
        return (b & c.care) == c.value;
    };
    while (s < end && matches(s) != c.rising)
        ++s;
    while (s < end && matches(s) == c.rising)
        ++s;
    return static_cast<int32_t>(s - t);
}

} // namespace

TriggerCondition FindTriggerCondition(const CaptureArgs& args, const char* words) {
    TriggerCondition c;
    const SequencerColumns& col = args.columns;
    if (args.trigLogic == kTrigNone || col.trigseq == nullptr)
        return c;
    const bool noHighLane = (args.modelCode & 0xFF) == 38 || (args.modelCode & 0xFF) == 44;
    // Runs from the highest level down; the first level in use supplies the whole condition, and
    // lower ones are not looked at.
    for (std::size_t l = kSequencerLevels; l-- > 0;) {
        if (args.trigLogic == kTrigLogicGroup) {
            const char* text = WordOf(args, words, l);
            if (!HasCondition(text))
                continue;
            // Character k stands for bit k: a word starting "10X1" gives care 1 + 2 + 8 = 11 and
            // value 1 + 8 = 9.
            for (int k = 0; k < 8; ++k) {
                if (noHighLane && k >= 4)
                    continue;
                const auto lane = static_cast<uint8_t>(1U << k);
                if (text[k] == '1' || text[k] == '0')
                    c.care |= lane;
                if (text[k] == '1')
                    c.value |= lane;
            }
        } else {
            if (col.trigseq[l] == 0)
                continue;
            c.level = col.LvVolt != nullptr ? static_cast<uint8_t>(col.LvVolt[l]) : 0;
        }
        c.rising = col.LvEdgeEff != nullptr && col.LvEdgeEff[l] != 0;
        return c;
    }
    return c;
}

void SetTimeOffsets(int32_t* adjaddr, int32_t u) {
    if (adjaddr == nullptr)
        return;
    // Elements 8 to 35 lie between the two ranges and keep their values.
    std::fill(adjaddr, adjaddr + kAdjaddrAnalog, u);
    std::fill(adjaddr + kAdjaddrLogic, adjaddr + kAdjaddrSize, u);
}

void PostProcessCapture(DsoContext& ctx, const CaptureArgs& args, const ReadbackTarget& target,
                        int32_t length, const char* words, PassTable& passTable,
                        SmoothedPositions smoothed) {
    const bool oneChannel = ctx.OneChannel();
    const TriggerCondition condition = FindTriggerCondition(args, words);
    const std::size_t base = target.base;
    const std::size_t len = static_cast<std::size_t>(std::max(length, 0));
    auto rowOfPosition = [&](int p) -> const RowSpan& { return target.rows[ctx.MappedChannel(p)]; };

    if (!ctx.Calibrating()) {
        const int channels = ctx.ChannelCount();
        std::array<RowSpan, 8> rows;
        std::size_t count = 0;
        for (int p = 0; p < 8; ++p) {
            // Rows already smoothed during the read-back are left out, or they would be smoothed
            // twice.
            if (PositionSmoothed(p, channels, oneChannel) && !smoothed.Has(p))
                rows[count++] = rowOfPosition(p);
        }
        SmoothRows(std::span<const RowSpan>(rows.data(), count), base, len, args.rateIdx,
                   kPostStrength);
    }

    const auto et = FindEquivalentTime(args.modelCode, oneChannel, args.rateIdx);
    const int32_t n = et ? et->rate.phases : 1;
    // In equivalent time the position is divided by the phases per sample. With ten phases, 85
    // gives shift 8, below 9, so t is base + 16; 90 gives 9 and t is base + 9.
    const int32_t shift = args.trigPosAdj / n;
    int64_t t = static_cast<int64_t>(shift) + static_cast<int64_t>(base);
    if (shift < kNearStart)
        t += kNearStartShift;
    const OffsetClamp& clamp = oneChannel ? kOneChannelClamp : kNormalClamp;

    int64_t u;
    // Without a trigger the condition has no care bits, so every sample matches and the scan runs
    // to its end: 280, lowered to 279, is clamped to 35, or to 60 in one-channel mode.
    if (args.trigLogic == kTrigLogicGroup || args.trigLogic == kTrigNone) {
        u = LogicTriggerOffset(target.rows[kRowLogic0], t, condition);
    } else {
        // The trigger row: the channel position, on the second board when its source is set.
        // A position beyond the eight rows falls back to the position itself. A capture whose
        // search cannot run (no such row, or a start before the row) has no crossing of its
        // own: its offset is the near one, and no earlier capture's crossings place it.
        int position = args.trigLogic + (args.trigBoardSource != 0 ? 4 : 0);
        if (position > 7)
            position = args.trigLogic;
        if (position >= 0 && position <= 7 && t >= 0) {
            const RowSpan& row = rowOfPosition(position);
            // The last value halves the length in equivalent time: 4000 samples with base 100 give
            // 2100, against 4100 in real time.
            CrossingSearch search{condition.level,
                                  condition.rising,
                                  args.rateIdx <= kMaskedRatesLast,
                                  et ? et->phaseRange : kRealTimePhaseRange,
                                  et ? et->rate.crossingsWanted : kRealTimeCrossings,
                                  static_cast<std::size_t>(t),
                                  len / (et ? 2 : 1) + base};
            const Crossings found = FindCrossings(row.data, row.size, base, search);
            for (std::size_t k = 0; k < found.size(); ++k) {
                ctx.St(state::kCrossings + k) = found[k].position;
                passTable.phases[k] = found[k].phase;
            }
            passTable.count = static_cast<uint8_t>(found.size());
            u = int64_t{ctx.St(state::kCrossings)} - shift;
            // Takes the first crossing far enough from the requested position, or the last one
            // found if none is. In normal mode, shift 100 with crossings at 110, 125 and 140 gives
            // 10, 25, then 40, which is stored as 39.
            for (std::size_t k = 1; u < clamp.minimumGap && k < passTable.count; ++k)
                u = int64_t{ctx.St(state::kCrossings + k)} - shift;
        } else {
            passTable.count = 0;
            u = 0;
        }
    }

    if (u != 0)
        --u;
    if (u > clamp.above)
        u = clamp.aboveValue;
    else if (u <= clamp.atMost)
        u = clamp.atMostValue;
    SetTimeOffsets(args.adjaddr, static_cast<int32_t>(u));
}

} // namespace dsow3
