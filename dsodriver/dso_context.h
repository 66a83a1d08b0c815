// One library call's working context: the caller's two records and the library's transport,
// with the register families named by `Reg`.
#pragma once

#include <cstdint>

#include "dsodriver/api/records.h"
#include "dsodriver/registers.h"
#include "scopecore/record_context.h"
#include "usbbridge/transport.h"

namespace dsow3 {

inline constexpr scopecore::RecordLayout kDsoRecordLayout{
    shadow::kChannelMap, shadow::kChannelMapSize, shadow::kLastStatus};

class DsoContext : public scopecore::RecordContext<DsoState, DsoShadow> {
  public:
    DsoContext(usbbridge::UsbTransport& usb, DsoState& st, DsoShadow& sh)
        : RecordContext(usb, st, sh, kDsoRecordLayout) {}

    uint8_t& Shadow(Reg family, int i = 0) {
        return RecordContext::Shadow(RegisterFamilyOf(family), i);
    }
    // Queues the family's register for index i with its shadow byte (no flush).
    void Write(Reg family, int i = 0) { RecordContext::Write(RegisterFamilyOf(family), i); }
    // Changes the shadow and writes it.
    void Put(Reg family, int i, uint8_t value) {
        RecordContext::Put(RegisterFamilyOf(family), i, value);
    }
    void SetBits(Reg family, int i, uint8_t bits) {
        RecordContext::SetBits(RegisterFamilyOf(family), i, bits);
    }
    void ClearBits(Reg family, int i, uint8_t bits) {
        RecordContext::ClearBits(RegisterFamilyOf(family), i, bits);
    }
    void SelectBank(uint8_t bank) { Put(Reg::BankSelect, 0, bank); }
    int Flush() { return Usb().UsbFlushQueue(); }
    uint8_t ReadRegister(uint16_t reg) { return Registers().ReadRegister(reg); }

    uint8_t ChannelCount() const { return ShadowsView()[shadow::kChannelCount]; }
    bool OneChannel() const { return ShadowsView()[shadow::kInterleave] == 1; }
    bool Calibrating() const { return ShadowsView()[shadow::kRecalDue] == 1; }
};

// Status read of the board: selects the status, drops the strobe and reads the register that
// DsoState names; the byte lands in DsoShadow 209. Result: its bit 0.
uint8_t ReadStatus(DsoContext& ctx);
// 2 for every channel pair whose status bit 4 follows the control register's bit 7 four times
// in a row.
int ProbeChannelPairs(DsoContext& ctx);
using scopecore::DelayMs;

} // namespace dsow3
