/*
 * Programs an oscilloscope's trigger through register shadows held in DsoContext. One path turns
 * each sequencer level into a four-byte word and clocks the words that carry a condition or a
 * delay into trigger memory, after putting the trigger source bits into the four control
 * registers. The other path computes a delay-counter preset, which also changes depth bits in the
 * clock and trigger-control shadows, then writes those shadows out and shifts the preset in. Both
 * paths edit the control shadows, so each keeps bits it does not own by masking rather than
 * assigning.
 */
#include "dsodriver/trigger_words.h"

#include "dsodriver/models.h"
#include "dsodriver/serial_frames.h"

namespace dsow3 {

namespace {

// Source bits ORed into control shadows 114..117 per trigger source; -1 adds nothing.
struct SourceBits {
    int source;
    std::array<int16_t, 4> bits;
};
// A source without a row, such as kTrigNone, adds no bits, so the source field stays cleared in
// all four control shadows.
inline constexpr std::array<SourceBits, 9> kSourceBits{{
    {0, {-1, 0x40, 0x40, 0x40}},
    {1, {0x20, 0x40, 0x40, 0x40}},
    {2, {0x40, -1, 0x40, 0x40}},
    {3, {0x60, 0x40, 0x40, 0x40}},
    {4, {0x40, 0x40, -1, 0x40}},
    {5, {0x40, 0x40, 0x40, 0x40}},
    {6, {0x40, 0x40, 0x40, -1}},
    {7, {0x40, 0x40, 0x40, 0x40}},
    {kTrigLogicGroup, {0x80, 0x80, 0x80, 0x80}},
}};

inline constexpr int kLevelModePulseShorter = 2;
inline constexpr int kLevelModePulseLonger = 3;
inline constexpr int kUnitOffset = 4;

// Fields of the four bytes of a trigger word.
inline constexpr uint8_t kB1CountBits = 0x3F;   // a logic source's count bits below its care bits
inline constexpr uint8_t kB2CountHigh = 0x0F;   // count bits 11..8, or care bits 5..2
inline constexpr uint8_t kB2PulseWidth = 0x10;  // pulse-width modes
inline constexpr uint8_t kB3SourceField = 0x1C; // source code; logic source: a flag and care bits
inline constexpr uint8_t kB3LogicSource = 0x10;
inline constexpr uint8_t kB3Edge = 0x20;
inline constexpr uint8_t kB3Else = 0x40;
inline constexpr uint8_t kB3Timed = 0x80; // Delay, or longer than a pulse width
inline constexpr uint32_t kCountBits = 0xFFF;

// Delay-counter bases: the no-instrument model counts twice as far.
inline constexpr int32_t kDelayBase = -256;
inline constexpr int32_t kDelayBaseNoInstrument = -512;
inline constexpr uint32_t kDelayOffsetNormal = 90;
inline constexpr uint32_t kDelayOffsetOneChannel = 110;

struct DepthShift {
    uint8_t model;
    uint8_t shift;
};
// Used for depth code 9 only. Each model appears once, so at most one shift applies, and a model
// not listed keeps the unshifted base.
inline constexpr std::array<DepthShift, 11> kDeepestShifts{{{44, 12},
                                                            {45, 12},
                                                            {46, 12},
                                                            {47, 12},
                                                            {50, 12},
                                                            {34, 10},
                                                            {35, 10},
                                                            {49, 10},
                                                            {38, 9},
                                                            {39, 9},
                                                            {48, 9}}};

} // namespace

// Packs one level without touching the device. B0 holds the compare value, B1 and B2 the negated
// count, B2 and B3 the unit, and B3 the source and flags. A logic source then gives up part of the
// count to make room for its care bits.
TriggerWord BuildTriggerWord(const SequencerLevels& levels, std::size_t level, bool oneChannel,
                             bool twoChannelModel) {
    const int source = levels.source[level];
    const int mode = levels.mode[level];
    const bool logic = source == kSourceLogic || (twoChannelModel && source == 2);
    uint8_t b0 = 0;
    uint8_t care = 0;
    bool condition = false;
    if (logic) {
        const char* text = levels.conditions + level * kTriggerWordLength;
        // Character k governs bit k. '1' and '0' both make the bit count, while other characters
        // leave it out of the comparison. "1X0" followed by five X gives b0 = 0x01 and care =
        // 0x05.
        for (std::size_t k = 0; k < kLogicPatternBits; ++k) {
            if (text[k] == '1')
                b0 |= static_cast<uint8_t>(1u << k);
            if (text[k] == '1' || text[k] == '0')
                care |= static_cast<uint8_t>(1u << k);
        }
        // A pattern without a single 0 or 1 is no condition, so the level is skipped unless its
        // mode is delay.
        condition = care != 0;
    } else if (source != kSourceNone) {
        b0 = static_cast<uint8_t>(levels.levelValue[level]);
        condition = true;
    }

    // The count is stored as a 12-bit two's complement negative: 100 becomes 0xF9C, so B1 gets
    // 0x9C and the low half of B2 gets 0xF. Both 0 and 4096 give 0.
    const uint32_t negCount = (0u - static_cast<uint32_t>(levels.count[level])) & kCountBits;
    // The offset unit is split over two bytes, its low three bits in B2 bits 7..5 and the next two
    // in B3 bits 1..0. Unit 5 becomes 9, which gives 0x20 in B2 and 0x01 in B3.
    const uint32_t unit = static_cast<uint32_t>(levels.unit[level] + kUnitOffset);
    int code = source;
    if (oneChannel && source == 0)
        code = 1;
    else if (twoChannelModel && source == 2)
        code = kSourceLogic;

    uint8_t b1 = static_cast<uint8_t>(negCount);
    uint8_t b2 = static_cast<uint8_t>((negCount >> 8) & kB2CountHigh);
    b2 |= static_cast<uint8_t>((unit & 7) << 5);
    if (mode == kLevelModePulseShorter || mode == kLevelModePulseLonger)
        b2 |= kB2PulseWidth;
    uint8_t b3 = static_cast<uint8_t>((unit >> 3) & 3);
    b3 |= static_cast<uint8_t>((code & 7) << 2);
    if (levels.edgeFlag[level] == 1)
        b3 |= kB3Edge;
    if (levels.elseFlag[level] == 1)
        b3 |= kB3Else;
    // The longer pulse mode sets this bit as well as kB2PulseWidth; the shorter mode sets only the
    // latter, and delay only this one.
    if (mode == kLevelModeDelay || mode == kLevelModePulseLonger)
        b3 |= kB3Timed;
    // Must follow the general packing, because it overwrites fields filled there. Care 0x85 puts
    // 0x40 into B1, 0x01 into B2 and 0x18, flag included, into B3. Only six count bits survive, so
    // a logic level's count repeats every 64.
    if (logic) {
        b1 = static_cast<uint8_t>((b1 & kB1CountBits) | (care & 3) << 6);
        b2 = static_cast<uint8_t>((b2 & ~kB2CountHigh) | ((care >> 2) & kB2CountHigh));
        b3 = static_cast<uint8_t>((b3 & ~kB3SourceField) | kB3LogicSource | ((care >> 6) & 3) << 2);
    }
    return {{b0, b1, b2, b3}, mode == kLevelModeDelay || condition};
}

uint8_t SetTriggerWords(DsoContext& ctx, int modelCode, const SequencerLevels& levels,
                        int trigLogic) {
    const bool twoChannelModel = IsIn(kTwoChannelModels, modelCode & 0xFF);
    // Old source bits must go first, since the new ones are ORed in; the registers are written
    // only after the table has been applied.
    for (int i = 0; i < 4; ++i)
        ctx.Shadow(Reg::Control, i) &= static_cast<uint8_t>(~kControlSourceMask);
    // The same replacement of source 0 by 1 is made per level in BuildTriggerWord, and the two
    // must agree.
    const int source = (ctx.OneChannel() && trigLogic == 0) ? 1 : trigLogic;
    for (const SourceBits& s : kSourceBits) {
        if (s.source != source)
            continue;
        for (int i = 0; i < 4; ++i)
            if (s.bits[static_cast<std::size_t>(i)] >= 0)
                ctx.Shadow(Reg::Control, i) |= static_cast<uint8_t>(s.bits[i]);
    }
    for (int i = 0; i < 4; ++i)
        ctx.Write(Reg::Control, i);

    ctx.SetBits(Reg::Mode, 0, kModeBlockRead);
    ctx.SetBits(Reg::TrigWords, 0, kWordsHold);
    // Run drops and load rises in a single write, before the address reset and the first word.
    ctx.Put(Reg::TrigWords, 0,
            static_cast<uint8_t>((ctx.Shadow(Reg::TrigWords) & ~kWordsRun) | kWordsLoad));
    ctx.SetBits(Reg::TrigWords, 0, kWordsAddressReset);
    ctx.ClearBits(Reg::TrigWords, 0, kWordsAddressReset);
    ctx.ClearBits(Reg::TrigWords, 0, kWordsStrobe);
    for (std::size_t level = 0; level < kSequencerLevels; ++level) {
        const TriggerWord word = BuildTriggerWord(levels, level, ctx.OneChannel(), twoChannelModel);
        // A skipped level sends neither bytes nor a strobe, so the next downloaded word directly
        // follows the previous one.
        if (!word.downloaded)
            continue;
        // B3 goes first and B0 last; the strobe pulse comes only once all four bytes are out.
        for (int b = 3; b >= 0; --b)
            ctx.Usb().WriteRegisterProc(kTriggerMemoryData,
                                        word.bytes[static_cast<std::size_t>(b)]);
        ctx.SetBits(Reg::TrigWords, 0, kWordsStrobe);
        ctx.ClearBits(Reg::TrigWords, 0, kWordsStrobe);
    }
    ctx.ClearBits(Reg::TrigWords, 0, kWordsLoad);
    // Clearing run before setting it gives a fresh rising edge after load has been dropped.
    ctx.ClearBits(Reg::TrigWords, 0, kWordsRun);
    ctx.SetBits(Reg::TrigWords, 0, kWordsRun);
    ctx.ClearBits(Reg::Mode, 0, kModeBlockRead);
    return 1;
}

// Returns a negative base with the count in its low zero bits, and leaves the depth bits changed
// in the shadows for the caller to write. At depth code 7, position 1000 with one phase in normal
// mode gives (1000 + 90) / 2 / 2 = 272, and 0xFFFFF000 | 0x110 = 0xFFFFF110.
uint32_t TriggerDelayWord(DsoContext& ctx, int modelCode, int rateIdx, int32_t position,
                          int depthCode) {
    int32_t n = position;
    if (ctx.OneChannel() && ctx.Sh(shadow::kTrigPosFull) == 0)
        n /= 2;
    const auto et = FindEquivalentTime(modelCode, ctx.OneChannel(), rateIdx);
    const uint32_t d = et ? et->rate.phases : 1;
    const uint32_t offset = ctx.OneChannel() ? kDelayOffsetOneChannel : kDelayOffsetNormal;
    const uint32_t c = (static_cast<uint32_t>(n) / d + offset) >> 1;
    const bool noInstrument = (modelCode & 0xFF) == kNoInstrumentModel;
    uint32_t base = static_cast<uint32_t>(noInstrument ? kDelayBaseNoInstrument : kDelayBase);
    const uint32_t count = noInstrument ? c : c / 2;

    // Clearing both depth bits first keeps a previous, deeper setting from carrying over into the
    // default case, which sets neither.
    for (int i = 0; i < 4; ++i) {
        ctx.Shadow(Reg::Clock, i) &= static_cast<uint8_t>(~kClockDelayMode);
        ctx.Shadow(Reg::TrigControl, i) &= static_cast<uint8_t>(~kTrigDeepRecord);
    }
    auto setAll = [&](Reg family, uint8_t bit) {
        for (int i = 0; i < 4; ++i)
            ctx.Shadow(family, i) |= bit;
    };
    switch (depthCode) {
    case 7:
        setAll(Reg::Clock, kClockDelayMode);
        base <<= 4;
        break;
    case 8:
        setAll(Reg::Clock, kClockDelayMode);
        setAll(Reg::TrigControl, kTrigDeepRecord);
        base <<= 7;
        break;
    case 9:
        setAll(Reg::TrigControl, kTrigDeepRecord);
        for (const DepthShift& s : kDeepestShifts)
            if (s.model == (modelCode & 0xFF))
                base <<= s.shift;
        break;
    default:
        break;
    }
    // The OR equals an addition only while the count fits the base's zero bits: 8 for -256 and 9
    // for -512, plus the depth shift.
    return base | count;
}

void LoadTriggerDelay(DsoContext& ctx, int modelCode, int rateIdx, int32_t position,
                      int depthCode) {
    // This call comes before the writes because it updates the clock and trigger-control shadows
    // that they send.
    const uint32_t word = TriggerDelayWord(ctx, modelCode, rateIdx, position, depthCode);
    ctx.Write(Reg::Control);
    ctx.Write(Reg::TrigControl);
    ctx.Write(Reg::Clock);
    // Saved after the depth bits are in place, so the restore below keeps them while undoing the
    // temporary load bits.
    const uint8_t savedControl = ctx.Shadow(Reg::Control);
    const uint8_t savedTrigControl = ctx.Shadow(Reg::TrigControl);
    ctx.SetBits(Reg::TrigControl, 0, kTrigDelayLoad | kTrigClockPath);
    ctx.Put(Reg::Control, 0,
            static_cast<uint8_t>((ctx.Shadow(Reg::Control) & ~(kControlDelayData | kControlStart)) |
                                 kControlReadSetup));
    ShiftTriggerDelay(ctx, word);
    ctx.ClearBits(Reg::Control, 0, kControlDelayData);
    ctx.SetBits(Reg::TrigControl, 0, kTrigArmed);
    ctx.ClearBits(Reg::TrigControl, 0, kTrigDelayLoad);
    // Only the shadow is restored here; the ClearBits on the control register at the end carries
    // the restored value out. Trigger control is restored with the load bit off and the armed bit
    // on, whatever was saved.
    ctx.Shadow(Reg::Control) = savedControl;
    ctx.Put(Reg::TrigControl, 0,
            static_cast<uint8_t>((savedTrigControl & ~kTrigDelayLoad) | kTrigArmed));
    ctx.ClearBits(Reg::Control, 0, kControlStatusSelect);
}

} // namespace dsow3
