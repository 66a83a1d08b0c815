/*
 * Reads slow captures one sample at a time over USB, paced by the host's millisecond tick, and
 * runs short register sequences that force the trigger, end a capture or cut analog power. For
 * each point SoftwareGet selects a source through the read-mode bits and fetches one byte straight
 * into the caller's row, so the call blocks while its points fall due. The caller carries the
 * position between calls, and index 0 marks the start of a record.
 */
#include "dsodriver/software_readout.h"

#include <algorithm>

#include "platform/clock.h"

namespace dsow3 {

namespace {

inline constexpr std::array<Pacing, 10> kPacing{{{32, 1, 100},
                                                 {33, 2, 50},
                                                 {34, 5, 50},
                                                 {35, 10, 20},
                                                 {36, 20, 20},
                                                 {37, 50, 10},
                                                 {38, 100, 10},
                                                 {39, 200, 5},
                                                 {40, 500, 2},
                                                 {41, 1000, 1}}};

// Read modes of the live sample: channels 0..3, then the logic byte.
inline constexpr std::array<uint8_t, 4> kChannelReadModes{5, 4, 6, 7};
inline constexpr uint8_t kLogicReadMode = 8;
inline constexpr uint8_t kReadSelector = 0xA6;
inline constexpr uint8_t kAnalogIdle = 128;
inline constexpr int32_t kFourChannels = 4;
inline constexpr uint8_t kStopClock = 0x48;
inline constexpr uint32_t kPowerOffMs = 100;

// Bits outside the mask keep their shadow value because the analog power bit shares this register.
// The mode is written before the block read so that the byte fetched belongs to it.
void ReadLiveSample(DsoContext& ctx, uint8_t mode, uint8_t* into) {
    uint8_t& s = ctx.Shadow(Reg::PowerReadMode);
    s = static_cast<uint8_t>((s & ~kPowerReadModeMask) | mode);
    ctx.Write(Reg::PowerReadMode);
    ctx.Usb().UsbReadBlock(kReadSelector, 1, into);
}

} // namespace

const Pacing* PacingFor(int rateIdx) {
    for (const Pacing& p : kPacing)
        if (p.rateIdx == rateIdx)
            return &p;
    return nullptr;
}

int32_t SoftwareGet(DsoContext& ctx, int32_t index, const SoftwareRows& rows, int rateIdx,
                    int32_t recLen, int32_t channelCount, uint32_t& pacingCount) {
    const Pacing* pacing = PacingFor(rateIdx);
    if (pacing == nullptr)
        return 0;
    const int channels = channelCount == kFourChannels ? 4 : 2;
    const std::size_t length = static_cast<std::size_t>(std::max(recLen, 0));
    // Presetting at index 0 leaves points not yet read at the idle level 128, or 0 for logic.
    if (index == 0) {
        ctx.ClearBits(Reg::Control, 0, kControlStatusSelect | kControlReadSetup);
        for (int c = 0; c < channels; ++c)
            if (rows.analog[static_cast<std::size_t>(c)] != nullptr)
                std::fill_n(rows.analog[static_cast<std::size_t>(c)], length, kAnalogIdle);
        if (rows.logic != nullptr)
            std::fill_n(rows.logic, length, uint8_t{0});
    }
    const uint32_t start = platform::GetTickCount();
    ctx.St(state::kPacingStartTick) = static_cast<int32_t>(start);
    pacingCount = 0;
    for (int32_t i = 0; i < pacing->pointsPerCall; ++i) {
        const int64_t at = static_cast<int64_t>(index) + i;
        // The caller's last call may ask past the record: those points are not read.
        if (at < 0 || at >= static_cast<int64_t>(length))
            break;
        // Point k waits until k periods after the start, not after the previous point, so delays
        // do not add up: index 35 reads at 0, 10, 20 up to 190 ms. The unsigned difference stays
        // right when the tick wraps.
        while (platform::GetTickCount() - start < pacing->periodMs * pacingCount) {
        }
        for (int c = 0; c < channels; ++c)
            if (uint8_t* row = rows.analog[static_cast<std::size_t>(c)])
                ReadLiveSample(ctx, kChannelReadModes[static_cast<std::size_t>(c)], row + at);
        if (rows.logic != nullptr)
            ReadLiveSample(ctx, kLogicReadMode, rows.logic + at);
        ++pacingCount;
    }
    // The result is the table's figure even when the record end cut the loop short: at index 35,
    // start 990 of 1000 returns 20 while pacingCount is 10.
    return pacing->pointsPerCall;
}

void ForceTrigger(DsoContext& ctx) {
    ctx.ClearBits(Reg::TrigControl, 0, kTrigArmed);
}

int32_t ForceComplete(DsoContext& ctx) {
    ctx.ClearBits(Reg::TrigControl, 0, kTrigArmed);
    ctx.Put(Reg::Clock, 0, static_cast<uint8_t>((ctx.Shadow(Reg::Clock) & 1) | kStopClock));
    ctx.ClearBits(Reg::Control, 0, kControlReadSetup);
    ctx.SetBits(Reg::TrigControl, 0, kTrigClockPath);
    ctx.Flush();
    const int32_t now = static_cast<int32_t>(platform::GetTickCount());
    // PollCapture holds back its status read until this tick, so setting it to now lets the next
    // poll look at once.
    ctx.St(state::kCompletionTick) = now;
    return now;
}

void PowerOff(DsoContext& ctx) {
    ctx.ClearBits(Reg::PowerReadMode, 0, kPowerAnalog);
    ctx.Flush();
    DelayMs(kPowerOffMs);
}

} // namespace dsow3
