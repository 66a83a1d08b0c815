/*
 * Packs the caller's pattern rows into five-byte samples and sends them to the present pattern
 * pods. DownloadPattern sends sample 0 to each pod first, strobes the control byte and register 4,
 * then sends the remaining samples as one block per pod. PatternRows decides which caller row
 * feeds which byte. All slots share the scratch buffer in `LaState`, so a slot's block is built
 * and sent before the next one is gathered.
 */
#include "ladriver/pattern.h"

#include <cstring>

#include "ladriver/api/la_records.h"
#include "ladriver/batch.h"
#include "ladriver/control_sequences.h"
#include "ladriver/la_state.h"
#include "ladriver/registers.h"

namespace laj818 {
namespace {

constexpr std::size_t kShortPatternSamples = 8192;
constexpr int kSixteenChannelPairs = 4;

bool IsPatternPod(const uint8_t* present, const uint8_t* podMode, int slot) {
    return present[slot] == 1 && podMode[slot] == 0;
}

// The command byte and the bulk data bypass the batch, so the batch is flushed first; otherwise
// the slot selection queued by the caller would arrive after the data.
void SendPatternBlock(const uint8_t* data, uint32_t count) {
    LaState& s = State();
    s.reg3 &= static_cast<uint8_t>(~kR3PodPower);
    CommitControl();
    LaFlushQueue();
    Transport().UsbWriteByte(usbbridge::kReqCommand, kCmdPatternData);
    Transport().UsbBulkWrite(data, count, {usbbridge::kBulkDirWrite, 0, 0, 0});
    s.reg3 |= kR3PodPower;
    CommitControl();
}

// Replaces the whole register 4 shadow and leaves it at 0, so bank and address-load bits set
// earlier do not survive a download.
void StrobeReg4() {
    State().block[kStaReg4Shadow] = kR4PatternRestart;
    WriteReg4();
    State().block[kStaReg4Shadow] = 0;
    WriteReg4();
}

} // namespace

std::size_t PatternSampleCount(uint8_t deep, uint8_t memoryCode) {
    return deep == 0 ? kShortPatternSamples : BankSamplesForCode(memoryCode);
}

// In 16-channel mode rows 0 and 2 come first, then m = 1 takes rows 5 and 7, and m = 4 takes rows
// 35 and 37. In 8-channel mode slot 3 puts row 15 into q[3]. An unknown mode returns the table as
// initialized.
RowTable PatternRows(const RowTable& p, uint8_t channelMode) {
    RowTable q{};
    switch (channelMode) {
    case kMode32Channels:
        q = p;
        break;
    case kMode16Channels:
        q[0] = p[0];
        q[1] = p[2];
        for (int m = 1; m <= kSixteenChannelPairs; ++m) {
            q[2 * m] = p[10 * m - 5];
            q[2 * m + 1] = p[10 * m - 3];
        }
        break;
    case kMode8Channels:
        for (int slot = 0; slot < kSlotCount; ++slot)
            q[slot] = p[kBankCount * slot];
        break;
    default:
        break;
    }
    return q;
}

void GatherPatternSample(const RowTable& q, int slot, std::size_t u, uint8_t* out) {
    for (int b = 0; b < kBankCount; ++b) {
        // Bytes run in reverse row order: slot 1 sends row 9 first and row 5 last. A missing row,
        // or one shorter than the pattern, is padded with 0.
        const Row& row = q[kBankCount * slot + (kBankCount - 1 - b)];
        out[b] = row.Exists() && u < row.length ? row.data[u] : 0;
    }
}

int DownloadPattern(const uint8_t* present, const uint8_t* podMode, uint8_t deep, int16_t* settings,
                    uint8_t* status, const RowTable& rows) {
    LaState& s = State();
    const uint8_t savedReg1 = s.reg1;
    s.reg1 |= kR1ModeMask;
    WriteReg1();
    LoadLaShadows(status);

    const RowTable q = PatternRows(rows, s.block[kStaChannelMode]);
    s.block[kBlkExpansionWork] = IsExpansionMode(settings) ? kExpansionWorkMark : 0;
    const std::size_t count = PatternSampleCount(deep, s.block[kStaMemoryCode]);

    // Host access is still set on return; ArmCapture drops it after writing the pod modes.
    s.reg2 = static_cast<uint8_t>((s.reg2 & ~kR2StepPass) | kR2HostAccess);
    CommitControl();
    s.reg3 &= static_cast<uint8_t>(~kR3Arm);
    CommitControl();
    s.serialControlByte &= kScKeepMask;

    uint8_t* scratch = s.scratch.data();
    for (int slot = kSlotCount - 1; slot >= 0; --slot) {
        if (!IsPatternPod(present, podMode, slot))
            continue;
        SelectBoardSlot(SlotMask(slot));
        GatherPatternSample(q, slot, 0, scratch);
        SendPatternBlock(scratch, kPatternSampleBytes);
    }

    s.serialControlByte |= kScStrobe;
    ShiftControlByte();
    s.serialControlByte &= static_cast<uint8_t>(~kScStrobe);
    ShiftControlByte();
    StrobeReg4();

    for (int slot = kSlotCount - 1; slot >= 0; --slot) {
        if (!IsPatternPod(present, podMode, slot))
            continue;
        SelectBoardSlot(SlotMask(slot));
        StrobeReg4();
        for (std::size_t u = 1; u < count; ++u)
            GatherPatternSample(q, slot, u, scratch + kPatternSampleBytes * u);
        // The block is one sample longer than samples 1..count-1; its last sample is sent as 0
        // rather than whatever the scratch buffer held (the buffer is sized to hold it).
        std::memset(scratch + kPatternSampleBytes * count, 0, kPatternSampleBytes);
        SendPatternBlock(scratch + kPatternSampleBytes,
                         static_cast<uint32_t>(count * kPatternSampleBytes));
    }

    SelectBoardSlot(kSelectNone);
    s.reg1 = savedReg1;
    WriteReg1();
    StoreLaShadows(status);
    return 1;
}

} // namespace laj818
