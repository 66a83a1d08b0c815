#include "dsodriver/serial_frames.h"

#include <algorithm>

#include "scopecore/serial_shift.h"

namespace dsow3 {

namespace {

bool BitOf(uint32_t word, int n) {
    return (word >> n) & 1u;
}

void PutBit(uint8_t& shadow, int position, bool value) {
    shadow = value ? (shadow | Bit(position)) : static_cast<uint8_t>(shadow & ~Bit(position));
}

} // namespace

void ShiftFrontEndWord(DsoContext& ctx, int pair, uint16_t word) {
    const bool clockOnDac = (pair & 1) != 0;
    for (int n = kFrontEndWordBits - 1; n >= 0; --n) {
        uint8_t& dac = ctx.Shadow(Reg::DacData);
        dac = static_cast<uint8_t>(dac & ~(Bit(0) | Bit(7)));
        PutBit(dac, 0, BitOf(word, n));
        ctx.Write(Reg::DacData);
        if (clockOnDac) {
            ctx.SetBits(Reg::DacData, 0, Bit(7));
        } else {
            ctx.ClearBits(Reg::Mode, 0, Bit(4));
            ctx.SetBits(Reg::Mode, 0, Bit(4));
        }
    }
    ctx.ClearBits(Reg::Mode, 0, Bit(4));
    ctx.ClearBits(Reg::DacData, 0, Bit(7));
}

void ShiftDacWords(DsoContext& ctx, const std::array<uint16_t, 8>& w) {
    // Chain on DAC-data bits 0, 1, 3, 2 in that order of the word list.
    constexpr std::array<int, 4> kChainBits{0, 1, 3, 2};
    auto shiftWords = [&](int first) {
        for (int n = kDacWordBits - 1; n >= 0; --n) {
            uint8_t& dac = ctx.Shadow(Reg::DacData);
            for (int chain = 0; chain < 4; ++chain) {
                uint16_t word = w[static_cast<std::size_t>(first + 2 * chain)] ^ kDacInvertMask;
                PutBit(dac, kChainBits[static_cast<std::size_t>(chain)], BitOf(word, n));
            }
            ctx.Write(Reg::DacData);
            ctx.SetBits(Reg::DacData, 0, Bit(5));
            ctx.ClearBits(Reg::DacData, 0, Bit(5));
        }
    };
    ctx.ClearBits(Reg::DacData, 0, Bit(4));
    ctx.SetBits(Reg::DacData, 0, Bit(4));
    shiftWords(0);
    ctx.ClearBits(Reg::DacData, 0, Bit(4));
    shiftWords(1);
    ctx.SetBits(Reg::DacData, 0, Bit(4));
    ctx.SetBits(Reg::DacData, 0, Bit(5));
    ctx.ClearBits(Reg::DacData, 0, Bit(5));
}

void LoadLevelDac(DsoContext& ctx, int index, int32_t a, int32_t b) {
    auto latch = [&] {
        ctx.SetBits(Reg::DacData, index, Bit(6));
        ctx.ClearBits(Reg::DacData, index, Bit(6));
    };
    auto shiftWord = [&](uint16_t word) {
        for (int n = kDacWordBits - 1; n >= 0; --n) {
            PutBit(ctx.Shadow(Reg::DacData, index), 0, BitOf(word, n));
            ctx.Write(Reg::DacData, index);
            ctx.SetBits(Reg::DacData, index, Bit(4));
            ctx.ClearBits(Reg::DacData, index, Bit(4));
        }
    };
    latch();
    // Codes beyond the 12 bits are clamped, not wrapped: the lowest logic threshold gives 4096,
    // which would wrap to the opposite end of the range.
    auto clamp12 = [](int32_t v) {
        return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, kLevelDacData));
    };
    shiftWord(static_cast<uint16_t>(kLevelDacCommandA | clamp12(a)));
    latch();
    shiftWord(static_cast<uint16_t>(kLevelDacCommandB | clamp12(b)));
    for (int repeat = 0; repeat < 3; ++repeat)
        ctx.Write(Reg::DacData, index);
    ctx.SetBits(Reg::DacData, index, Bit(6));
    ctx.Flush();
}

void ShiftTriggerDelay(DsoContext& ctx, uint32_t word) {
    scopecore::ShiftClockedWord(ctx.Registers(), {RegisterFamilyOf(Reg::Control), 0, 0},
                                {RegisterFamilyOf(Reg::TrigControl), 0, 0}, word,
                                kTriggerDelayBits);
}

} // namespace dsow3
