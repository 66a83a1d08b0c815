/*
 * Turns a rate index, model, channel mode and clock source into register settings, and gives the
 * matching sample period. A table built at compile time holds the clock byte and path choice per
 * index for two model groups; ClockSettingFor picks an entry and then adjusts it for one-channel
 * mode, with external sources decided before the table is consulted. SetTimebase merges the result
 * into the shadow registers, keeping the bits it does not own, and flushes them to the device.
 */
#include "dsodriver/timebase.h"

#include <array>

#include "dsodriver/models.h"
#include "scopecore/sample_period.h"

namespace dsow3 {

namespace {

using scopecore::kRateCount; // sample-clock indexes 0..41

struct NormalClock {
    uint8_t other, groupG;         // clock bytes
    uint8_t otherPath, groupGPath; // 0 leave, 1 bits (6,5) = (0,1), 2 bits (1,1)
};

// Clock byte = 2 x clock code + 0x40; group G adds 64 to the codes from index 15 on. Indexes
// that are in no rate list give code 0 (64 in group G) without the 0x40.
constexpr std::array<NormalClock, kRateCount> MakeNormalClocks() {
    // The defaults set first survive only at the even indexes 20 to 28; the steps below overwrite
    // the others.
    std::array<NormalClock, kRateCount> t{};
    for (int r = 0; r < kRateCount; ++r)
        t[r] = {0x00, 0x80, 0, 0};
    for (int r = 0; r <= 8; ++r)
        t[r] = {0x00, 0x46, 1, 2};
    t[9] = {0x00, 0x00, 1, 1};
    t[10] = t[11] = {0x46, 0x46, 2, 2};
    for (int r = 12; r <= 18; ++r) {
        // Index 15 has code 7, so its byte is 0x4E, while group G uses code 71 and gets 0xCE.
        uint8_t code = static_cast<uint8_t>(4 + (r - 12));
        uint8_t gCode = static_cast<uint8_t>(r >= 15 ? code + 64 : code);
        t[r] = {static_cast<uint8_t>(0x40 + 2 * code), static_cast<uint8_t>(0x40 + 2 * gCode), 2,
                2};
    }
    constexpr std::array<int, 6> kOddSlow{19, 21, 23, 25, 27, 29};
    for (int n = 0; n < 6; ++n) {
        uint8_t b = static_cast<uint8_t>(0x40 + 2 * (75 + n));
        t[kOddSlow[n]] = {b, b, 2, 2};
    }
    for (int r = 30; r <= 41; ++r) {
        uint8_t b = static_cast<uint8_t>(0xE2 + 2 * (r - 30));
        t[r] = {b, b, 2, 2};
    }
    return t;
}
inline constexpr std::array<NormalClock, kRateCount> kNormalClocks = MakeNormalClocks();
inline constexpr NormalClock kUnlistedClock{0x00, 0x80, 0, 0};

// One-channel mode: the equivalent-time indexes stop the second converter's clock path.
inline constexpr std::array<uint8_t, 5> kOneChannelStopped{0, 1, 3, 5, 6};

struct ExternalClock {
    int source;
    uint8_t clockByte;
};
inline constexpr std::array<ExternalClock, 3> kExternalClocks{{{1, 0x7A}, {2, 0x7C}, {6, 0x7E}}};

// An index in no list runs at 10 ns.
inline constexpr double kUnlistedPeriodNs = 10;
inline constexpr double kExternalPeriodNs = 2000000;

} // namespace

bool IsExternalClock(int clockSrc) {
    for (const ExternalClock& e : kExternalClocks)
        if (e.source == clockSrc)
            return true;
    return false;
}

ClockSetting ClockSettingFor(int modelCode, bool oneChannel, int clockSrc, int rateIdx) {
    // An external source ignores model and rate; one-channel mode only drops bit 5.
    for (const ExternalClock& e : kExternalClocks)
        if (e.source == clockSrc)
            return {e.clockByte, true, true, !oneChannel};

    // The mask keeps the table index from going negative: -1 becomes 255 and takes the unlisted
    // entry.
    const int rate = rateIdx & 0xFF;
    const bool groupG = IsIn(kClockGroupG, modelCode & 0xFF);
    const NormalClock& n = rate < kRateCount ? kNormalClocks[rate] : kUnlistedClock;
    const uint8_t path = groupG ? n.groupGPath : n.otherPath;
    ClockSetting s{groupG ? n.groupG : n.other, path != 0, path == 2, path != 0};
    if (!oneChannel)
        return s;

    if (IsIn(kOneChannelStopped, rate)) {
        return groupG ? ClockSetting{0x44, true, true, false}
                      : ClockSetting{0x00, true, false, false};
    }
    // This overrides the table's path choice, even for entries that leave the path alone.
    s.setsPath = true;
    s.bit6 = true;
    s.bit5 = false;
    // Bit 6 of the byte is kept: at index 8 group G goes from 0x46 to 0x44, the others from 0x00
    // to 0x04.
    if (rate == 8 || rate == 9)
        s.clockByte = static_cast<uint8_t>((s.clockByte & 0x40) | 0x04); // clock code 2
    else if (rate == 10)
        s.clockByte = 0x42; // clock code 1
    return s;
}

void SetTimebase(DsoContext& ctx, int modelCode, int clockSrc, int rateIdx) {
    const ClockSetting s = ClockSettingFor(modelCode, ctx.OneChannel(), clockSrc, rateIdx);
    uint8_t& path = ctx.Shadow(Reg::TrigControl);
    if (s.setsPath) {
        // Both path bits are cleared first so that one left from the previous rate cannot remain
        // set. Only the shadow changes here; the register write follows the clock byte.
        path = static_cast<uint8_t>(path & ~kTrigClockPath);
        path |= static_cast<uint8_t>((s.bit6 ? kTrigClockPathHigh : 0) |
                                     (s.bit5 ? kTrigClockPathLow : 0));
    }
    ctx.Put(Reg::Clock, 0,
            static_cast<uint8_t>((ctx.Shadow(Reg::Clock) & kClockDelayMode) | s.clockByte));
    ctx.ClearBits(Reg::Control, 0, kControlReadSetup);
    ctx.Write(Reg::TrigControl);
    ctx.Flush();
}

double TimebaseRate(int clockSrc, int rateIdx) {
    if (IsExternalClock(clockSrc))
        return kExternalPeriodNs;
    return scopecore::ListedPeriodNs(rateIdx).value_or(kUnlistedPeriodNs);
}

} // namespace dsow3
