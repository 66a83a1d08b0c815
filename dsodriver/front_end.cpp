/*
 * Turns the caller's per-channel settings into board words and loads them over serial chains.
 * SetChannelGain composes relay and gain bytes in the shadow, and LoadFrontEnd shifts out the
 * pairs that differ from the bytes loaded before. SetChannelOffset puts a corrected DAC code in
 * the state, and LoadOffsetDacs shifts the stored codes out. Both loaders select a bank before
 * shifting and leave the bank idle at the end.
 */
#include "dsodriver/front_end.h"

#include <array>

#include "dsodriver/serial_frames.h"
#include "scopecore/front_end_bits.h"

namespace dsow3 {

namespace {

inline constexpr int kSteps = 9;
inline constexpr int kProbes = 4;

// Volts/div codes of steps 0..8 per probe index.
inline constexpr std::array<std::array<uint8_t, kSteps>, kProbes> kStepCodes{{
    {0, 1, 2, 3, 4, 5, 7, 8, 9},
    {3, 4, 6, 7, 8, 9, 11, 12, 13},
    {7, 8, 10, 11, 12, 13, 15, 16, 17},
    {11, 12, 14, 15, 16, 17, 19, 20, 21},
}};

// Steps 5 to 8 repeat the gains of steps 1 to 4 with the attenuator in. The order must match the
// columns of kStepCodes, since one step indexes both.
inline constexpr std::array<RangeStep, kSteps> kRangeSteps{{
    {201, 7, false},
    {397, 6, false},
    {987, 5, false},
    {1970, 4, false},
    {3936, 0, false},
    {397, 6, true},
    {987, 5, true},
    {1970, 4, true},
    {3936, 0, true},
}};

inline constexpr uint32_t kSettleMs = 2;

std::size_t PairElement(std::size_t base, int pair, int member, int memberStride) {
    return base + static_cast<std::size_t>((pair & 3) + memberStride * member);
}

} // namespace

// Probe 1 with code 8 gives step 4, gain constant 3936; probe 0 has no code 6 and gives -1. Test
// for -1 before calling RangeStepAt, which does not check its index.
int FindRangeStep(int probe, int code) {
    if (probe < 0 || probe >= kProbes)
        return -1;
    for (int step = 0; step < kSteps; ++step)
        if (kStepCodes[static_cast<std::size_t>(probe)][static_cast<std::size_t>(step)] == code)
            return step;
    return -1;
}

const RangeStep& RangeStepAt(int step) {
    return kRangeSteps[static_cast<std::size_t>(step)];
}

void SetChannelGain(DsoContext& ctx, const ChannelSettings& settings) {
    for (int pair = 0; pair < 4; ++pair) {
        ctx.Sh(shadow::kRelay + pair) = 0;
        ctx.Sh(shadow::kGain + pair) =
            ctx.OneChannel() ? scopecore::kGainOneChannel : scopecore::kGainNormal;
        for (int member = 0; member < 2; ++member) {
            const int position = 2 * pair + member;
            const std::size_t channel = ctx.MappedChannel(position);
            const int step = FindRangeStep(settings.P_attn[channel], settings.S_val[channel]);
            scopecore::MemberRange memberRange{};
            // Without a matching step the reference code keeps its earlier value and ComposeMember
            // gets a null range.
            if (step >= 0) {
                const RangeStep& range = RangeStepAt(step);
                ctx.St(state::kReferenceCode + position) = range.gainConstant;
                memberRange = {range.gainSelect, range.attenuated};
            }
            scopecore::ComposeMember(ctx.Sh(shadow::kRelay + pair), ctx.Sh(shadow::kGain + pair),
                                     member, step >= 0 ? &memberRange : nullptr,
                                     settings.Cp_val[channel]);
        }
    }
    LoadFrontEnd(ctx);
    DelayMs(kSettleMs);
    // Copied only after the shift: LoadFrontEnd compares against these bytes, so copying first
    // would make changed pairs look unchanged and be skipped outside calibration.
    for (int pair = 0; pair < 4; ++pair) {
        ctx.Sh(shadow::kRelayLoaded + pair) = ctx.Sh(shadow::kRelay + pair);
        ctx.Sh(shadow::kGainLoaded + pair) = ctx.Sh(shadow::kGain + pair);
    }
}

void LoadFrontEnd(DsoContext& ctx) {
    const int pairs = ctx.ChannelCount() == 8 ? 4 : 2;
    for (int pair = 0; pair < pairs; ++pair) {
        ctx.SelectBank(pair < 2 ? kBankFirst : kBankSecond);
        const uint16_t word = static_cast<uint16_t>(ctx.Sh(shadow::kRelay + pair) << 8 |
                                                    ctx.Sh(shadow::kGain + pair));
        const uint16_t loaded = static_cast<uint16_t>(ctx.Sh(shadow::kRelayLoaded + pair) << 8 |
                                                      ctx.Sh(shadow::kGainLoaded + pair));
        if (word == loaded && !ctx.Calibrating())
            continue;
        ShiftFrontEndWord(ctx, pair, word);
    }
    ctx.SelectBank(kBankIdle);
}

void SetChannelOffset(DsoContext& ctx, int32_t position, int32_t code) {
    if (code < 0 || code > 15)
        return;
    // Codes 5 and 13 share board position 5, its corrections and its DAC element, as pair & 3 is 2
    // for both; their calibration elements differ, 10 against 14 places past the base.
    const int pair = code / 2;
    const int member = code % 2;
    int32_t g = ctx.St(PairElement(state::kLowGainCorrection, pair, member, 4));
    int32_t f = ctx.St(PairElement(state::kHighGainCorrection, pair, member, 4));
    if (ctx.Calibrating()) {
        g = kNoCorrection;
        f = kNoCorrection;
    }
    // 64-bit products: the corrections come from the caller's record and must not overflow.
    const int64_t p2 = 2 * static_cast<int64_t>(position);
    // Position 128 is the fixed centre, where no correction applies. Position 64 with g = 1100
    // gives p2 = 128, o = 256 - 140 = 116 and, with a calibration of 0, code 5236 + 21356 = 26592.
    int64_t o = 256;
    if (p2 < 256)
        o = 256 - ((256 - p2) * g) / kNoCorrection;
    else if (p2 > 256)
        o = 256 + ((p2 - 256) * f) / kNoCorrection;
    // Codes 8..15 reach the calibration elements 96..99 and 104..107 (pair 4..7 of the set).
    const std::size_t cal = state::kOffsetCal + static_cast<std::size_t>(pair + 8 * member);
    int64_t dac = ((o + ctx.St(cal)) * kOffsetCodeScale) / 512 + kOffsetCodeCentre;
    // Clamped while still 64 bits wide, so the stored code lies in 1 to 65535 and fits the 16-bit
    // word LoadOffsetDacs makes of it.
    if (dac >= kOffsetCodeMax)
        dac = kOffsetCodeMax;
    else if (dac <= 0)
        dac = 1;
    ctx.St(OffsetDacElement(2 * (pair & 3) + member)) = static_cast<int32_t>(dac);
    ctx.Flush();
}

void LoadOffsetDacs(DsoContext& ctx) {
    // Per bank: the chain on bit 0 takes the gain-trim words of its second and first position,
    // bit 1 the offset codes of the first and second, bit 3 and bit 2 the same for the bank's
    // second pair.
    auto bankWords = [&](int first) {
        auto trim = [&](int p) {
            return static_cast<uint16_t>(ctx.St(GainTrimElement(first + p)));
        };
        auto offset = [&](int p) {
            return static_cast<uint16_t>(ctx.St(OffsetDacElement(first + p)));
        };
        // With first = 4, offset(1) is position 5, element 2 + 4 = 6, while its trim is element 2
        // + 8 = 10: the member strides differ.
        return std::array<uint16_t, 8>{trim(1), trim(0), offset(0), offset(1),
                                       trim(3), trim(2), offset(3), offset(2)};
    };
    ctx.SelectBank(kBankFirst);
    ShiftDacWords(ctx, bankWords(0));
    if (ctx.ChannelCount() == 8) {
        ctx.SelectBank(kBankSecond);
        ShiftDacWords(ctx, bankWords(4));
    }
    ctx.SelectBank(kBankIdle);
    ctx.Flush();
}

} // namespace dsow3
