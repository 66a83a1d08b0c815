/*
 * Builds the short register sequences from the shadows in `LaState`. Each one changes its own bits
 * in a shadow and writes the register, so the other bits keep what earlier steps left there.
 * StartAcquisition sends the serial control byte through ShiftControlByte before it raises the arm
 * bit.
 */
#include "ladriver/control_sequences.h"

#include "ladriver/api/la_records.h"
#include "ladriver/batch.h"
#include "ladriver/la_state.h"
#include "ladriver/registers.h"

namespace laj818 {
namespace {

constexpr int kLongAddressBits = 21;
constexpr int kShortAddressBits = 14;

bool IsKnownMemoryCode(uint8_t code) {
    return code == kMemCode256K || code == kMemCode512K || code == kMemCode1M;
}

} // namespace

void SetTriggerAddress(uint32_t address) {
    LaState& s = State();
    s.reg3 = static_cast<uint8_t>((s.reg3 & ~kR3Strobe) | kR3Load);
    CommitControl();
    const int bits =
        IsKnownMemoryCode(s.block[kStaMemoryCode]) ? kLongAddressBits : kShortAddressBits;
    // Only the low 21 or 14 bits go out, so 0x3FFFFF arrives as all ones. Each bit is in register
    // 4 before its strobe, and the load bit stays set on return.
    for (int bit = bits - 1; bit >= 0; --bit) {
        uint8_t& reg4 = s.block[kStaReg4Shadow];
        reg4 = static_cast<uint8_t>((reg4 & ~kR4AddressBit) | ((address >> bit) & 1));
        WriteReg4();
        PulseReg3(kR3Strobe);
    }
}

void EndAddressLoad() {
    State().block[kStaReg4Shadow] &= static_cast<uint8_t>(~kR4AddressLoad);
    WriteReg4();
}

void StartAcquisition(uint8_t deep) {
    LaState& s = State();
    s.reg2 &= static_cast<uint8_t>(~kR2HostAccess);
    s.serialControlByte = static_cast<uint8_t>((s.serialControlByte & ~(kScStrobe | kScDeep)) |
                                               (deep != 0 ? kScDeep : 0));
    ShiftControlByte();
    s.reg3 |= kR3Arm;
    CommitControl();
}

void ShiftControlByte() {
    LaState& s = State();
    s.reg3 |= kR3ShiftEnable;
    CommitControl();
    SelectBoardSlot(kSelectAll);
    // Data changes while the clock is low, then the clock rises: 0xA0 goes out as 1, 0, 1 and five
    // zeros. The latch pulse must follow the eighth bit.
    for (int bit = 7; bit >= 0; --bit) {
        const uint8_t data = (s.serialControlByte >> bit) & 1;
        s.reg8 = static_cast<uint8_t>((s.reg8 & ~(kR8Data | kR8Clock)) | data);
        WriteReg8();
        s.reg8 |= kR8Clock;
        WriteReg8();
    }
    s.reg8 &= static_cast<uint8_t>(~kR8Latch);
    WriteReg8();
    s.reg8 |= kR8Latch;
    WriteReg8();
    SelectBoardSlot(kSelectNone);
    s.reg3 &= static_cast<uint8_t>(~kR3ShiftEnable);
    CommitControl();
}

void ForceTriggerBit() {
    State().reg2 |= kR2ForceTrigger;
    CommitControl();
}

} // namespace laj818
