#include "ladriver/end_capture.h"

#include <algorithm>
#include <array>

#include "ladriver/api/la_records.h"
#include "ladriver/api/laj818.h"
#include "ladriver/batch.h"
#include "ladriver/la_state.h"
#include "ladriver/readback.h"
#include "ladriver/registers.h"
#include "ladriver/trigger_program.h"

namespace laj818 {
namespace {

// Register-4 bank selects of banks 0..4.
constexpr std::array<uint8_t, kBankCount> kBankSelect{0, kR4AddressBit, kR4AddressLoad,
                                                      kR4AddressLoad | kR4AddressBit, kR4BankHigh};
constexpr uint8_t kBankSelectKeep = static_cast<uint8_t>(~kR4BankBits);
constexpr uint8_t kReadBackReg4Keep = kR4CarePass | kR4BankBits;
constexpr uint8_t kReadBackReg3 = kR3PodPower | kR3Arm;

// Reads every present board back; false when a block read failed.
bool ReadBackSlots(const EndArgs& args, bool expansion) {
    LaState& s = State();
    s.reg2 |= kR2HostAccess;
    CommitControl();
    for (int slot = kSlotCount - 1; slot >= 0; --slot) {
        SelectBoardSlot(SlotMask(slot));
        s.reg3 |= kReadBackReg3;
        CommitControl();
    }
    SelectBoardSlot(kSelectNone);
    s.reg3 &= static_cast<uint8_t>(~kR3Arm);
    CommitControl();
    if (expansion)
        WriteReg(kRegExpansionRead, kExpansionReadValue);

    uint8_t& reg4 = s.block[kStaReg4Shadow];
    reg4 &= kReadBackReg4Keep;
    const uint8_t mode = s.block[kStaChannelMode];
    const std::size_t count = ReadBackCount(args.recLen[0], s.block[kStaMemoryCode]);
    // Each bank lands one byte past the start of its own scratch region, and sample k of a row is
    // region byte k: the boards deliver a bank one sample late, so every row starts with the byte
    // before the bank, the scratch buffer's first. With a region per bank the whole set is
    // distributed in one pass once all five are in.
    uint8_t* scratch = s.scratch.data();
    bool complete = true;
    BankSet banks{};
    for (int bank = 0; bank < kBankCount; ++bank)
        banks[bank] = scratch + bank * (count + 1);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SelectBoardSlot(SlotMask(slot));
        if (args.present[slot] != 1)
            continue;
        if (args.podMode[slot] != 1) {
            s.reg8 &= static_cast<uint8_t>(~kR8PodBits);
            WriteReg8();
            LaFlushQueue();
            continue;
        }
        ReadStatus();
        ReadStatus();
        bool read = true;
        for (int bank = 0; bank < kBankCount; ++bank) {
            reg4 = static_cast<uint8_t>((reg4 & kBankSelectKeep) | kBankSelect[bank]);
            WriteReg4();
            uint8_t* region = scratch + bank * (count + 1);
            region[0] = scratch[0];
            read = LaReadBlock(kCmdUpload, static_cast<uint32_t>(count), region + 1) && read;
        }
        complete = complete && read;
        // A board whose read failed keeps its rows: no row is filled from stale scratch.
        if (read)
            DistributeBankSet(RowsOfSlot(*args.rows, slot), mode, args.clockCode, banks, count);
    }
    s.reg2 &= static_cast<uint8_t>(~kR2HostAccess);
    CommitControl();
    return complete;
}

void FillTimeAdj(int32_t* timeAdj, uint8_t entries, int value) {
    // `SlotTimeAdj` has one entry per data slot.
    std::fill_n(timeAdj, std::min<int>(entries, kSlotTimeAdjCount), value);
}

} // namespace

int ReadBackCapture(const EndArgs& args) {
    LaState& s = State();
    LoadLaShadows(args.status);
    const bool expansion = IsExpansionMode(args.settings);
    s.block[kBlkExpansionWork] = expansion ? kExpansionWorkMark : 0;
    const uint8_t mode = s.block[kStaChannelMode];

    const bool complete = ReadBackSlots(args, expansion);
    SelectBoardSlot(kSelectNone);

    if (expansion && mode == kMode32Channels && args.recLen[0] > 0)
        for (int x = 0; x < 4; ++x)
            StretchRow((*args.rows)[x], args.recLen[0]);

    // The match arrays of the last level whose trigger row holds a defined bit.
    int offset = -1;
    bool defined = false;
    for (int n = kLevelCount - 1; n >= 0 && !defined; --n) {
        const uint8_t* row = TriggerRow(args.levelWord, args.levelBits, n);
        if (!RowHasDefinedBits(row))
            continue;
        defined = true;
        offset = FindTriggerOffset({args.rows, args.present, mode, expansion, args.trigPos,
                                    args.edgeFlag, MakeMatchRow(row, mode)});
    }
    FillTimeAdj(args.timeAdj, args.entries, offset >= 0 ? offset : DefaultTimeAdj(mode));

    StoreLaShadows(args.status);
    // Without a device from the start every read fails by design and nothing is reported.
    const bool failed = Transport().IsOpen() && (!complete || Transport().DeviceGone());
    return failed ? kReadBackFailed : 0;
}

} // namespace laj818
