/*
 * Programs the boards for one capture and starts it. ArmCapture loads the register shadows from
 * the caller's status, sets clock and thresholds, then splits on the trigger levels: a defined bit
 * leads to trigger memory and computed addresses, none to fixed addresses and an immediate
 * trigger. Pattern pods get their data and control strobe next, and the arm bit is raised again at
 * the end. The steps share the same shadows, so a bit left by one goes out with the next write of
 * that register.
 */
#include "ladriver/capture_setup.h"

#include <array>

#include "ladriver/api/la_records.h"
#include "ladriver/batch.h"
#include "ladriver/control_sequences.h"
#include "ladriver/la_state.h"
#include "ladriver/pattern.h"
#include "ladriver/registers.h"
#include "ladriver/sample_clock.h"
#include "ladriver/threshold_dac.h"
#include "ladriver/trigger_memory.h"

namespace laj818 {
namespace {

struct CodeAddress {
    uint8_t code;
    uint32_t address;
};
// Deep records: the trigger address base by memory code (unknown codes: 0).
constexpr std::array<CodeAddress, 3> kImmediateDeep{{
    {kMemCode256K, 0x1E0000},
    {kMemCode512K, 0x1C0000},
    {kMemCode1M, 0x180000},
}};
// Each base is 0x400000 less the bank's sample count: 256K samples are 0x40000, which leaves
// 0x3C0000. The immediate address for the same code is half of that, 0x1E0000.
constexpr std::array<CodeAddress, 3> kLoadedDeepBase{{
    {kMemCode256K, 0x3C0000},
    {kMemCode512K, 0x380000},
    {kMemCode1M, 0x300000},
}};
constexpr uint32_t kImmediateShort = 0x1FF000;
constexpr uint32_t kLoadedShortBase = 0x3FE000;
constexpr uint32_t kImmediateShifted = 0x3FFFFF;
constexpr int64_t kAddressSpan = 0x400000;

uint32_t ByCode(const std::array<CodeAddress, 3>& table, uint8_t code) {
    for (const CodeAddress& entry : table)
        if (entry.code == code)
            return entry.address;
    return 0;
}

// Threshold DAC sub-addresses: the fourth DAC, then the three thresholds.
constexpr uint8_t kDacFourth = 16;
constexpr std::array<uint8_t, 3> kDacThresholds{18, 20, 22};
constexpr uint16_t kDacScale = 128;

// The product wraps at 16 bits, so a negative level keeps its two's-complement pattern: 3 gives
// 384 and -1 gives 0xFF80.
uint16_t DacValue(int16_t level) {
    return static_cast<uint16_t>(static_cast<uint16_t>(level) * kDacScale);
}

// Each slot owns three consecutive levels, so slot 2 sends levels 6, 7 and 8 to sub-addresses 18,
// 20 and 22; the fourth DAC's levels form a separate run, one per slot. A slot is selected before
// its DAC writes.
void WriteThresholds(const uint8_t* present, const int16_t* levels) {
    for (int slot = kSlotCount - 1; slot >= 0; --slot) {
        SelectBoardSlot(SlotMask(slot));
        if (present[slot] != 1)
            continue;
        WriteThresholdDac(kDacDevice, kDacFourth, DacValue(levels[kPodLevelFourthDac + slot]));
        for (int k = 0; k < 3; ++k)
            WriteThresholdDac(kDacDevice, kDacThresholds[k], DacValue(levels[3 * slot + k]));
    }
    SelectBoardSlot(kSelectNone);
}

// Register-3 pod power: bit 6 on and the arm bit off for a pattern pod, both off otherwise.
uint8_t PodPower(uint8_t reg3, uint8_t podMode) {
    return podMode == 0 ? static_cast<uint8_t>((reg3 & ~kR3Arm) | kR3PodPower)
                        : static_cast<uint8_t>(reg3 & ~(kR3PodPower | kR3Arm));
}

} // namespace

// For position 1000 in 16-channel mode, not deep, with p = 500: `shifted` is (4194304 - 500) / 2 =
// 2096902 and `loaded` is (500 + 4186112) / 2 + 22 = 2093328. The last constant is added after the
// halving, so it is not scaled.
TriggerAddresses ComputeTriggerAddresses(int32_t trigPos, uint8_t channelMode, uint8_t deep,
                                         uint8_t memoryCode, uint8_t clockCode) {
    // 64-bit arithmetic: a trigger position from the caller may be anything a 32-bit value holds.
    int64_t p = trigPos;
    if (channelMode == kMode16Channels)
        p /= 2;
    else if (channelMode == kMode8Channels)
        p /= 4;
    const int64_t a = (kAddressSpan - p) / 2;
    int64_t g = p + (deep == 0 ? kLoadedShortBase : ByCode(kLoadedDeepBase, memoryCode));
    g /= 2;
    if (channelMode == kMode8Channels)
        g += (clockCode == 2 || clockCode == 0) ? 16 : 9;
    else
        g += 22;
    return {static_cast<uint32_t>(a), static_cast<uint32_t>(g)};
}

uint32_t ImmediateTriggerAddress(uint8_t deep, uint8_t memoryCode) {
    return deep == 0 ? kImmediateShort : ByCode(kImmediateDeep, memoryCode);
}

bool ArmCapture(const StartArgs& args) {
    LaState& s = State();
    LoadLaShadows(args.status);
    const bool expansion = IsExpansionMode(args.settings);

    s.reg8 = static_cast<uint8_t>((s.reg8 & ~kR8Expansion) | (expansion ? kR8Expansion : 0));
    WriteReg8();
    s.reg3 |= kR3PodPower;

    for (int slot = kSlotCount - 1; slot >= 0; --slot) {
        if (args.present[slot] != 1)
            continue;
        SelectBoardSlot(SlotMask(slot));
        s.reg8 &= static_cast<uint8_t>(~kR8PodBits);
        WriteReg8();
    }
    SelectBoardSlot(kSelectNone);

    s.serialControlByte &= kScKeepMask;
    // Address load is set before SetTriggerAddress runs, which itself changes only the address bit
    // of this shadow.
    uint8_t& reg4 = s.block[kStaReg4Shadow];
    reg4 = static_cast<uint8_t>((reg4 & ~kR4BankHigh) | kR4AddressLoad |
                                (args.status[kStaReg4Bit4Option] == 1 ? kR4BankHigh : 0));
    WriteReg4();

    const ClockParams clock = SelectClockParams(args.clockCode, args.clockSource, args.clockOption);
    SetSampleClock(args.port, clock.frequency, args.extSlot, clock.clock, clock.edge,
                   args.settings);

    WriteThresholds(args.present, args.levels);

    const uint8_t memoryCode = s.block[kStaMemoryCode];
    if (!TextHasDefinedBits(args.levelWord, args.levelBits)) {
        s.immediateTrigger = true;
        s.triggerAddress = ImmediateTriggerAddress(args.deep, memoryCode);
        SetTriggerAddress(kImmediateShifted);
        StartAcquisition(args.deep);
        EndAddressLoad();
        ForceTriggerBit();
        s.captureRunning = false;
    } else {
        s.immediateTrigger = false;
        TriggerRamLoad(args.present, args.levelWord, args.levelBits, args.sequencer);
        const TriggerAddresses addresses = ComputeTriggerAddresses(
            args.trigPos, s.block[kStaChannelMode], args.deep, memoryCode, args.clockCode);
        s.triggerAddress = addresses.loaded;
        SetTriggerAddress(addresses.shifted);
        StartAcquisition(args.deep);
        ForceTriggerBit();
        s.captureRunning = false;
        s.addressLoaded = false;
    }

    // A slot counts by its mode alone, so an empty slot with mode 0 still sets `anyPattern`;
    // DownloadPattern skips such a slot.
    bool anyPattern = false;
    bool allPattern = true;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        anyPattern = anyPattern || args.podMode[slot] == 0;
        allPattern = allPattern && args.podMode[slot] == 0;
    }
    // The flag is cleared after the download, so the caller must set it again to have a changed
    // pattern sent.
    if (anyPattern && args.podFlags[0] != 0) {
        DownloadPattern(args.present, args.podMode, args.deep, args.settings, args.status,
                        *args.rows);
        args.podFlags[0] = 0;
    }

