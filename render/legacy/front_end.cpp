/*
 * Turns per-channel settings into register traffic for the input stages: relay and gain words and
 * DAC codes are built in the shadow and state records, then clocked out bit by bit on the mode
 * registers. SetChannelGain builds the words and calls LoadFrontEnd itself. Offsets take two
 * steps: SetChannelOffset stores a code, and LoadOffsetDacs must run afterwards to send it. Both
 * serial paths share one data bit, each with a clock bit of its own.
 */
#include "render/legacy/front_end.h"

#include <array>
#include <cstdlib>

#include "render/legacy/models.h"
#include "scopecore/front_end_bits.h"

namespace outr5::legacy {

namespace {

// Each probe index uses eight consecutive codes, three further on than the index before: probe 0
// takes 0..7, probe 1 takes 3..10, probe 3 takes 9..16.
inline constexpr int kStepsPerProbe = 8;
inline constexpr int kProbeCount = 4;
inline constexpr int kCodeStepPerProbe = 3;

// Steps 5..7 repeat the gain select and offset scaling of steps 2..4 with the attenuator switched
// in.
inline constexpr std::array<LadderStep, kStepsPerProbe> kLadder{{
    {3, false, 10, 1, 306, 291},
    {1, false, 20, 1, 306, 291},
    {4, false, 50, 1, 153, 583},
    {2, false, 0, 4, 306, 1166},
    {0, false, 0, 4, 306, 1166},
    {4, true, 0, 1, 153, 583},
    {2, true, 0, 4, 306, 1166},
    {0, true, 0, 4, 306, 1166},
}};

// Offset codes 0..7 store their DAC code here.
inline constexpr std::array<std::size_t, 8> kOffsetDacElements{113, 117, 114, 118,
                                                               115, 119, 116, 120};

inline constexpr int32_t kOffsetScale = 102; // DAC steps per position unit, before the divisor
inline constexpr uint32_t kFrontEndSettleMs = 50;
inline constexpr int kFrontEndBits = 16;
inline constexpr int kDacBits = 12;
inline constexpr uint32_t kDacMask = 0x0FFF;
inline constexpr int32_t kThresholdScale = 4095;
inline constexpr int32_t kThresholdDivisor = 80;
inline constexpr std::array<uint8_t, 5> kOneBoardModels{27, 28, 34, 38, 42};

} // namespace

const LadderStep* FindLadderStep(int probe, int code) {
    if (probe < 0 || probe >= kProbeCount)
        return nullptr;
    // Probe 2 with code 9 gives 9 - 6 = step 3; with code 5 it gives -1, which has no step.
    const int step = code - kCodeStepPerProbe * probe;
    if (step < 0 || step >= kStepsPerProbe)
        return nullptr;
    return &kLadder[static_cast<std::size_t>(step)];
}

std::size_t OffsetDacElement(int code) {
    return kOffsetDacElements[static_cast<std::size_t>(code & 7)];
}

void SetChannelGain(Context& ctx, const ChannelSettings& settings) {
    for (int pair = 0; pair < 4; ++pair) {
        const std::size_t p = static_cast<std::size_t>(pair);
        ctx.Sh(shadow::kRelay + p) = 0;
        ctx.Sh(shadow::kGain + p) =
            ctx.OneChannel() ? scopecore::kGainOneChannel : scopecore::kGainNormal;
        for (int member = 0; member < 2; ++member) {
            const std::size_t channel = ctx.MappedChannel(2 * pair + member);
            const LadderStep* step =
                FindLadderStep(settings.probes[channel], settings.voltsDiv[channel]);
            const scopecore::MemberRange range{step ? step->gainSelect : uint8_t{0},
                                               step ? step->attenuated : false};
            scopecore::ComposeMember(ctx.Sh(shadow::kRelay + p), ctx.Sh(shadow::kGain + p), member,
                                     step ? &range : nullptr, settings.couplings[channel]);
        }
    }
    LoadFrontEnd(ctx);
    // Copied after the load: LoadFrontEnd skips a pair whose word equals its loaded copy, so
    // copying first would stop every shift.
    for (std::size_t pair = 0; pair < 4; ++pair) {
        ctx.Sh(shadow::kRelayLoaded + pair) = ctx.Sh(shadow::kRelay + pair);
        ctx.Sh(shadow::kGainLoaded + pair) = ctx.Sh(shadow::kGain + pair);
    }
}

void LoadFrontEnd(Context& ctx) {
    bool shifted = false;
    for (int pair = 0; pair < 4; ++pair) {
        const std::size_t p = static_cast<std::size_t>(pair);
        // Relay byte high, gain byte low, sent from bit 15 down.
        const uint16_t word =
            static_cast<uint16_t>(ctx.Sh(shadow::kRelay + p) << 8 | ctx.Sh(shadow::kGain + p));
        const uint16_t loaded = static_cast<uint16_t>(ctx.Sh(shadow::kRelayLoaded + p) << 8 |
                                                      ctx.Sh(shadow::kGainLoaded + p));
        if (word == loaded)
            continue;
        shifted = true;
        // Data on the serial-data bit of the pair's mode register, latched by the front-end clock.
        for (int n = kFrontEndBits - 1; n >= 0; --n) {
            // The data bit is written with the clock low and the clock is raised in a second
            // write, so the bit is stable before the edge.
            uint8_t& mode = ctx.Shadow(kModeFamily, pair);
            mode = static_cast<uint8_t>(mode & ~(kModeFrontEndClock | kModeSerialData));
            if ((word >> n) & 1)
                mode |= kModeSerialData;
            ctx.Write(kModeFamily, pair);
            ctx.SetBits(kModeFamily, pair, kModeFrontEndClock);
        }
    }
    ctx.FlushUsb();
    if (shifted)
        scopecore::DelayMs(kFrontEndSettleMs);
}

void SetChannelOffset(Context& ctx, const ChannelSettings& settings, int32_t position,
                      int32_t code) {
    if (code < 0 || code > 15)
        return;
    // Codes 8..15 name the same eight positions with a calibration element of their own: code 9
    // works on position 1 but reads calibration 12, where code 1 reads 8.
    const int k = code < 8 ? code : code - 8;
    const std::size_t channel = ctx.MappedChannel(k);
    // 64-bit: the calibration comes from the caller's record.
    int64_t v = 2 * static_cast<int64_t>(position) + ctx.St(OffsetCalElement(code));
    const bool negative = v < 0;
    v = std::llabs(v);
    // Cleared before the lookup, so a setting in no step leaves range code 0 beside the old DAC
    // code.
    ctx.Sh(shadow::kRangeCode + static_cast<std::size_t>(k)) = 0;
    const LadderStep* step = FindLadderStep(settings.probes[channel], settings.voltsDiv[channel]);
    if (step == nullptr)
        return;
    ctx.Sh(shadow::kRangeCode + static_cast<std::size_t>(k)) = step->rangeCode;
    // Multiplied before dividing to keep precision. With v = 60 on step 0, x = 60 * 102 / 306 =
    // 20, so the code is 271 for a positive offset and 311 for a negative one.
    const int64_t x = v * kOffsetScale * step->multiplier / step->divisor;
    int64_t dac = negative ? step->base + x : step->base - x;
    // Only the lower end is limited here; LoadOffsetDacs limits the upper one.
    if (!negative && x > step->base)
        dac = 0;
    ctx.St(OffsetDacElement(code)) = static_cast<int32_t>(dac);
}

void LoadOffsetDacs(Context& ctx, int32_t model, const uint8_t (&thresholds)[4]) {
    for (std::size_t t = 0; t < state::kThresholdCount; ++t)
        ctx.St(state::kThresholdCode + t) = thresholds[t] * kThresholdScale / kThresholdDivisor;
    const int boards = IsIn(kOneBoardModels, model) ? 1 : 2;
    // Board 0 sends offset codes 0 and 1, board 1 codes 2 and 3.
    for (int b = 0; b < boards; ++b) {
        const std::size_t ub = static_cast<std::size_t>(b);
        // Board b takes its threshold and the offset codes held in elements 113 + b, 117 + b.
        const std::array<int32_t, 3> words{ctx.St(state::kThresholdCode + ub),
                                           ctx.St(state::kOffsetDacCode + ub),
                                           ctx.St(state::kOffsetDacCode + 4 + ub)};
        for (int32_t value : words) {
            // Thresholds above 80 give codes beyond 12 bits; they are clamped to full scale
            // rather than wrapped to the bottom of the range. Negative codes give 0.
            const uint32_t word = value <= 0 ? 0u
                                  : static_cast<uint32_t>(value) > kDacMask
                                      ? kDacMask
                                      : static_cast<uint32_t>(value);
            // The latch stays low over all three words, 36 bits in all, and is raised once at the
            // end.
            ctx.ClearBits(kModeFamily, b, kModeDacLatch);
            for (int n = kDacBits - 1; n >= 0; --n) {
                uint8_t& mode = ctx.Shadow(kModeFamily, b);
                // For a zero the clock falls with the data; for a one the ClearBits below lowers
                // it, so either way it is low before it rises.
                if ((word >> n) & 1)
                    mode |= kModeSerialData;
                else
                    mode = static_cast<uint8_t>(mode & ~(kModeSerialData | kModeDacClock));
                ctx.Write(kModeFamily, b);
                ctx.ClearBits(kModeFamily, b, kModeDacClock);
                ctx.SetBits(kModeFamily, b, kModeDacClock);
            }
            ctx.ClearBits(kModeFamily, b, kModeDacClock);
        }
        ctx.ClearBits(kModeFamily, b, kModeDacLatch);
        ctx.SetBits(kModeFamily, b, kModeDacLatch);
    }
}

} // namespace outr5::legacy
