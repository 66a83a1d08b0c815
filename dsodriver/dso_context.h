// One library call's working context: the caller's two records and the library's transport.
// Register writes change a shadow in DsoShadow and queue the whole byte; nothing here holds
// state of its own, so the routines serve any caller that passes its records and transport.
#pragma once

#include <cstdint>

#include "dsodriver/api/records.h"
#include "dsodriver/registers.h"
#include "scopecore/shadow_registers.h"
#include "usbbridge/transport.h"

namespace dsow3 {

class DsoContext {
  public:
    DsoContext(usbbridge::UsbTransport& usb, DsoState& st, DsoShadow& sh)
        : regs_(usb, sh), st_(st), sh_(sh) {}

    usbbridge::UsbTransport& Usb() { return regs_.Usb(); }
    scopecore::ShadowRegisters& Registers() { return regs_; }
    int32_t& St(std::size_t element) { return st_[element]; }
    uint8_t& Sh(std::size_t element) { return sh_[element]; }
    DsoState& State() { return st_; }
    DsoShadow& Shadows() { return sh_; }

    uint8_t& Shadow(Reg family, int i = 0) { return regs_.Shadow(RegisterFamilyOf(family), i); }
    // Queues the family's register for index i with its shadow byte (no flush).
    void Write(Reg family, int i = 0) { regs_.Write(RegisterFamilyOf(family), i); }
    // Changes the shadow and writes it.
    void Put(Reg family, int i, uint8_t value) { regs_.Put(RegisterFamilyOf(family), i, value); }
    void SetBits(Reg family, int i, uint8_t bits) {
        regs_.SetBits(RegisterFamilyOf(family), i, bits);
    }
    void ClearBits(Reg family, int i, uint8_t bits) {
        regs_.ClearBits(RegisterFamilyOf(family), i, bits);
    }
    void SelectBank(uint8_t bank) { Put(Reg::BankSelect, 0, bank); }
    int Flush() { return Usb().UsbFlushQueue(); }
    uint8_t ReadRegister(uint16_t reg) { return regs_.ReadRegister(reg); }

    uint8_t ChannelCount() const { return sh_[shadow::kChannelCount]; }
    bool OneChannel() const { return sh_[shadow::kInterleave] == 1; }
    bool Calibrating() const { return sh_[shadow::kRecalDue] == 1; }
    // Channel map entry of board position k, held inside the row table's analog entries.
    std::size_t MappedChannel(int k) const;

  private:
    scopecore::ShadowRegisters regs_;
    DsoState& st_;
    DsoShadow& sh_;
};

// Status read of the board: selects the status, drops the strobe and reads the register that
// DsoState names; the byte lands in DsoShadow 209. Result: its bit 0.
uint8_t ReadStatus(DsoContext& ctx);
// 2 for every channel pair whose status bit 4 follows the control register's bit 7 four times
// in a row.
int ProbeChannelPairs(DsoContext& ctx);
using scopecore::DelayMs;

} // namespace dsow3
