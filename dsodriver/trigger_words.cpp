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
inline constexpr uint8_t kSourceBitsMask = 0xE0;

inline constexpr int kLevelModePulseShorter = 2;
inline constexpr int kLevelModePulseLonger = 3;
inline constexpr int kUnitOffset = 4;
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
        for (std::size_t k = 0; k < kLogicPatternBits; ++k) {
            if (text[k] == '1')
                b0 |= Bit(static_cast<int>(k));
            if (text[k] == '1' || text[k] == '0')
                care |= Bit(static_cast<int>(k));
        }
        condition = care != 0;
    } else if (source != kSourceNone) {
        b0 = static_cast<uint8_t>(levels.levelValue[level]);
        condition = true;
    }

    const uint32_t negCount = (0u - static_cast<uint32_t>(levels.count[level])) & kCountBits;
    const uint32_t unit = static_cast<uint32_t>(levels.unit[level] + kUnitOffset);
    int code = source;
    if (oneChannel && source == 0)
        code = 1;
    else if (twoChannelModel && source == 2)
        code = kSourceLogic;

    uint8_t b1 = static_cast<uint8_t>(negCount);
    uint8_t b2 = static_cast<uint8_t>((negCount >> 8) & 0x0F);
    b2 |= static_cast<uint8_t>((unit & 7) << 5);
    if (mode == kLevelModePulseShorter || mode == kLevelModePulseLonger)
        b2 |= Bit(4);
    uint8_t b3 = static_cast<uint8_t>((unit >> 3) & 3);
    b3 |= static_cast<uint8_t>((code & 7) << 2);
    if (levels.edgeFlag[level] == 1)
        b3 |= Bit(5);
    if (levels.elseFlag[level] == 1)
        b3 |= Bit(6);
    if (mode == kLevelModeDelay || mode == kLevelModePulseLonger)
        b3 |= Bit(7);
    if (logic) {
        b1 = static_cast<uint8_t>((b1 & 0x3F) | (care & 3) << 6);
        b2 = static_cast<uint8_t>((b2 & 0xF0) | ((care >> 2) & 0x0F));
        b3 = static_cast<uint8_t>((b3 & 0xE3) | Bit(4) | ((care >> 6) & 3) << 2);
    }
    return {{b0, b1, b2, b3}, mode == kLevelModeDelay || condition};
}

uint8_t SetTriggerWords(DsoContext& ctx, int modelCode, const SequencerLevels& levels,
                        int trigLogic) {
    const bool twoChannelModel = IsIn(kTwoChannelModels, modelCode & 0xFF);
    for (int i = 0; i < 4; ++i)
        ctx.Shadow(Reg::Control, i) &= static_cast<uint8_t>(~kSourceBitsMask);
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

    ctx.SetBits(Reg::Mode, 0, Bit(2));
    ctx.SetBits(Reg::TrigWords, 0, Bit(7));
    ctx.Put(Reg::TrigWords, 0,
            static_cast<uint8_t>((ctx.Shadow(Reg::TrigWords) & ~Bit(3)) | Bit(1)));
    ctx.SetBits(Reg::TrigWords, 0, Bit(2));
    ctx.ClearBits(Reg::TrigWords, 0, Bit(2));
    ctx.ClearBits(Reg::TrigWords, 0, Bit(0));
    for (std::size_t level = 0; level < kSequencerLevels; ++level) {
        const TriggerWord word = BuildTriggerWord(levels, level, ctx.OneChannel(), twoChannelModel);
        if (!word.downloaded)
            continue;
        for (int b = 3; b >= 0; --b)
            ctx.Usb().WriteRegisterProc(kTriggerMemoryData, word.bytes[static_cast<std::size_t>(b)]);
        ctx.SetBits(Reg::TrigWords, 0, Bit(0));
        ctx.ClearBits(Reg::TrigWords, 0, Bit(0));
    }
    ctx.ClearBits(Reg::TrigWords, 0, Bit(1));
    ctx.ClearBits(Reg::TrigWords, 0, Bit(3));
    ctx.SetBits(Reg::TrigWords, 0, Bit(3));
    ctx.ClearBits(Reg::Mode, 0, Bit(2));
    return 1;
}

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

    for (int i = 0; i < 4; ++i) {
        ctx.Shadow(Reg::Clock, i) &= static_cast<uint8_t>(~Bit(0));
        ctx.Shadow(Reg::TrigControl, i) &= static_cast<uint8_t>(~Bit(4));
    }
    auto setAll = [&](Reg family, uint8_t bit) {
        for (int i = 0; i < 4; ++i)
            ctx.Shadow(family, i) |= bit;
    };
    switch (depthCode) {
    case 7:
        setAll(Reg::Clock, Bit(0));
        base <<= 4;
        break;
    case 8:
        setAll(Reg::Clock, Bit(0));
        setAll(Reg::TrigControl, Bit(4));
        base <<= 7;
        break;
    case 9:
        setAll(Reg::TrigControl, Bit(4));
        for (const DepthShift& s : kDeepestShifts)
            if (s.model == (modelCode & 0xFF))
                base <<= s.shift;
        break;
    default:
        break;
    }
    return base | count;
}

void LoadTriggerDelay(DsoContext& ctx, int modelCode, int rateIdx, int32_t position,
                      int depthCode) {
    const uint32_t word = TriggerDelayWord(ctx, modelCode, rateIdx, position, depthCode);
    ctx.Write(Reg::Control);
    ctx.Write(Reg::TrigControl);
    ctx.Write(Reg::Clock);
    const uint8_t savedControl = ctx.Shadow(Reg::Control);
    const uint8_t savedTrigControl = ctx.Shadow(Reg::TrigControl);
    ctx.SetBits(Reg::TrigControl, 0, Bit(1) | Bit(5) | Bit(6));
    ctx.Put(Reg::Control, 0,
            static_cast<uint8_t>((ctx.Shadow(Reg::Control) & ~(Bit(0) | Bit(1))) | Bit(2)));
    ShiftTriggerDelay(ctx, word);
    ctx.ClearBits(Reg::Control, 0, Bit(0));
    ctx.SetBits(Reg::TrigControl, 0, Bit(7));
    ctx.ClearBits(Reg::TrigControl, 0, Bit(1));
    ctx.Shadow(Reg::Control) = savedControl;
    ctx.Put(Reg::TrigControl, 0, static_cast<uint8_t>((savedTrigControl & ~Bit(1)) | Bit(7)));
    ctx.ClearBits(Reg::Control, 0, Bit(0));
}

} // namespace dsow3