    // With a nonzero probe bit each slot gets its own power setting; otherwise `podMode[0]` alone
    // decides below. PodPower clears the arm bit either way, undoing what StartAcquisition set.
    if (s.probeBit7 != 0) {
        for (int slot = kSlotCount - 1; slot >= 0; --slot) {
            SelectBoardSlot(SlotMask(slot));
            s.reg3 = PodPower(s.reg3, args.podMode[slot]);
            CommitControl();
        }
    }
    SelectBoardSlot(kSelectNone);
    s.reg3 &= static_cast<uint8_t>(~(kR3InternalClock | kR3PodPower));
    if (s.probeBit7 == 0)
        s.reg3 = PodPower(s.reg3, args.podMode[0]);
    CommitControl();

    if (anyPattern) {
        s.serialControlByte &= kScKeepMask;
        // Free run needs no hold and either an immediate trigger or pattern pods only; mixed pods
        // with a trigger condition leave it off.
        if (args.patternHold == 0 && (s.immediateTrigger || allPattern))
            s.serialControlByte |= kScFreeRun;
        s.reg3 &= static_cast<uint8_t>(~kR3Arm);
        CommitControl();
        s.reg2 |= kR2HostAccess;
        CommitControl();
        s.serialControlByte |= kScStrobe;
        ShiftControlByte();
        // ShiftControlByte leaves no board selected, so all are selected again for the two reads,
        // whose results are dropped.
        SelectBoardSlot(kSelectAll);
        ReadStatus();
        ReadStatus();
        SelectBoardSlot(kSelectNone);
        s.serialControlByte &= static_cast<uint8_t>(~kScStrobe);
        ShiftControlByte();
    }

    // With a pattern pod, host access is still on during these writes and is dropped only after
    // the last slot.
    for (int slot = kSlotCount - 1; slot >= 0; --slot) {
        SelectBoardSlot(SlotMask(slot));
        s.reg8 = args.podMode[slot] == 0
                     ? static_cast<uint8_t>((s.reg8 & ~kR8PodAnalyzer) | kR8PodPattern)
                     : static_cast<uint8_t>((s.reg8 & ~kR8PodPattern) | kR8PodAnalyzer);
        WriteReg8();
    }
    SelectBoardSlot(kSelectNone);

    if (anyPattern) {
        s.reg2 &= static_cast<uint8_t>(~kR2HostAccess);
        CommitControl();
    }

    SelectBoardSlot(kSelectNone);
    if (s.probeBit7 != 0)
        s.reg3 &= static_cast<uint8_t>(~kR3PodPower);
    CommitControl();

    // Arm has been low since PodPower ran, so this commit raises it anew, after the power bit has
    // settled in a commit of its own. The load bit left by SetTriggerAddress drops in the same
    // write.
    s.reg3 = static_cast<uint8_t>((s.reg3 & ~kR3Load) | kR3Arm);
    CommitControl();

    ForceTriggerBit();
    LaFlushQueue();
    StoreLaShadows(args.status);
    return true;
}

} // namespace laj818
