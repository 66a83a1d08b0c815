// One library call's working context: the caller's state and shadow records and the library's
// transport. Register writes change a shadow in the shadow record and queue the whole byte;
// nothing here holds state of its own, so the routines serve any caller that passes its records
// and transport. Each driver derives its context from this one and adds its record's meanings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scopecore/shadow_registers.h"
#include "usbbridge/transport.h"

namespace scopecore {

// Where a shadow record keeps the channel map and the last status byte.
struct RecordLayout {
    std::size_t channelMap;     // board position k holds its channel at channelMap + k
    std::size_t channelMapSize; // channels an entry may name
    std::size_t lastStatus;     // byte of the last status read
};

template <typename StateRecord, typename ShadowRecord> class RecordContext {
  public:
    RecordContext(usbbridge::UsbTransport& usb, StateRecord& st, ShadowRecord& sh,
                  RecordLayout layout)
        : regs_(usb, sh), st_(st), sh_(sh), layout_(layout) {}

    usbbridge::UsbTransport& Usb() { return regs_.Usb(); }
    ShadowRegisters& Registers() { return regs_; }
    int32_t& St(std::size_t element) { return st_[element]; }
    uint8_t& Sh(std::size_t element) { return sh_[element]; }
    StateRecord& State() { return st_; }
    ShadowRecord& Shadows() { return sh_; }

    uint8_t& Shadow(const RegisterFamily& f, int i = 0) { return regs_.Shadow(f, i); }
    // Queues the family's register for index i with its shadow byte (no flush).
    void Write(const RegisterFamily& f, int i = 0) { regs_.Write(f, i); }
    // Changes the shadow and writes it.
    void Put(const RegisterFamily& f, int i, uint8_t value) { regs_.Put(f, i, value); }
    void SetBits(const RegisterFamily& f, int i, uint8_t bits) { regs_.SetBits(f, i, bits); }
    void ClearBits(const RegisterFamily& f, int i, uint8_t bits) { regs_.ClearBits(f, i, bits); }

    // Channel at board position k. The map lives in the caller's record; an entry outside the
    // analog channels falls back to the identity, so that it never indexes past a caller's
    // per-channel array or selects an unset row.
    std::size_t MappedChannel(int k) const {
        const std::size_t position = static_cast<std::size_t>(k & 7);
        const uint8_t entry = sh_[layout_.channelMap + position];
        return entry < layout_.channelMapSize ? entry : position;
    }

    // The status read through register `reg`: the byte lands in the last-status byte; result its
    // bit 0.
    uint8_t ReadStatusFrom(const RegisterFamily& control, const RegisterFamily& trigControl,
                           uint16_t reg) {
        const uint8_t status = ReadStatusByte(regs_, control, trigControl, reg);
        sh_[layout_.lastStatus] = status;
        return status & 1;
    }

  protected:
    const ShadowRecord& ShadowsView() const { return sh_; }

  private:
    ShadowRegisters regs_;
    StateRecord& st_;
    ShadowRecord& sh_;
    RecordLayout layout_;
};

} // namespace scopecore
