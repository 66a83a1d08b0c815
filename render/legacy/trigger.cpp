/*
 * Converts rates, delays and trigger settings into the words and control bits the boards take.
 * LoadTriggerDelay and LoadBoardWord share one pattern: save the shadows, open the load path,
 * clock the word in bit by bit, then put the saved values back with the armed bit set.
 * SetupTrigger relies on that restore: it prepares the slope in the shadow and lets LoadBoardWord
 * carry it through. SamplePeriodNs stands apart and touches no hardware state.
 */
#include "render/legacy/trigger.h"

#include "render/legacy/models.h"
#include "scopecore/sample_period.h"
#include "scopecore/serial_shift.h"

namespace outr5::legacy {

namespace {

inline constexpr double kUnlistedPeriodNs = 10;
inline constexpr int32_t kIndexWithOwnPeriod = 2;
inline constexpr double kOwnPeriodNs = 10;

struct Divisor {
    int32_t rateIdx;
    uint32_t other, g2;
};
inline constexpr std::array<Divisor, 6> kNormalDivisors{
    {{0, 80, 200}, {1, 40, 100}, {3, 20, 50}, {5, 8, 20}, {6, 4, 10}, {8, 2, 5}}};
inline constexpr std::array<Divisor, 5> kOneChannelDivisors{
    {{0, 50, 100}, {1, 25, 50}, {4, 10, 20}, {5, 5, 10}, {7, 2, 4}}};

inline constexpr std::array<uint8_t, 2> kExtendedDelayModels{38, 39};
inline constexpr std::array<uint8_t, 4> kCoarseDelayModels{34, 35, 38, 39};
inline constexpr uint32_t kExtendedDelayBit = 0x80000;
inline constexpr uint32_t kOneChannelLead = 90;
inline constexpr uint32_t kNormalLead = 60;
inline constexpr int kDelayBits = 15;
inline constexpr int kBoardWordBits = 17;
inline constexpr uint32_t kBoardWordFlag = 1u << 16;

// On a miss `divisor` keeps its value, and LoadTriggerDelay depends on this for its defaults.
template <std::size_t N>
bool FindDivisor(const std::array<Divisor, N>& table, int32_t model, int32_t rateIdx,
                 uint32_t& divisor) {
    for (const Divisor& d : table)
        if (d.rateIdx == rateIdx) {
            divisor = IsG2(model) ? d.g2 : d.other;
            return true;
        }
    return false;
}

// Control values of banks 0..3 per analog source; -1 leaves the bank's bits 6 and 7 clear.
struct SourceRow {
    std::array<int16_t, 4> control;
};
// Source s belongs to bank s / 2. That bank stays clear for an even source and gets 0x40 for an
// odd one, while the other three get 0xC0: source 5 puts 0x40 in bank 2.
inline constexpr std::array<SourceRow, 8> kAnalogSources{{
    {{-1, 0xC0, 0xC0, 0xC0}},
    {{0x40, 0xC0, 0xC0, 0xC0}},
    {{0xC0, -1, 0xC0, 0xC0}},
    {{0xC0, 0x40, 0xC0, 0xC0}},
    {{0xC0, 0xC0, -1, 0xC0}},
    {{0xC0, 0xC0, 0x40, 0xC0}},
    {{0xC0, 0xC0, 0xC0, -1}},
    {{0xC0, 0xC0, 0xC0, 0x40}},
}};
inline constexpr uint8_t kLogicControl = 0x80;

} // namespace

double SamplePeriodNs(int32_t clockSrc, int32_t rateIdx) {
    if (clockSrc != 0 && clockSrc != 1)
        return 0;
    // Answered before the shared list is asked, so a listed period for this index would have no
    // effect here.
    if (rateIdx == kIndexWithOwnPeriod)
        return kOwnPeriodNs;
    return scopecore::ListedPeriodNs(rateIdx).value_or(kUnlistedPeriodNs);
}

void LoadTriggerDelay(Context& ctx, int32_t model, int32_t rateIdx, int32_t count, int32_t depth) {
    // In this mode `count` goes to the counter as it is, without divisor, lead or base. The depth
    // bits below are still set.
    const bool raw = ctx.DelayCountMode() && !ctx.CalibrationDue();
    const bool oneChannel = ctx.OneChannel();
    uint32_t n = static_cast<uint32_t>(count);
    if (IsG2(model))
        n *= oneChannel ? 4u : 2u;
    uint32_t divisor = 1;
    FindDivisor(kNormalDivisors, model, rateIdx, divisor);
    if (oneChannel) {
        if (!ctx.DelayCountMode())
            n /= 2;
        // Runs second so that a one-channel entry replaces the normal one. An index missing from
        // this table, such as 3, keeps the divisor found above, and an index in neither table
        // keeps 1.
        FindDivisor(kOneChannelDivisors, model, rateIdx, divisor);
    }
    // Unsigned on purpose: the calibration measurement asks for -1023 samples.
    uint32_t q = n / divisor;
    if (IsIn(kExtendedDelayModels, model) && depth == 9)
        q += kExtendedDelayBit;
    q += oneChannel ? kOneChannelLead : kNormalLead;
    uint32_t w = (IsIn(kCoarseDelayModels, model) && depth == 9) ? q / 16 : q / 4;
    // A negative power of two: ORed into the word it sets all bits from its own upwards and leaves
    // the count the bits below, 7 for -128 and 8 for -256. Example with a model outside the
    // special lists, normal mode, index 5, count 4000, depth 6: 4000 / 8 = 500, plus 60 is 560, /
    // 4 = 140, / 2 = 70, and 70 | -128 is 0xFFFFFFC6.
    int32_t base = -256;
    if (model != 27) {
        w /= 2;
        base = -128;
    }
    // Cleared first so that no bit of an earlier depth survives. Depth 6 then sets neither, 7 the
    // level bit, 8 both and 9 the control bit alone.
    for (int i = 0; i < 4; ++i) {
        ctx.Shadow(kTrigLevelFamily, i) &= static_cast<uint8_t>(~kTrigLevelDeepRecord);
        ctx.Shadow(kTrigControlFamily, i) &= static_cast<uint8_t>(~kTrigDeepRecord);
    }
    if ((depth == 6 || depth == 7) && IsG2(model))
        base = -256;
    if (depth == 7 || depth == 8) {
        for (int i = 0; i < 4; ++i)
            ctx.Shadow(kTrigLevelFamily, i) |= kTrigLevelDeepRecord;
        // A deeper record leaves more bits to the count: -128 becomes -1024 at depth 7 and -16384
        // at depth 8. Depth 9 drops the base altogether.
        base *= depth == 7 ? 8 : 128;
    }
    if (depth == 8 || depth == 9)
        for (int i = 0; i < 4; ++i)
            ctx.Shadow(kTrigControlFamily, i) |= kTrigDeepRecord;
    if (depth == 9)
        base = 0;
    const uint32_t word = raw ? static_cast<uint32_t>(count) : (w | static_cast<uint32_t>(base));

    for (int i = 0; i < 4; ++i) {
        ctx.Shadow(kControlFamily, i) |= kControlDelaySelect;
        ctx.Write(kControlFamily, i);
        ctx.Write(kTrigControlFamily, i);
        ctx.Write(kTrigLevelFamily, i);
    }
    // Bank 0's registers double as the serial lines of the load, so their values are kept here and
    // put back after the shift.
    const uint8_t control = ctx.Shadow(kControlFamily);
    const uint8_t trigControl = ctx.Shadow(kTrigControlFamily);
    ctx.SetBits(kTrigControlFamily, 0, kTrigDelayLoad | kTrigClockPath);
    ctx.Put(kControlFamily, 0,
            static_cast<uint8_t>((control & kControlWordKeep) | kControlWordLoad));
    scopecore::ShiftClockedWord(ctx.Registers(), {kControlFamily, 0, kControlDelayData},
                                {kTrigControlFamily, 0, kTrigDelayClock}, word, kDelayBits);
    ctx.ClearBits(kControlFamily, 0, kControlDelayData);
    ctx.SetBits(kTrigControlFamily, 0, kTrigArmed);
    ctx.ClearBits(kTrigControlFamily, 0, kTrigDelayLoad);
    // The saved value predates arming, so the armed bit is added; without it the restore would
    // disarm the bank again.
    ctx.Shadow(kTrigControlFamily) = static_cast<uint8_t>(trigControl | kTrigArmed);
    ctx.Shadow(kControlFamily) = control;
    for (int i = 0; i < 4; ++i) {
        ctx.ClearBits(kTrigControlFamily, i, kTrigDelayLoad);
        ctx.ClearBits(kControlFamily, i, kControlDelayData);
    }
}

// Data goes over board b's own line, but strobe and clock come from board 0, which is why board
// 0's control value is saved as well.
void LoadBoardWord(Context& ctx, int b, uint32_t value) {
    const uint8_t control = ctx.Shadow(kControlFamily, b);
    const uint8_t trigControl = ctx.Shadow(kTrigControlFamily, b);
    const uint8_t trigLevel = ctx.Shadow(kTrigLevelFamily, b);
    const uint8_t control0 = ctx.Shadow(kControlFamily, 0);
    ctx.Shadow(kTrigLevelFamily, b) |= kTrigLevelWordLoad;
    // Bit 16 follows the mode and not the caller: 0x80FF goes out as 0x180FF in delay-count mode
    // outside calibration, and unchanged otherwise.
    value &= ~kBoardWordFlag;
    if (ctx.DelayCountMode() && !ctx.CalibrationDue())
        value |= kBoardWordFlag;
    ctx.Shadow(kTrigControlFamily, b) &= static_cast<uint8_t>(~kTrigArmed);

    ctx.Write(kTrigLevelFamily, b);
    ctx.SetBits(kTrigControlFamily, b, kTrigDelayLoad | kTrigDeepRecord | kTrigClockPath);
    ctx.Put(kControlFamily, b,
            static_cast<uint8_t>((ctx.Shadow(kControlFamily, b) & kControlWordKeep) |
                                 kControlWordLoad));
    ctx.Put(kControlFamily, 0,
            static_cast<uint8_t>((ctx.Shadow(kControlFamily, 0) & kControlWordKeep) |
                                 kControlWordLoad));
    // Two low-high strobes on board 0 come before the first data bit, whichever board is loaded.
    for (int pulse = 0; pulse < 2; ++pulse) {
        ctx.ClearBits(kTrigControlFamily, 0, kTrigStrobe);
        ctx.SetBits(kTrigControlFamily, 0, kTrigStrobe);
    }
    scopecore::ShiftClockedWord(ctx.Registers(), {kControlFamily, b, kControlDelayData},
                                {kTrigControlFamily, 0, kTrigDelayClock}, value, kBoardWordBits);
    ctx.SetBits(kTrigControlFamily, b, kTrigArmed);
    // Restores what the shadow held on entry, so slope and depth bits set by a caller beforehand
    // outlast the load.
    ctx.Put(kTrigControlFamily, b, static_cast<uint8_t>(trigControl | kTrigArmed));
    ctx.Put(kControlFamily, b, control);
    ctx.Put(kTrigLevelFamily, b, trigLevel);
    ctx.Put(kControlFamily, 0, control0);
}

void SetupTrigger(Context& ctx, int32_t source, const std::array<uint8_t, 8>& t, uint8_t slope,
                  int32_t rateIdx) {
    LoadBoardWord(ctx, 0, 0);
    // Changes the shadows alone. The loop further down writes them, once the source is known to be
    // supported.
    for (int i = 0; i < 4; ++i)
        ctx.Shadow(kControlFamily, i) &= static_cast<uint8_t>(~kControlSourceMask);
    const bool logic = source == kLogicSourceFirst || source == kLogicSourceSecond;
    if (!logic && (source < 0 || source > 7))
        return;
    for (int i = 0; i < 4; ++i) {
        const int16_t value = logic ? kLogicControl
                                    : kAnalogSources[static_cast<std::size_t>(source)]
                                          .control[static_cast<std::size_t>(i)];
        // A bank marked -1 keeps the cleared source bits but is still written, so an earlier
        // selection is removed there too.
        if (value >= 0)
            ctx.Shadow(kControlFamily, i) |= static_cast<uint8_t>(value);
        ctx.Write(kControlFamily, i);
    }
    if (!logic) {
        const int board = source / 2;
        // The level in the high byte over a full compare mask; at the rates that drop the
        // sample's lowest bit, that bit leaves both.
        constexpr uint32_t kFullMask = 0xFF;
        constexpr uint32_t kLowestBits = 0x101;
        // Level 0x81 gives 0x81FF, or 0x80FE at the rates that mask bit 0. An analog source uses
        // t[0] and none of the other trigger bytes.
        uint32_t value = static_cast<uint32_t>(t[0]) << 8 | kFullMask;
        if (MasksBitZero(rateIdx))
            value &= ~kLowestBits;
        // A reference to the shadow, so this must come before LoadBoardWord, which saves the value
        // on entry and writes it back at its end.
        uint8_t& trigControl = ctx.Shadow(kTrigControlFamily, board);
        trigControl =
            slope == 0
                ? static_cast<uint8_t>((trigControl & ~kTrigFallingSlope) | kTrigRisingSlope)
                : static_cast<uint8_t>((trigControl & ~kTrigRisingSlope) | kTrigFallingSlope);
        LoadBoardWord(ctx, board, value);
        return;
    }
    for (int b = 0; b < 4; ++b) {
        const uint8_t pattern = t[static_cast<std::size_t>(2 * b)];
        const uint8_t mask = t[static_cast<std::size_t>(2 * b + 1)];
        // Ignored bits become 0 in both halves: pattern 0x05 with mask 0x0E gives 0x01F1, the same
        // compare FindLogicMark makes on the samples.
        const uint32_t value = static_cast<uint32_t>(pattern & ~mask & 0xFF) << 8 |
                               static_cast<uint32_t>(~mask & 0xFF);
        uint8_t bits = static_cast<uint8_t>((ctx.Shadow(kTrigControlFamily, b) & ~kTrigSlopeBits) |
                                            kTrigArmed);
        if (slope != 0)
            bits |= kTrigSlopeBits;
        // Comes before the load for the same reason as in the analog case: LoadBoardWord restores
        // the slope bits it finds.
        ctx.Put(kTrigControlFamily, b, bits);
        LoadBoardWord(ctx, b, value);
    }
}

} // namespace outr5::legacy
