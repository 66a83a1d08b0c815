/*
 * Picks the sequencer levels worth sending and loads them in three passes: value rows to the
 * boards, care rows to the boards, then one four-byte step record per level through slot 0. The
 * passes walk one list in the same order, so the n-th row of each belongs to the same level.
 * Control bits are changed in the shadows held by State() and then written out step by step.
 * Registers 1 and 3 get their old values back at the end; registers 2 and 4 do not.
 */
#include "ladriver/trigger_memory.h"

#include <algorithm>
#include <array>
#include <span>

#include "ladriver/api/la_records.h"
#include "ladriver/batch.h"
#include "ladriver/la_state.h"
#include "ladriver/registers.h"

namespace laj818 {
namespace {

struct SentLevel {
    // The level's index in the caller's tables, which runs ahead of its place in the list once a
    // level has been skipped.
    int n;
    MemoryRow care;
    MemoryRow value;
};

// Each present board, slot 7 first, takes its four bytes of the row, highest byte first.
void SendRowToBoards(const uint8_t* present, const MemoryRow& row) {
    for (int slot = kSlotCount - 1; slot >= 0; --slot) {
        if (present[slot] != 1)
            continue;
        // Slot 7 sends row bytes 31 down to 28, slot 0 bytes 3 down to 0.
        SelectBoardSlot(SlotMask(slot));
        for (int b = 3; b >= 0; --b)
            WriteReg(kRegTriggerData, row[4 * slot + b]);
    }
    PulseReg3(kR3Strobe);
}

// Puts the boards' trigger memory into load mode.
void EnterLoadMode() {
    LaState& s = State();
    uint8_t& reg4 = s.block[kStaReg4Shadow];
    reg4 |= kR4AddressLoad;
    WriteReg4();
    // Drops every other bit of the shadow, including any that earlier code had set.
    reg4 &= kR4BankHigh | kR4AddressLoad;
    WriteReg4();
    s.reg3 = static_cast<uint8_t>((s.reg3 & ~kR3InternalClock) | kR3PodPower | kR3Load);
    CommitControl();
    s.reg3 |= kR3LoadEnable;
    CommitControl();
    s.reg3 &= static_cast<uint8_t>(~kR3LoadEnable);
    CommitControl();
    reg4 &= static_cast<uint8_t>(~kR4LoadClear);
    WriteReg4();
    s.reg3 |= kR3LoadEnable;
    s.reg2 |= kR2HostAccess;
    CommitControl();
    s.reg2 &= static_cast<uint8_t>(~kR2StepPass);
    CommitControl();
    reg4 &= static_cast<uint8_t>(~kR4CarePass);
    WriteReg4();
    s.reg3 &= static_cast<uint8_t>(~kR3LoadEnable);
    CommitControl();
    s.reg3 &= static_cast<uint8_t>(~kR3Strobe);
    CommitControl();
}

} // namespace

int TriggerRamLoad(const uint8_t* present, const int32_t* levelWord, const uint8_t* levelBits,
                   const TriggerLevels& levels) {
    LaState& s = State();
    const uint8_t savedReg1 = s.reg1;
    s.reg1 = static_cast<uint8_t>((s.reg1 & kR1DividerMask) | kR1ModeMask);
    WriteReg1();
    // Taken before EnterLoadMode, which changes the clock, power, load and strobe bits of register
    // 3.
    const uint8_t savedReg3 = s.reg3;

    const uint8_t channelMode = s.block[kStaChannelMode];
    // Fixed storage: the exports are noexcept and allocate nothing on this path.
    std::array<SentLevel, kLevelCount> levelsSent;
    std::size_t sentCount = 0;
    for (int n = 0; n < kLevelCount; ++n) {
        const uint8_t* row = TriggerRow(levelWord, levelBits, n);
        const MemoryRow care = CareRow(row, channelMode);
        const bool anyCare = std::any_of(care.begin(), care.end(), [](uint8_t b) { return b; });
        // A Delay level goes out even with an all-X row; any other level is skipped when no used
        // lane is defined.
        if (levels.mode[n] == kModeDelay || anyCare)
            levelsSent[sentCount++] = {n, care, ValueRow(row)};
    }

    const std::span<const SentLevel> sent(levelsSent.data(), sentCount);
    EnterLoadMode();
    for (const SentLevel& level : sent)
        SendRowToBoards(present, level.value);

    s.block[kStaReg4Shadow] |= kR4CarePass;
    WriteReg4();
    s.reg2 &= static_cast<uint8_t>(~kR2HostAccess);
    CommitControl();
    s.reg2 &= static_cast<uint8_t>(~kR2StepPass);
    CommitControl();

    for (const SentLevel& level : sent)
        SendRowToBoards(present, level.care);

    SelectBoardSlot(SlotMask(0));
    s.reg2 |= kR2StepPass;
    CommitControl();
    s.block[kStaReg4Shadow] &= static_cast<uint8_t>(~kR4CarePass);
    WriteReg4();

    uint8_t running = kStepRunningStart;
    for (const SentLevel& level : sent) {
        const StepRecord step = MakeStep(levels, level.n);
        // The byte carries over from the last sent level, so skipped levels do not toggle it. With
        // zero nibbles, levels 0, 2 and 3 give 0x60, 0x00 and 0x20.
        running = NextStepByte(running, step.nibble, level.n);
        for (uint8_t byte : {step.a, running, step.c, step.d})
            WriteReg(kRegTriggerData, byte);
        PulseReg3(kR3Strobe);
    }

    WriteReg(kRegTriggerClear, 0);
    WriteReg(kRegTriggerClear, 0);
    s.reg2 &= static_cast<uint8_t>(~kR2StepPass);
    CommitControl();
    s.reg3 = savedReg3;
    CommitControl();
    s.reg1 = savedReg1;
    WriteReg1();
    SelectBoardSlot(kSelectNone);
    return static_cast<int>(sent.size());
}

} // namespace laj818
