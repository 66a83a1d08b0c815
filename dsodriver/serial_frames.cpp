/*
 * Sends words bit by bit over register lines, most significant bit first. Three of the senders set
 * the data line in a register's shadow byte, write it out, then pulse a clock bit; the trigger
 * delay hands its word to a scopecore helper. The DAC-data register is shared by several devices,
 * so each sender changes only its own bits and leaves the others as the shadow holds them.
 */
#include "dsodriver/serial_frames.h"

#include <algorithm>

#include "scopecore/serial_shift.h"

namespace dsow3 {

namespace {

bool BitOf(uint32_t word, int n) {
    return (word >> n) & 1u;
}

// Changes the shadow byte only; the line moves when the caller writes the register.
void PutBit(uint8_t& shadow, uint8_t line, bool value) {
    shadow = value ? (shadow | line) : static_cast<uint8_t>(shadow & ~line);
}

} // namespace

void ShiftFrontEndWord(DsoContext& ctx, int pair, uint16_t word) {
    const bool clockOnDac = (pair & 1) != 0;
    for (int n = kFrontEndWordBits - 1; n >= 0; --n) {
        uint8_t& dac = ctx.Shadow(Reg::DacData);
        // For odd pairs this also lowers the clock, so the write below puts out the new bit with
        // the clock low and the SetBits after it makes the rising edge.
        dac = static_cast<uint8_t>(dac & ~(kDacSerialData | kDacFrontEndClock));
        PutBit(dac, kDacSerialData, BitOf(word, n));
        ctx.Write(Reg::DacData);
        if (clockOnDac) {
            ctx.SetBits(Reg::DacData, 0, kDacFrontEndClock);
        } else {
            ctx.ClearBits(Reg::Mode, 0, kModeFrontEndClock);
            ctx.SetBits(Reg::Mode, 0, kModeFrontEndClock);
        }
    }
    ctx.ClearBits(Reg::Mode, 0, kModeFrontEndClock);
    ctx.ClearBits(Reg::DacData, 0, kDacFrontEndClock);
}

void ShiftDacWords(DsoContext& ctx, const std::array<uint16_t, 8>& w) {
    auto shiftWords = [&](int first) {
        for (int n = kDacWordBits - 1; n >= 0; --n) {
            uint8_t& dac = ctx.Shadow(Reg::DacData);
            for (int chain = 0; chain < 4; ++chain) {
                // Bit 15 passes unchanged and the rest flip: 0x8001 goes out as 0xFFFE.
                uint16_t word = w[static_cast<std::size_t>(first + 2 * chain)] ^ kDacInvertMask;
                PutBit(dac, kDacChainData[static_cast<std::size_t>(chain)], BitOf(word, n));
            }
            ctx.Write(Reg::DacData);
            ctx.SetBits(Reg::DacData, 0, kDacOffsetClock);
            ctx.ClearBits(Reg::DacData, 0, kDacOffsetClock);
        }
    };
    // The frame line pulses low and high before the even-indexed words, stays low during the
    // odd-indexed ones, then rises and gets one extra clock pulse.
    ctx.ClearBits(Reg::DacData, 0, kDacOffsetFrame);
    ctx.SetBits(Reg::DacData, 0, kDacOffsetFrame);
    shiftWords(0);
    ctx.ClearBits(Reg::DacData, 0, kDacOffsetFrame);
    shiftWords(1);
    ctx.SetBits(Reg::DacData, 0, kDacOffsetFrame);
    ctx.SetBits(Reg::DacData, 0, kDacOffsetClock);
    ctx.ClearBits(Reg::DacData, 0, kDacOffsetClock);
}

void LoadLevelDac(DsoContext& ctx, int index, int32_t a, int32_t b) {
    auto latch = [&] {
        ctx.SetBits(Reg::DacData, index, kDacLevelLatch);
        ctx.ClearBits(Reg::DacData, index, kDacLevelLatch);
    };
    auto shiftWord = [&](uint16_t word) {
        for (int n = kDacWordBits - 1; n >= 0; --n) {
            PutBit(ctx.Shadow(Reg::DacData, index), kDacSerialData, BitOf(word, n));
            ctx.Write(Reg::DacData, index);
            ctx.SetBits(Reg::DacData, index, kDacLevelClock);
            ctx.ClearBits(Reg::DacData, index, kDacLevelClock);
        }
    };
    latch();
    // Codes beyond the 12 bits are clamped, not wrapped: the lowest logic threshold gives 4096,
    // which would wrap to the opposite end of the range.
    auto clamp12 = [](int32_t v) {
        return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, kLevelDacData));
    };
    // The clamp keeps the data out of the command bits: a = -5 sends 0x5000, a = 5000 sends
    // 0x5FFF.
    shiftWord(static_cast<uint16_t>(kLevelDacCommandA | clamp12(a)));
    latch();
    shiftWord(static_cast<uint16_t>(kLevelDacCommandB | clamp12(b)));
    // The shadow is unchanged here, so these writes repeat the same byte with clock and latch low
    // before the latch rises. It is left high, and the next call's first latch pulse lowers it.
    for (int repeat = 0; repeat < 3; ++repeat)
        ctx.Write(Reg::DacData, index);
    ctx.SetBits(Reg::DacData, index, kDacLevelLatch);
    ctx.Flush();
}

void ShiftTriggerDelay(DsoContext& ctx, uint32_t word) {
    scopecore::ShiftClockedWord(
        ctx.Registers(), {RegisterFamilyOf(Reg::Control), 0, kControlDelayData},
        {RegisterFamilyOf(Reg::TrigControl), 0, kTrigDelayClock}, word, kTriggerDelayBits);
}

} // namespace dsow3
